// The plug-in as the agent uses it: dunvcl.dll loaded by its full path, StartTask with a
// cleaning record and its skip tail, MainProc closed by the user.
#include "win_fixture.h"

#include "records/cleaner_task_record.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstring>
#include <thread>

using namespace dunvcl::testing;

namespace {

using StartTaskFn = int32_t(__stdcall*)(const char*, const void*, int32_t);
using MainProcFn = int32_t(__stdcall*)();

// Takes the running test executable's path, keeps everything up to and including its last
// backslash, and appends dunvcl.dll, so the plug-in is loaded by full path from beside the tests.
std::string PluginPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "dunvcl.dll";
}

class Plugin {
public:
    // module_ stays null when loading fails; operator bool reports that so each test can assert
    // before calling an export.
    Plugin() : module_(LoadLibraryA(PluginPath().c_str())) {}
    ~Plugin() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    explicit operator bool() const { return module_ != nullptr; }
    int32_t StartTask(const std::vector<unsigned char>& bytes, int32_t size) const {
        // The export is looked up by name on every call. The size is passed apart from the buffer
        // so a test can claim a size other than the real one, and an empty vector goes out as a
        // null record pointer.
        auto fn = reinterpret_cast<StartTaskFn>(GetProcAddress(module_, "StartTask"));
        return fn("", bytes.empty() ? nullptr : bytes.data(), size);
    }
    int32_t StartTask(const std::vector<unsigned char>& bytes) const {
        return StartTask(bytes, static_cast<int32_t>(bytes.size()));
    }
    FARPROC Ordinal(int n) const { return GetProcAddress(module_, MAKEINTRESOURCEA(n)); }
    FARPROC Named(const char* name) const { return GetProcAddress(module_, name); }

private:
    HMODULE module_;
};

// A clean-mode record over the given roots with every category but zero-length files, started
// hidden and closing by itself, so StartTask returns without anyone closing the window.
rec::CleanerTaskRecord JunkTask(const std::string& roots) {
    rec::CleanerTaskRecord r;
    r.WorkMode = rec::CleanerModeClean;
    std::strncpy(r.SearchRoots, roots.c_str(), sizeof r.SearchRoots - 1);
    r.CleanTemp = r.CleanSetup = r.CleanHelp = r.CleanChkdsk = r.CleanLog = 1;
    r.StartHidden = 1;
    r.CloseWhenDone = 1;
    return r;
}

// Record bytes followed directly by the tail text, with no NUL added after it.
std::vector<unsigned char> Bytes(const rec::CleanerTaskRecord& r, const std::string& tail = "") {
    std::vector<unsigned char> bytes(sizeof r + tail.size());
    std::memcpy(bytes.data(), &r, sizeof r);
    std::memcpy(bytes.data() + sizeof r, tail.data(), tail.size());
    return bytes;
}

// The cleaner window is found by its class name, so this answers whether any cleaner window exists
// at all.
bool CleanerWindowOpen() { return FindWindowA("DunvestaCleaner", nullptr) != nullptr; }

}  // namespace

// StartTask must be export ordinal 1 and MainProc ordinal 2, the same addresses as the named
// exports.
TEST(CleanerEntry, ExportsByNameAndOrdinal) {
    Plugin plugin;
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin.Named("StartTask"), plugin.Ordinal(1));
    EXPECT_EQ(plugin.Named("MainProc"), plugin.Ordinal(2));
    EXPECT_NE(plugin.Ordinal(1), nullptr);
}

TEST(CleanerEntry, ShortOrMissingRecordIsRefusedWithoutAWindow) {
    Plugin plugin;
    ASSERT_TRUE(plugin);
    const std::vector<unsigned char> bytes = Bytes(JunkTask("C:\\nowhere"));
    // 2547 is one byte short of the 2548-byte record; the empty vector sends a null pointer with a
    // full size; -5 fails the signed size check before any subtraction. Each returns -1 and no
    // window may appear.
    EXPECT_EQ(plugin.StartTask(bytes, 2547), -1);
    EXPECT_EQ(plugin.StartTask({}, 2548), -1);
    EXPECT_EQ(plugin.StartTask(bytes, -5), -1);
    EXPECT_FALSE(CleanerWindowOpen());
}

