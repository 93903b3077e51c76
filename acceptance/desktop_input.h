// Real input on the desktop for the acceptance run: mouse clicks and key strokes through
// SendInput, and reading what other programs' windows show (window texts, list cells,
// selections) through window messages, without calling into those programs.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace acceptance {

// Polls `done` every 50 ms, serving this thread's messages, until it holds or time runs out.
bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds = 10000);

// A visible top-level window of this class ("" title matches any), or null.
HWND VisibleWindow(const char* className, const char* title = nullptr);
// "class 'title'" of every visible top-level window, for failure messages.
std::string VisibleWindows();
HWND WaitForWindow(const char* className, DWORD milliseconds = 10000, const char* title = nullptr);
// A visible control with this id anywhere inside `top` (pages included), or null.
HWND Control(HWND top, int id);
HWND ControlOfClass(HWND top, const char* className);

void ClickAt(int x, int y, bool right = false);
void Click(HWND window, bool right = false);  // at the window's centre
void Press(WORD key);
void Chord(std::initializer_list<WORD> keys);  // held in order, let go in reverse
void Type(const std::string& text);
// Clicks into an edit (or a combo box's edit) and replaces its text by typing.
void Retype(HWND edit, const std::string& text);

std::string Text(HWND window);
// A cell of a list view owned by another process, read through that process's memory.
std::string ListCell(HWND list, int item, int column);
// The first item whose first column ends with the text (the list numbers its items).
int ListFind(HWND list, const std::string& ending);

}  // namespace acceptance
