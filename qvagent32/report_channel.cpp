/*
 * Catches backup reports that a loaded library posts to a window and hands them straight to a
 * sink. Open stores the sink and rewrites the library's imports of PostMessageA and PostMessageW
 * from user32.dll to point at PostFromLibraryA and PostFromLibraryW. Those call Deliver, which
 * recognises the report command, copies the posted report with CopyReport and calls the sink on
 * the posting thread; other posts go on to the real PostMessage. Close only clears the sink, and
 * the imports stay rewritten.
 */
#include "report_channel.h"

#include "links/links.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace agent::report_channel {
namespace {

using PostFn = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

// Cap on the report text read after the head, in bytes.
constexpr std::size_t kMaxReportText = 256;

struct Channel {
    std::mutex mutex;
    Sink sink;
};

Channel& TheChannel() {
    static Channel channel;
    return channel;
}

bool IsReport(UINT message, WPARAM command) {
    return message == links::WM_LINKCOMMAND && command == links::CmdBackupReport;
}

// True when the report was taken; false sends the post on its way.
bool Deliver(UINT message, WPARAM command, LPARAM address) {
    // A report post is taken even when the copy fails or no sink is set, so it is never forwarded.
    if (!IsReport(message, command)) return false;
    BackupReport report;
    const bool copied = CopyReport(reinterpret_cast<const void*>(address), &report);
    // The sink is copied under the lock and called outside it, so a sink that calls Open or Close
    // does not deadlock.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(TheChannel().mutex);
        sink = TheChannel().sink;
    }
    if (copied && sink) sink(std::move(report));
    return true;
}

BOOL WINAPI PostFromLibraryA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Deliver(message, wParam, lParam)) return TRUE;
    return PostMessageA(window, message, wParam, lParam);
}

BOOL WINAPI PostFromLibraryW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Deliver(message, wParam, lParam)) return TRUE;
    return PostMessageW(window, message, wParam, lParam);
}

// Replaces the address of one function the module imports by name from `dll`.
bool PointImportAt(HMODULE module, const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return false;
    bool pointed = false;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name != 0;
         ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
        // OriginalFirstThunk keeps the import names once FirstThunk holds bound addresses; without
        // it, FirstThunk is read for names.
        const DWORD namesAt = entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // Imports by ordinal carry no name and are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD old = 0;
            // The slot is made writable only for the write, then its old protection is restored; a
            // slot that cannot be made writable is left alone.
            if (!VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &old)) continue;
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, old, &old);
            // The loop goes on, so every matching slot in every matching descriptor is rewritten;
            // true when at least one was.
            pointed = true;
        }
    }
    return pointed;
}

}  // namespace

bool Open(HMODULE library, Sink sink) {
    if (library == nullptr) return false;
    {
        std::lock_guard<std::mutex> lock(TheChannel().mutex);
        TheChannel().sink = std::move(sink);
    }
    const bool a = PointImportAt(library, "user32.dll", "PostMessageA", reinterpret_cast<void*>(&PostFromLibraryA));
    const bool w = PointImportAt(library, "user32.dll", "PostMessageW", reinterpret_cast<void*>(&PostFromLibraryW));
    // True when either import was rewritten.
    return a || w;
}

void Close() {
    std::lock_guard<std::mutex> lock(TheChannel().mutex);
    TheChannel().sink = nullptr;
}

bool CopyReport(const void* address, BackupReport* report) {
    MEMORY_BASIC_INFORMATION info = {};
    // The address must lie in committed memory; only its own region is checked, and reading stops
    // at that region's end.
    if (address == nullptr || VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT) return false;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    // Any readable protection is accepted, but guard pages are refused.
    if ((info.Protect & readable) == 0 || (info.Protect & PAGE_GUARD) != 0) return false;
    const char* regionEnd = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
    const auto available = static_cast<std::size_t>(regionEnd - static_cast<const char*>(address));
    if (available < sizeof(links::BackupReportHead)) return false;
    links::BackupReportHead head;
    std::memcpy(&head, address, sizeof head);
    // A nonzero status rejects the report.
    if (head.status != 0) return false;
    const char* text = static_cast<const char*>(address) + sizeof head;
    // The text is read up to its terminator, at most the smaller of the bytes left and 256: with
    // 40 bytes left after the head, at most 40 are read even without a terminator; with 1000 left,
    // at most 256.
    const std::size_t room = std::min(available - sizeof head, kMaxReportText);
    report->kind = head.kind;
    report->text.assign(text, strnlen(text, room));
    return true;
}

}  // namespace agent::report_channel