// Only root's junk goes: skipme is kept by the tail entry, keep.txt matches no category, and
// outside must equal its snapshot byte for byte.
TEST(CleanerEntry, HiddenTaskCleansTheTreeClosesByItselfAndKeepsTheSkippedFolder) {
    TempTree t;
    t.File("root\\a.tmp");
    t.File("root\\deep\\b.bak");
    t.File("root\\keep.txt");
    t.File("root\\skipme\\c.tmp");
    t.File("outside\\d.tmp");
    rec::CleanerTaskRecord r = JunkTask(t.Path("root"));
    r.AfterActionOn = 1;
    r.AfterAction = rec::AfterDeleteFromDisk;
    const Manifest outside = Snapshot(t.Path("outside\\"));
    Plugin plugin;
    ASSERT_TRUE(plugin);
    const DWORD start = GetTickCount();
    // The tail ends without its NUL: every character of it counts.
    EXPECT_EQ(plugin.StartTask(Bytes(r, "skipme\r")), 1);
    // A window that waited for a user would not return inside 15 seconds, so this checks that the
    // hidden task closed by itself.
    EXPECT_LT(GetTickCount() - start, 15000u);
    EXPECT_FALSE(Exists(t.Path("root\\a.tmp")));
    EXPECT_FALSE(Exists(t.Path("root\\deep\\b.bak")));
    EXPECT_TRUE(Exists(t.Path("root\\keep.txt")));
    EXPECT_TRUE(Exists(t.Path("root\\skipme\\c.tmp")));
    EXPECT_EQ(Snapshot(t.Path("outside\\")), outside);
    EXPECT_FALSE(CleanerWindowOpen());
}

// Shown window with no tail at all: the search still runs and returns 1, and CloseWhenDone lets
// StartTask return.
TEST(CleanerEntry, ShownTaskWithTheBareRecordRunsAndReturnsOne) {
    TempTree t;
    t.File("root\\a.tmp");
    rec::CleanerTaskRecord r = JunkTask(t.Path("root"));
    r.StartHidden = 0;
    Plugin plugin;
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin.StartTask(Bytes(r)), 1);
    EXPECT_TRUE(Exists(t.Path("root\\a.tmp")));  // no after-action asked for
}

// A relative root, a missing folder and an empty root text are each refused before any walk, so
// StartTask returns 2 and the delete after-action never touches a.tmp.
TEST(CleanerEntry, ASearchThatNeverRanIsNoSuccess) {
    TempTree t;
    t.File("root\\a.tmp");
    Plugin plugin;
    ASSERT_TRUE(plugin);
    for (const std::string roots : {std::string("relative\\folder"), t.Path("missing"), std::string("")}) {
        rec::CleanerTaskRecord r = JunkTask(roots);
        r.AfterActionOn = 1;
        r.AfterAction = rec::AfterDeleteFromDisk;
        EXPECT_EQ(plugin.StartTask(Bytes(r)), 2) << roots;
    }
    EXPECT_TRUE(Exists(t.Path("root\\a.tmp")));
}

// Another program's icon in the notification area for the test's time, as a desktop
// usually has: the area then stays open while the cleaner's icons come and go.
class OtherTrayIcon {
public:
    OtherTrayIcon() {
        window_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        data_.cbSize = sizeof data_;
        data_.hWnd = window_;
        data_.uID = 7;
        data_.uFlags = NIF_ICON;
        data_.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        Shell_NotifyIconA(NIM_ADD, &data_);
    }
    ~OtherTrayIcon() {
        Shell_NotifyIconA(NIM_DELETE, &data_);
        DestroyWindow(window_);
    }

private:
    HWND window_ = nullptr;
    NOTIFYICONDATAA data_{};
};

// Twenty load, run and free cycles, each required to return 1, with another program's icon kept in
// the notification area the whole time.
TEST(CleanerEntry, RepeatedLoadRunAndFree) {
    TempTree t;
    t.File("root\\x.txt");
    const std::vector<unsigned char> bytes = Bytes(JunkTask(t.Path("root")));
    OtherTrayIcon other;
    for (int i = 0; i < 20; ++i) {
        Plugin plugin;
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin.StartTask(bytes), 1) << i;
    }
}

// MainProc blocks on this thread until the window closes, so a helper thread polls up to 200
// times, 25 ms apart (about five seconds), for a visible cleaner window and posts WM_CLOSE to it.
TEST(CleanerEntry, MainProcReturnsWhenTheWindowIsClosed) {
    Plugin plugin;
    ASSERT_TRUE(plugin);
    std::thread closer([] {
        for (int i = 0; i < 200; ++i) {
            HWND window = FindWindowA("DunvestaCleaner", nullptr);
            if (window != nullptr && IsWindowVisible(window)) {
                PostMessageA(window, WM_CLOSE, 0, 0);
                return;
            }
            Sleep(25);
        }
    });
    auto mainProc = reinterpret_cast<MainProcFn>(plugin.Named("MainProc"));
    mainProc();
    closer.join();
    EXPECT_FALSE(CleanerWindowOpen());
}
