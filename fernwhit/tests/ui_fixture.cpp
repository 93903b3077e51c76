/*
 * Builds a throwaway messenger window for UI tests and records what it asks of the core and the
 * platform. SetUp makes a registry root and a temp data folder whose names come from the process
 * id and tick count. It loads the rich edit 1.0 library, fills options, and points each hook in
 * ui_.hooks at a lambda that logs into the fixture's vectors and counters. Tests call OpenWindow,
 * then Pump or PressKey, which route messages through PreTranslateMessengerMessage with keys_
 * before normal dispatch. TearDown destroys the window first, then deletes the registry root and
 * the folder's files, and finally the folder.
 */
#include "ui_fixture.h"

#include "control/control.hpp"
#include "inbox/inbox_files.h"
#include "window/window_ids.h"

#include <commctrl.h>

#include <fstream>
#include <sstream>

namespace fernwhit::testing_ui {

void UiTest::SetUp() {
    // Process id plus tick count, e.g. "1234-567890", gives runs in separate processes, or at
    // different ticks, their own key and folder.
    const std::string unique = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
    root_ = "\\Software\\fw-ui-test-" + unique;
    ui_.keys.options = root_ + "\\Options";
    ui_.keys.addressBook = root_ + "\\IP_List";
    ui_.keys.blockList = root_ + "\\Block";
    ui_.keys.phrases = root_ + "\\Phrases";
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA's path ends in a backslash, so the name is appended directly; the trailing "\\"
    // added here lets Path() and TearDown join file names without a separator.
    dataFolder_ = std::string(temp) + "fw-ui-" + unique + "\\";
    // A fatal assert in SetUp ends SetUp and skips the test body; TearDown still runs.
    ASSERT_TRUE(CreateDirectoryA(dataFolder_.c_str(), nullptr));

    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    // A full system-directory path, not a bare name, so the library search order is not consulted.
    richEdit_ = LoadLibraryA((std::string(system) + "\\RICHED32.DLL").c_str());
    ASSERT_NE(richEdit_, nullptr) << "rich edit 1.0 is missing";

    options_.place = WindowPlace{20, 20, 600, 440};
    options_.settings.ShowSystemMessages = 1;
    // ui_ keeps raw pointers to these fixture members, so the window must be destroyed before they
    // go, as TearDown does first.
    ui_.options = &options_;
    ui_.addressList = &addresses_;
    ui_.blockList = &blocked_;
    ui_.dataFolder = dataFolder_;
    ui_.baseFolder = "C:\\base\\";
    ui_.instance = GetModuleHandleA(nullptr);
    MessengerHooks& h = ui_.hooks;
    // Each send is logged with its address and phrase flag; a test sets sendSucceeds_ to false to
    // drive the failure path.
    h.sendText = [this](const std::string& text, const std::string& address, bool phrase) {
        sent_.push_back({text, address, phrase});
        return sendSucceeds_;
    };
    h.startUsersThread = [this] { ++usersThreadStarts_; };
    h.blockUser = [this](const std::string& name) { blockedByHook_.push_back(name); };
    h.ownRecordChanged = [this] { ++ownRecordChanges_; };
    // Only "me" (the own record) and "bob" are found, with an exact-case comparison; any other
    // name is unknown.
    h.findUser = [](const std::string& name, bool& own) {
        own = name == "me";
        return name == "me" || name == "bob";
    };
    // Every box is logged and answered with answer_ at once, so no modal dialog stops the pump.
    h.messageBox = [this](HWND, const std::string& text, const std::string& title, UINT flags) {
        boxes_.push_back({text, flags, title});
        return answer_;
    };
    // Both dialogs report cancel and leave the output path untouched.
    h.fileDialog = [](HWND, const std::string&, bool, std::string&) { return false; };
    h.folderDialog = [](HWND, const std::string&, std::string&) { return false; };
    h.execute = [this](const std::string& file, const std::string& parameters, const std::string&) {
        // Logs "file parameters", or just the file when there are no parameters; the third
        // argument is ignored.
        executed_.push_back(parameters.empty() ? file : file + " " + parameters);
    };
    keys_ = CreateMessengerAccelerators();
}

void UiTest::TearDown() {
    // The window is destroyed before the key and files it uses are deleted.
    DestroyMessengerWindow(ui_);
    CloseDebugLog(ui_);
    if (keys_ != nullptr) DestroyAcceleratorTable(keys_);
    ctl_DeleteKey(root_.c_str());
    WIN32_FIND_DATAA found;
    // "*" also matches "." and "..", for which DeleteFileA just fails. Only top-level files are
    // removed, and RemoveDirectoryA succeeds only on an empty folder.
    HANDLE search = FindFirstFileA((dataFolder_ + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileA((dataFolder_ + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(dataFolder_.c_str());
}

bool UiTest::OpenWindow() {
    const bool made = CreateMessengerWindow(ui_);
    Pump();
    // Both the create call and a live window handle are required.
    return made && ui_.window.window != nullptr;
}

void UiTest::Pump(int milliseconds) {
    // The do-while drains the queue at least once, so Pump(0) still handles everything already
    // posted.
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG message;
    do {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A message the program's own translation consumed, such as an accelerator or a dialog
            // key, is not dispatched again.
            if (PreTranslateMessengerMessage(ui_, keys_, message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // A short sleep lets timers and cross-thread messages arrive without a busy spin.
        Sleep(5);
    } while (GetTickCount() < end);
}

void UiTest::PressKey(HWND target, WORD key, bool ctrl) {
    // Real key events through the system's input queue, to the focused control.
    SetForegroundWindow(GetAncestor(target, GA_ROOT));
    // SendInput goes to whichever control has the focus, so the focus is set before injecting.
    SetFocus(target);
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    // Ctrl down, key down, key up, Ctrl up: with Ctrl, 'R' becomes four INPUTs in that order.
    if (ctrl) add(VK_CONTROL, false);
    add(key, false);
    add(key, true);
    if (ctrl) add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Injected events land in the queue asynchronously; 100 ms of pumping lets them be handled
    // before the test checks.
    Pump(100);
}

std::string UiTest::ReadFile(const std::string& path) {
    // A missing file leaves the stream failed and the result empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void UiTest::WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes "\r\n" unchanged; an existing file is overwritten.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string UiTest::InboxText() const {
    std::string text = ControlText(ui_.window.inbox);
    std::string plain;
    for (char c : text) {
        // Dropping '\r' makes "a\r\nb" compare as "a\nb".
        if (c != '\r') plain += c;
    }
    return plain;
}

std::string UiTest::StatusPart(int part) const {
    char text[512] = {};
    // part is the zero-based status bar part, read into a 512-byte buffer.
    SendMessageA(ui_.window.statusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<uint8_t> UiTest::StoredSettings() const {
    const ctl::RegKey key(HKEY_CURRENT_USER, ui_.keys.options.c_str(), false);
    const int32_t size = ctl_GetValueSize("Settings216");
    // A size of zero or less yields an empty vector and no read.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0) ctl_ReadBinary("Settings216", bytes.data(), size);
    return bytes;
}

bool UiTest::Checked(int command) const {
    // MF_BYCOMMAND finds the command in any submenu of the menu bar.
    return (GetMenuState(ui_.window.menuBar, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace fernwhit::testing_ui
