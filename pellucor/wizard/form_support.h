// Small helpers the wizard's forms share: their window classes, reading and setting
// controls, check lists, spins, the page codes to the own main window and the seam
// for message boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wizard {

// Registers a form's window class: a dialog class with the name its template names.
bool RegisterFormClass(HINSTANCE instance, const char* className);
HWND CreateForm(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure);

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
void SetMainWindow(HWND mainWindow);
HWND MainWindow();
void SendPage(int pageCode);
void PostPage(int pageCode);

// Message boxes pass through here, so tests can answer them.
using MessageBoxHook = std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT flags)>;
void SetMessageBoxHook(MessageBoxHook hook);
int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// Folder choice through control's folder dialog; a seam as well.
using FolderHook = std::function<std::string(HWND owner, const std::string& title)>;
void SetFolderHook(FolderHook hook);
std::string ChooseFolder(HWND owner, const std::string& title);

// Texts by number in the language the program shows; English until the program sets it.
using MessageTextSource = std::function<std::string(int number)>;
void SetMessageTextSource(MessageTextSource source);
std::string Text(int number);

}  // namespace wizard
