// Message numbers of the texts the task wizard shows. The texts live in control's
// tables (english.txt); the 45xx numbers have no section, so a language file that
// lacks them still gets the English text.
#pragma once

#include <cstdint>

namespace wiz {

enum WizardText : int32_t {
    TextNone = 0,
    TextChooseDirectory = 9,
    TextBrowse = 1038,
    TextDuplicateName = 5016,
    TextBadTaskName = 5017,
    TextNewTaskName = 6020,
    TextYear = 6037,
    TextNoMessageText = 7049,
    TextAllocateProcess = 7084,
    TextPriorityNotExe = 7096,
    TextNoPicture = 7109,
    TextFirstKindDescription = 7112,  // 7112..7119 in kind order
    TextNoDayOfMonth = 4500,
    TextNoDayOfWeek = 4501,
    TextNoMonth = 4502,
    TextNoSoundFile = 4503,
    TextNoChainedTask = 4504,
    TextNoBackupFolder = 4505,
    TextPasswordMismatch = 4506,
    TextNoLoadFile = 4507,
    TextZeroRepeatInterval = 4509,
    TextPasswordNotStorable = 4510,
    TextSelectFolder = 4511,
    TextOutOfRange = 4540,      // "%1": a whole number from %2 to %3
    TextTooLong = 4541,         // "%1": at most %2 characters
    TextOneLetterFolder = 4542,
    TextNotSaved = 4550,        // %1: the file
};

// The caption of the wizard's message boxes.
constexpr const char* kBoxCaption = "Bellomiron";

}  // namespace wiz
