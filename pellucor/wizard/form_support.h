// Small helpers the wizard's forms share: their window classes, reading and setting
// controls, check lists, spins, the page codes to the own main window and the seam
// for message boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wizard {

// A tab page: a child dialog of its form.
HWND CreatePage(int templateId, HWND form, DLGPROC procedure);

// Fills the form's tab control with the names and puts one page per tab
// over its display area; false when a page could not be made.
bool CreateTabPages(HWND form, int tabsId, const char* const names[], const int templates[], int count,
                    DLGPROC procedure, HWND pages[]);

std::string GetText(HWND dialog, int id);
void SetText(HWND dialog, int id, const std::string& text);
bool Checked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
void Enable(HWND dialog, int id, bool enabled);
void Show(HWND dialog, int id, bool shown);
int GetNumber(HWND dialog, int id, int fallback);
void SetNumber(HWND dialog, int id, int value);
void SetSpinRange(HWND dialog, int spinId, int low, int high);
// Radio buttons with consecutive ids: the index of the checked one, or -1.
int RadioChoice(HWND dialog, int firstId, int count);
void SetRadioChoice(HWND dialog, int firstId, int count, int choice);

void ComboFill(HWND dialog, int id, const std::vector<std::string>& items);
int ComboSelection(HWND dialog, int id);
void SetComboSelection(HWND dialog, int id, int index);
std::vector<std::string> ComboItems(HWND dialog, int id);

void ListBoxFill(HWND dialog, int id, const std::vector<std::string>& items);
std::vector<std::string> ListBoxItems(HWND dialog, int id);
int ListBoxSelection(HWND dialog, int id);
std::string ListBoxItem(HWND dialog, int id, int index);

// A report list view with check boxes and one column per width given.
void CheckListSetup(HWND dialog, int id, const std::vector<int>& columnWidths);
void CheckListFill(HWND dialog, int id, const std::vector<std::vector<std::string>>& rows, bool checked);
int CheckListCount(HWND dialog, int id);
bool CheckListChecked(HWND dialog, int id, int row);
void SetCheckListChecked(HWND dialog, int id, int row, bool checked);
std::string CheckListText(HWND dialog, int id, int row, int column);

// Places `form` at `other`'s left and top.
void PlaceAt(HWND form, HWND other);
// The memo's lines, and a memo filled from lines.
std::vector<std::string> MemoLines(HWND dialog, int id);
void SetMemoLines(HWND dialog, int id, const std::vector<std::string>& lines);

// Page codes go to this process's own main window, never to another instance's.
HWND MainWindow();
void SendPage(int pageCode);
void PostPage(int pageCode);

// Message boxes (captioned "Bellomiron") and the folder dialog, through the program's
// one seam for questions to the user.
int ShowBox(HWND owner, const std::string& text, UINT flags);
std::string ChooseFolder(HWND owner, const std::string& title);

// A text by number in the program's language.
std::string Text(int number);

}  // namespace wizard
