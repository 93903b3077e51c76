// The cleaner's texts: numbered messages from control's tables, and its own fixed texts.
#pragma once

#include "core/categories.h"
#include "core/fold.h"

#include <string>
#include <vector>

namespace dunvcl {

extern const char* const kMessageBoxCaption;
extern const char* const kCountLabelFound;
extern const char* const kCountLabelSize;
extern const char* const kCountLabelUnit;
extern const char* const kSkippedNamesText;
extern const char* const kSkippedLongText;

// The message of a number in the user's language (English until a language is chosen).
std::string LocalText(int number);
// The language the captions are given in from now on (the name of a language file).
void SetCleanerLanguage(const std::string& language);

// The system's lower-casing of every byte of the ANSI code page.
FoldTable SystemFold();

// The junk masks: the registry's when present, else the defaults. Read on the thread
// that starts the search, never on the search thread.
JunkMasks ReadJunkMasks();

// Skip entries no task can remove: the Recycle Bin's folders and the Windows folder.
std::vector<std::string> FixedSkipEntries();

}  // namespace dunvcl
