// Shared between the wizard's form files only.
#pragma once

#include "forms.h"
#include "wizard/form_support.h"
#include "wizard/wizard_forms.h"

namespace wizard {

Forms& MutableForms();

// Hides a form and tells the main window it may be enabled again.
void CloseForm(HWND form);
// Shows `form` at `place`'s left and top and focuses its "Next >>".
void ShowInPlaceOf(HWND form, HWND place);
// Error (or warning) box owned by `owner`, captioned "Bellomiron".
void CheckBox(HWND owner, const wiz::CheckResult& result);

// Creates a form through the program's form list; nullptr when that failed.
HWND MakeForm(pell::FormId id, const char* className, int templateId, DLGPROC procedure);

// Per form: creation, and what the writer and the editor read and write.
bool CreateNewTaskForm();
bool CreateDateForm();
bool CreateMessageForm();
bool CreateCopiesForm();
bool CreateClearForm();
bool CreateSwitchForm();
bool CreateLoadForm();
bool CreateClockForm();
bool CreateWallpaperForm();
bool CreateFindProcessForm();
bool CreateDatesForm();
bool CreateCopiesAdvForm();
bool CreateDrivesForm();

// The schedule page, shown at `place` on its notebook page `tab`.
void ShowScheduleTab(HWND place, int tab);

void ResetChooser();
void OpenDatePicker(bool forStart);
void ShowDateTexts();
void ResetSchedulePage(const PrepareInput& input);
void LoadMusic();
void SaveMusic();
void RefreshDayControls();
bool SetComments(const std::vector<std::string>& lines);
std::optional<std::vector<std::string>> CommentsToSave();
// The common buttons of a kind page: "<< Back", "Chanel" and Esc; "Next >>" runs `next`.
INT_PTR KindPageCommand(HWND form, int id, void (*next)());

wiz::MessagePage ReadMessagePage();
void WriteMessagePage(const wiz::MessagePage& page);
wiz::SwitchOffPage ReadSwitchOffPage();
void WriteSwitchOffPage(const wiz::SwitchOffPage& page);
wiz::LoadPage ReadLoadPage();
void WriteLoadPage(const wiz::LoadPage& page);
wiz::AlarmPage ReadAlarmPage();
void WriteAlarmPage(const wiz::AlarmPage& page);
wiz::WallpaperPage ReadWallpaperPage();
void WriteWallpaperPage(const wiz::WallpaperPage& page);
wiz::FindProcessPage ReadFindProcessPage();
void WriteFindProcessPage(const wiz::FindProcessPage& page);
void RefreshProcessList();
void ResetKindPages();

wiz::BackupPage ReadBackupPage();
void WriteBackupPage(const wiz::BackupPage& page);
wiz::BackupAdvancedPage ReadBackupAdvancedPage();
void WriteBackupAdvancedPage(const wiz::BackupAdvancedPage& page);
void ResetBackupPages();

wiz::CleanerPage ReadCleanerPage();
void WriteCleanerPage(const wiz::CleanerPage& page);
void LoadCleanerConfiguration(const wiz::Date& today);

}  // namespace wizard
