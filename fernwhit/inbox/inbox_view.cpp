#include "inbox/inbox_view.h"

#include "inbox/inbox_files.h"
#include "links/links.h"
#include "window/messenger_window.h"
#include "window/window_ids.h"

#include <richedit.h>

#include <algorithm>
#include <cstdlib>

namespace fernwhit {

using messenger::FieldText;

LocalTime NowLocal() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

namespace {

void SetInboxCharFormat(MessengerUi& ui, bool bold, int height, uint32_t colour) {
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_CHARSET;
    format.dwEffects = bold ? CFE_BOLD : 0;
    format.yHeight = std::abs(height) * 15;
    format.crTextColor = colour;
    const int charset = ui.settings().FontCharset;
    format.bCharSet = static_cast<BYTE>(charset == 0 ? DEFAULT_CHARSET : charset);
    const std::string face = FieldText(ui.settings().FontFace);
    lstrcpynA(format.szFaceName, face.c_str(), LF_FACESIZE);
    SendMessageA(ui.window.inbox, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

// Holds the drawing of the view while it lives; then the view is drawn once, whole.
class RedrawPaused {
public:
    explicit RedrawPaused(HWND view) : view_(view) { SendMessageA(view_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawPaused() {
        SendMessageA(view_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(view_, nullptr, TRUE);
    }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    HWND view_;
};

void MoveCaretToEnd(HWND view) {
    const int length = GetWindowTextLengthA(view);
    CHARRANGE end{length, length};
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
}

DWORD CALLBACK WriteBlock(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* out = reinterpret_cast<std::string*>(cookie);
    out->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    *done = size;
    return 0;
}

// Rich text read into the view from memory.
struct ReadState {
    const std::string* text;
    std::size_t at;
};

DWORD CALLBACK ReadBlock(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* state = reinterpret_cast<ReadState*>(cookie);
    const std::size_t count = std::min(state->text->size() - state->at, static_cast<std::size_t>(std::max<LONG>(size, 0)));
    std::copy_n(state->text->data() + state->at, count, buffer);
    state->at += count;
    *done = static_cast<LONG>(count);
    return 0;
}

// The view as rich text.
std::string StreamOut(HWND view) {
    std::string rtf;
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
    stream.pfnCallback = WriteBlock;
    SendMessageA(view, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return rtf;
}

std::string MessageFilePath(MessengerUi& ui, const std::string& folder) {
    std::string base = folder.empty() ? ui.dataFolder : folder;
    if (!base.empty() && base.back() != '\\') base += '\\';
    return base + inbox_literal::kMessageFile;
}

std::string HistoryFolder(MessengerUi& ui) {
    return HistoryFolderOf(ui.settings(), ui.dataFolder);
}

void AddRolledOverNote(MessengerUi& ui) {
    AppendInboxText(ui, std::string(inbox_literal::kRolledOverNote) + "\n\n\n", 0, ui.settings().FontSize, true);
}

// A view about to pass its limit is moved whole to the next history file first, so no
// entry is cut off or refused by a full control. When no history file can be written (a
// full disk), the messages stay in the view, which then grows past its limit, and the
// first entry after the failure is followed by a note saying so; true when that note is due.
bool RollOverWhenFull(MessengerUi& ui, std::size_t adding) {
    MessengerWindowState& w = ui.window;
    // An empty view takes any one entry, however much it costs.
    if (w.inboxCost == 0 || w.inboxCost + adding <= kInboxLimit) return false;
    const std::string folder = HistoryFolder(ui);
    const std::string path = folder + HistoryFileName(FirstFreeHistoryNumber(folder, FileThere));
    if (!ReplaceFileWith(path, StreamOut(w.inbox))) {
        const bool first = w.historyNotWritten.empty();
        if (first) WriteDebugLog(ui, "History file not written, the messages stay in the view: " + path);
        w.historyNotWritten = path;
        const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthA(w.inbox));
        SendMessageA(w.inbox, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(std::max(kInboxLimit, length + adding + 1024)));
        return first;
    }
    w.historyNotWritten.clear();
    EmptyInboxView(ui);
    AddRolledOverNote(ui);
    FillHistoryMenu(ui);
    return false;
}

// The font the view shows message text in (SetInboxCharFormat's, not bold).
HFONT CreateInboxTextFont(const messenger::MessengerSettingsRecord& s) {
    const int charset = s.FontCharset == 0 ? DEFAULT_CHARSET : s.FontCharset;
    return CreateFontA(-std::abs(s.FontSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, static_cast<DWORD>(charset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, FieldText(s.FontFace).c_str());
}

// Measures rows of the view in its message font while it lives.
class RowMeasure {
public:
    explicit RowMeasure(MessengerUi& ui) : view_(ui.window.inbox), dc_(GetDC(view_)) {
        RECT client{};
        GetClientRect(view_, &client);
        // The view keeps a few pixels of margin on each side, and its scroll bar may yet come.
        width_ = static_cast<int>(client.right) - 8;
        if ((GetWindowLongA(view_, GWL_STYLE) & WS_VSCROLL) == 0) width_ -= GetSystemMetrics(SM_CXVSCROLL);
        font_ = CreateInboxTextFont(ui.settings());
        if (dc_ != nullptr && font_ != nullptr) before_ = SelectObject(dc_, font_);
    }
    ~RowMeasure() {
        if (before_ != nullptr) SelectObject(dc_, before_);
        if (font_ != nullptr) DeleteObject(font_);
        if (dc_ != nullptr) ReleaseDC(view_, dc_);
    }
    RowMeasure(const RowMeasure&) = delete;
    RowMeasure& operator=(const RowMeasure&) = delete;

    // The characters that fit in a row; 80 when the view cannot be measured.
    std::size_t Fit(const char* characters, std::size_t count) const {
        constexpr std::size_t kUnmeasured = 80;
        if (dc_ == nullptr || width_ <= 0) return kUnmeasured;
        int fit = 0;
        SIZE size{};
        // No character is narrower than a pixel: a row holds at most `width_` of them.
        const int measured = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(width_)));
        if (!GetTextExtentExPointA(dc_, characters, measured, width_, &fit, nullptr, &size)) return kUnmeasured;
        return static_cast<std::size_t>(fit);
    }

private:
    HWND view_;
    HDC dc_;
    int width_ = 0;
    HFONT font_ = nullptr;
    HGDIOBJ before_ = nullptr;
};

}  // namespace

void EmptyInboxView(MessengerUi& ui) {
    // The old view goes first: a new one made while the old still holds its text takes
    // its first blocks above that text, which keeps all the memory below them from going
    // back to the system once the old one is gone.
    MessengerWindowState& w = ui.window;
    HWND old = w.inbox;
    if (old == nullptr) return;
    RECT r{};
    GetWindowRect(old, &r);
    MapWindowPoints(nullptr, w.window, reinterpret_cast<POINT*>(&r), 2);
    const HWND above = GetWindow(old, GW_HWNDPREV);
    const bool hadFocus = GetFocus() == old;
    const bool wasLastFocused = w.lastFocusedEdit == old;
    DestroyWindow(old);
    w.inbox = CreateInboxView(ui);
    w.inboxCost = 0;
    if (wasLastFocused) w.lastFocusedEdit = w.inbox != nullptr ? w.inbox : w.outbox;
    if (w.inbox == nullptr) {
        WriteDebugLog(ui, "Inbox view not made again");
        return;
    }
    SetWindowPos(w.inbox, above != nullptr ? above : HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE);
    if (hadFocus) SetFocus(w.inbox);
}

void AppendInboxText(MessengerUi& ui, const std::string& text, uint32_t colour, int height, bool bold) {
    if (ui.window.inbox == nullptr) return;
    ResetInboxView(ui);
    MoveCaretToEnd(ui.window.inbox);
    SetInboxCharFormat(ui, bold, height, colour);
    SendMessageA(ui.window.inbox, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ui.window.inboxCost += ViewCost(text);
}

namespace {

// Appends a run of text. A view gets its scroll bar once its text is taller than the
// view, and then wraps every paragraph it holds anew for the narrower rows; while it has
// none, a text of many lines goes in as its first lines (at least a view's height of them:
// no row is under a pixel tall) and then the rest, so that only a view's height of
// paragraphs is wrapped twice.
void AppendInboxLines(MessengerUi& ui, const std::string& text, uint32_t colour, int height, bool bold) {
    const HWND view = ui.window.inbox;
    RECT client{};
    if (view != nullptr && (GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL) == 0 && GetClientRect(view, &client)) {
        const std::size_t first = EndOfFirstLines(text, static_cast<std::size_t>(std::max<LONG>(client.bottom, 1)));
        if (first < text.size()) {
            AppendInboxText(ui, text.substr(0, first), colour, height, bold);
            AppendInboxText(ui, text.substr(first), colour, height, bold);
            return;
        }
    }
    AppendInboxText(ui, text, colour, height, bold);
}

}  // namespace

void AddInboxEntry(MessengerUi& ui, const InboxEntry& entry) {
    const messenger::MessengerSettingsRecord& s = ui.settings();
    if (entry.kind != EntryKind::Message && s.ShowSystemMessages == 0) {
        SetStatusText(ui, entry.text, 60);
        return;
    }
    if (ui.window.window == nullptr) {
        if (entry.bringToFront && ui.hiddenWindow != nullptr) {
            SendMessageA(ui.hiddenWindow, links::WM_LINKCOMMAND, links::CmdShowMessenger, 0);
        }
        if (ui.window.window == nullptr) {
            if (!ui.pending.Add(entry)) WriteDebugLog(ui, "Inbox queue full, entry dropped");
            return;
        }
    }
    auto segments = EntrySegments(s, entry, NowLocal());
    {
        const RowMeasure rows(ui);
        const RowFit fit = [&rows](const char* characters, std::size_t count) { return rows.Fit(characters, count); };
        for (auto& segment : segments) segment.text = BreakIntoRows(segment.text, kLongestWrappedParagraph, fit);
    }
    std::size_t adding = 0;
    for (const auto& segment : segments) adding += ViewCost(segment.text);
    // Measured on the current file's view, not on a history file being shown.
    ResetInboxView(ui);
    const bool notWrittenNote = RollOverWhenFull(ui, adding);
    {
        // A view that is drawn after every run takes longer the more it holds.
        const RedrawPaused paused(ui.window.inbox);
        for (const auto& segment : segments) {
            AppendInboxLines(ui, segment.text, segment.colour, s.FontSize, segment.bold);
        }
        if (notWrittenNote) {
            AppendInboxText(ui, std::string(inbox_literal::kHistoryNotWrittenNote) + " " + ui.window.historyNotWritten + "\n\n",
                            SystemColour(EntryKind::Failure), s.FontSize, true);
        }
    }
    SendMessageA(ui.window.inbox, WM_VSCROLL, SB_BOTTOM, 0);
    if (entry.bringToFront) BringWindowToFront(ui.window.window, true);
}

bool WriteMessageFile(MessengerUi& ui, const std::string& folder) {
    if (ui.window.inbox == nullptr) return false;
    const std::string path = MessageFilePath(ui, folder);
    if (folder.empty() && ui.window.messageFileLeft) {
        WriteDebugLog(ui, "Message file left as it was, the view not saved: " + path);
        return false;
    }
    if (ReplaceFileWith(path, StreamOut(ui.window.inbox))) return true;
    WriteDebugLog(ui, "Message file not written: " + path);
    if (ui.agentWindow != nullptr) {
        PostMessageA(ui.agentWindow, links::WM_LINKCOMMAND, links::CmdMessengerFailed, links::MessengerInboxNotSaved);
    }
    return false;
}

FileShown StreamFileIn(MessengerUi& ui, const std::string& path) {
    std::string rtf;
    const TextLoad load = ReadFileBytes(path, kLongestRichTextFile, rtf);
    if (load == TextLoad::Failed) return FileShown::Missing;
    const RichTextShape shape = ScanRichText(rtf);
    if (load == TextLoad::FirstPart || shape.cost > kLoadableCost || shape.longestParagraph > kLongestLoadedParagraph) {
        WriteDebugLog(ui, "File too long to be shown (" + std::to_string(shape.cost) + " characters, a paragraph of " +
                              std::to_string(shape.longestParagraph) + "): " + path);
        return FileShown::TooLong;
    }
    ReadState state{&rtf, 0};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    stream.pfnCallback = ReadBlock;
    SendMessageA(ui.window.inbox, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    SendMessageA(ui.window.inbox, WM_VSCROLL, SB_BOTTOM, 0);
    ui.window.inboxCost = shape.cost;
    return FileShown::Shown;
}

void LoadOutboxFile(MessengerUi& ui, const std::string& path) {
    MessengerWindowState& w = ui.window;
    std::string text;
    const TextLoad load = ReadTextFile(path, kOutboxLimit, text);
    if (load == TextLoad::Failed) return;
    SetOutboxWrapping(ui, LongestLine(text) <= kLongestWrappedOutboxLine);
    SetWindowTextA(w.outbox, text.c_str());
    SendMessageA(w.outbox, EM_SETSEL, 0, 0);
    w.outboxPartFile = load == TextLoad::FirstPart ? path : std::string();
    w.outboxPartText = load == TextLoad::FirstPart ? std::move(text) : std::string();
    if (load != TextLoad::FirstPart) return;
    InboxEntry note;
    note.text = std::string(inbox_literal::kOutboxCutNote) + " " + path;
    note.addressee = messenger::kAllUsersWord;
    note.kind = EntryKind::Failure;
    AddInboxEntry(ui, note);
}

bool SaveOutboxFile(MessengerUi& ui, const std::string& path) {
    const MessengerWindowState& w = ui.window;
    std::string text = ControlText(w.outbox);
    if (!w.outboxPartFile.empty()) {
        // The rest of that file is not in the outbox: the file keeps it while the outbox is
        // as loaded, and the file written says what it lost.
        if (w.outboxPartFile == path && text == w.outboxPartText) return true;
        text += std::string("\r\n\r\n[") + inbox_literal::kOutboxPartSavedNote + " " + w.outboxPartFile + "]\r\n";
    }
    return ReplaceFileWith(path, text);
}

void StartInbox(MessengerUi& ui) {
    const std::string path = MessageFilePath(ui, {});
    if (!FileThere(path)) return;
    // A file the view cannot show in bounded time and memory (larger than the view holds,
    // or of longer paragraphs than it wraps quickly) goes to the next history file, where
    // the user still has it.
    if (ctl_GetFileSize(path.c_str()) <= static_cast<int32_t>(kInboxLimit) && StreamFileIn(ui, path) == FileShown::Shown)
        return;
    const std::string folder = HistoryFolder(ui);
    const std::string history = folder + HistoryFileName(FirstFreeHistoryNumber(folder, FileThere));
    if (MoveFileExA(path.c_str(), history.c_str(), MOVEFILE_COPY_ALLOWED)) {
        WriteDebugLog(ui, "Message file moved to " + history);
        AddRolledOverNote(ui);
        FillHistoryMenu(ui);
        return;
    }
    // Left where it is, and not written over at exit.
    WriteDebugLog(ui, "Message file not moved to " + history + ", left as it is and not shown");
    ui.window.messageFileLeft = true;
}

void FillHistoryMenu(MessengerUi& ui) {
    HMENU menu = ui.window.historyMenu;
    if (menu == nullptr) return;
    for (int id = ids::kCmdHistoryFirst; id <= ids::kCmdHistoryLast; ++id) DeleteMenu(menu, id, MF_BYCOMMAND);
    const HistoryMenu files = ListHistoryFiles(HistoryFolder(ui), FileThere);
    for (std::size_t i = 0; i < files.names.size(); ++i) {
        AppendMenuA(menu, MF_STRING, ids::kCmdHistoryFirst + static_cast<int>(i), files.names[i].c_str());
    }
    if (files.limitReached && ui.settings().HistoryWarningShown == 0) {
        ui.settings().HistoryWarningShown = 1;
        InboxEntry notice;
        notice.text = ui.Text(ids::text::kTooManyHistoryFiles);
        notice.addressee = messenger::kAllUsersWord;
        notice.kind = EntryKind::NotFound;
        AddInboxEntry(ui, notice);
    }
}

namespace {

void SetReturnItem(MessengerUi& ui, bool historyShown) {
    HMENU menu = ui.window.historyMenu;
    if (menu == nullptr) return;
    const std::string caption =
        ui.Text(historyShown ? ids::text::kReturnCurrentFile : ids::text::kReturnCurrentFileMenu);
    ModifyMenuA(menu, ids::kCmdReturnCurrentFile, MF_BYCOMMAND | MF_STRING | (historyShown ? MF_ENABLED : MF_GRAYED),
                ids::kCmdReturnCurrentFile, caption.c_str());
    SetMenuDefaultItem(menu, ids::kCmdReturnCurrentFile, FALSE);
}

}  // namespace

void ShowHistoryFile(MessengerUi& ui, int command) {
    char caption[256] = {};
    if (GetMenuStringA(ui.window.historyMenu, command, caption, 255, MF_BYCOMMAND) < 2) return;
    const std::string path = HistoryFolder(ui) + caption;
    // The current file's messages are in the view only: they stay there unless saved.
    if (ui.window.shownHistoryCommand == 0 && !WriteMessageFile(ui)) {
        InboxEntry unsaved;
        unsaved.text = std::string(inbox_literal::kInboxNotSavedNote) + " " + path;
        unsaved.addressee = messenger::kAllUsersWord;
        unsaved.kind = EntryKind::Failure;
        AddInboxEntry(ui, unsaved);
        return;
    }
    EmptyInboxView(ui);
    const FileShown shown = StreamFileIn(ui, path);
    if (shown == FileShown::Shown) {
        ui.window.shownHistoryCommand = command;
        SetReturnItem(ui, true);
        return;
    }
    // The current file back in the view.
    ui.window.shownHistoryCommand = command;
    ResetInboxView(ui);
    InboxEntry missing;
    missing.text = shown == FileShown::TooLong ? std::string(inbox_literal::kFileTooLongNote) + " " + path
                                               : ui.Text(ids::text::kFileNotFound) + " " + caption;
    missing.addressee = messenger::kAllUsersWord;
    missing.kind = EntryKind::Failure;
    AddInboxEntry(ui, missing);
}

void ResetInboxView(MessengerUi& ui) {
    if (ui.window.shownHistoryCommand == 0 || ui.window.inbox == nullptr) return;
    ui.window.shownHistoryCommand = 0;
    EmptyInboxView(ui);
    const std::string path = MessageFilePath(ui, {});
    // A current file that cannot be shown again is kept from being written over.
    if (!ui.window.messageFileLeft && StreamFileIn(ui, path) == FileShown::TooLong) ui.window.messageFileLeft = true;
    SetReturnItem(ui, false);
}

void OpenInboxFile(MessengerUi& ui) {
    std::string path = ui.dataFolder + inbox_literal::kSavedInboxRtf;
    if (!FileThere(path)) path = ui.dataFolder + inbox_literal::kSavedInboxTxt;
    if (ui.hooks.execute) ui.hooks.execute(path, "", ui.dataFolder);
}

void WriteDebugLog(MessengerUi& ui, const std::string& text) {
    const std::size_t before = ui.log.text().size();
    const LocalTime now = NowLocal();
    const std::string line = LogLine(text, now);
    ui.log.Add(text, now);
    if (ui.dataFolder.empty()) return;
    // The file always equals the log in memory. While the log only grows, the new line is
    // added to the file kept open; the first line of a run and a trimmed log rewrite it.
    const bool grewByLine = ui.log.text().size() == before + line.size();
    if (grewByLine && ui.logFile != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (WriteFile(ui.logFile, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
            written == line.size()) {
            return;
        }
    }
    CloseDebugLog(ui);
    const std::string path = ui.dataFolder + inbox_literal::kLogFile;
    if (!ReplaceFileWith(path, ui.log.text())) return;
    // Written at its end through a plain write handle, which nothing else may write to: an
    // append-only handle costs Wine a size query and a seek for every line.
    ui.logFile = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ui.logFile != INVALID_HANDLE_VALUE && SetFilePointer(ui.logFile, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        CloseDebugLog(ui);
}

void CloseDebugLog(MessengerUi& ui) {
    if (ui.logFile != INVALID_HANDLE_VALUE) CloseHandle(ui.logFile);
    ui.logFile = INVALID_HANDLE_VALUE;
}

void BringWindowToFront(HWND window, bool force) {
    if (window == nullptr) return;
    if (IsIconic(window) || !IsWindowVisible(window)) {
        ShowWindow(window, SW_RESTORE);
        return;
    }
    if (!force) {
        SetForegroundWindow(window);
        return;
    }
    const HWND foreground = GetForegroundWindow();
    const DWORD foreignThread = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    const bool attach = foreignThread != 0 && foreignThread != ownThread;
    if (attach) AttachThreadInput(ownThread, foreignThread, TRUE);
    SetForegroundWindow(window);
    if (attach) AttachThreadInput(ownThread, foreignThread, FALSE);
}

}  // namespace fernwhit
