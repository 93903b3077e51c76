// The file and folder exports on a temporary folder of the test's own.
#include "control/control.hpp"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::TempFolder;

// Passes the name as a length-prefixed input and reads the 256-byte result back, so a
// 255-character name is the longest that can come back whole.
std::string Split(void(__stdcall* split)(CtlOut, CtlLp), const std::string& name) {
    ctl::Out256 out;
    split(out.get(), ctl::Lp(name).get());
    return out.str();
}

// A list buffer whose bytes past the list stay visible.
struct ListBuffer {
    // 400 'Z' bytes, while the tests pass a maximum of 390 or 20, so any byte written past the
    // allowed part shows up as a changed 'Z'.
    std::vector<char> bytes = std::vector<char>(400, 'Z');
    char* get() { return bytes.data(); }
    // Only items ended by a CR are returned, so a list that was never written yields nothing that
    // looks like an item.
    std::vector<std::string> Items() const { return ctl::SplitCr(bytes.data()); }
    bool Untouched() const {
        // Proves a failing call wrote nothing at all, not even a terminating NUL.
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 'Z'; });
    }
};

// Enumeration order of a folder is not fixed, so results are compared sorted.
std::vector<std::string> Sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

TEST(FilesExports, NameSplittingThroughLengthPrefixedTexts) {
    EXPECT_EQ(Split(ctl_ExtractFilePath, "C:\\tasks\\daily.tsk"), "C:\\tasks\\");
    EXPECT_EQ(Split(ctl_ExtractFileName, "C:\\tasks\\daily.tsk"), "daily.tsk");
    EXPECT_EQ(Split(ctl_ExtractFileExt, "C:\\tasks\\daily.tsk"), ".tsk");
    EXPECT_EQ(Split(ctl_ExtractFileExt, "C:\\v1.2\\readme"), "");
    const std::string longest(255, 'n');
    EXPECT_EQ(Split(ctl_ExtractFileName, longest), longest);
}

class FilesInTempFolder : public testing::Test {
protected:
    // A fresh folder for each test. Path() ends with a backslash, and temp / name joins a name
    // onto it.
    TempFolder temp{"ctl-files"};
};

TEST_F(FilesInTempFolder, FilesInDirListsOnlyTheWantedExtension) {
    // "a.tskx" comes first: the system's wildcard matches its short name "A~1.TSK".
    for (const char* name : {"a.tskx", "b.tsk", "c.TSK", "d.tsk.bak", "e.txt"}) ASSERT_TRUE(temp.WriteFile(name));
    // A folder named "f.tskbak" must not appear: its extension is ".tskbak", and only "b.tsk" and
    // "c.TSK" are expected.
    ASSERT_TRUE(CreateDirectoryA((temp / "f.tskbak").c_str(), nullptr));
    ListBuffer list;
    // The return value is the number of listed names.
    EXPECT_EQ(ctl_FilesInDir(temp.Path().c_str(), ctl::Lp("TSK").get(), list.get(), 390), 2);
    EXPECT_EQ(Sorted(list.Items()), (std::vector<std::string>{"b.tsk", "c.TSK"}));

    // The folder may come without its backslash.
    std::string bare = temp.Path();
    bare.pop_back();
    ListBuffer again;
    EXPECT_EQ(ctl_FilesInDir(bare.c_str(), ctl::Lp("tsk").get(), again.get(), 390), 2);
}

TEST_F(FilesInTempFolder, FilesInDirFailsOnAMissingOrEmptyFolderAndLeavesTheList) {
    ListBuffer list;
    // A missing folder and a folder with no matching files both give -1, and the list buffer stays
    // wholly untouched.
    EXPECT_EQ(ctl_FilesInDir((temp / "absent").c_str(), ctl::Lp("tsk").get(), list.get(), 390), -1);
    EXPECT_EQ(ctl_FilesInDir(temp.Path().c_str(), ctl::Lp("tsk").get(), list.get(), 390), -1);
    EXPECT_TRUE(list.Untouched());
}

TEST_F(FilesInTempFolder, FilesInDirStopsBeforeTheMaximumAndNeverWritesPastIt) {
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(temp.WriteFile("n0" + std::to_string(i) + ".tsk"));
    // Each item is 8 characters with its CR: two fit with the NUL in 20 bytes, three do not.
    ListBuffer list;
    // "n01.tsk" through "n05.tsk" are 7 characters each plus a CR; 16 characters and a NUL fit in
    // 20 bytes, while a third item would need 25.
    EXPECT_EQ(ctl_FilesInDir(temp.Path().c_str(), ctl::Lp("tsk").get(), list.get(), 20), 2);
    EXPECT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(std::strlen(list.get()), 16u);
    // Bytes from index 17 on are still 'Z', so exactly the 16 characters and their NUL were
    // written.
    EXPECT_TRUE(std::all_of(list.bytes.begin() + 17, list.bytes.end(), [](char c) { return c == 'Z'; }));
}

TEST_F(FilesInTempFolder, FilesInDir2ListsFoldersFirst) {
    ASSERT_TRUE(temp.WriteFile("b.txt"));
    ASSERT_TRUE(CreateDirectoryA((temp / "sub").c_str(), nullptr));
    ListBuffer list;
    const auto folder = ctl::Lp(temp.Path());
    // Three items: "[RETURN]", the folder "sub" with its full path and " [DIRECTORY]", then the
    // file.
    EXPECT_EQ(ctl_FilesInDir2(folder.get(), list.get(), 390), 3);
    EXPECT_EQ(list.Items(),
              (std::vector<std::string>{"[RETURN]", temp / "sub [DIRECTORY]", temp / "b.txt"}));

    ListBuffer small;
    // Unlike ctl_FilesInDir, which stops early, this call refuses the whole list when it does not
    // fit in 20 bytes, returning -1 and writing nothing.
    EXPECT_EQ(ctl_FilesInDir2(folder.get(), small.get(), 20), -1);
    EXPECT_TRUE(small.Untouched());
}

TEST(FilesExports, FilesInDir2KeepsTheFirstEntryOfADriveRoot) {
    // A drive root has no "." entry, so nothing may be passed over blindly.
    std::vector<char> list(200000, 'Z');
    // The expected count comes from the test's own walk of "C:\\*.*" that skips only ".", so an
    // entry dropped blindly as the first one would show up as a mismatch.
    const int count = ctl_FilesInDir2(ctl::Lp("C:\\").get(), list.data(), 199990);
    int expected = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("C:\\*.*", &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (std::strcmp(entry.cFileName, ".") != 0) ++expected;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    EXPECT_EQ(count, expected);
    EXPECT_EQ(ctl::SplitCr(list.data()).size(), static_cast<std::size_t>(expected));
}

TEST_F(FilesInTempFolder, GetAllDirNamesTheFoldersAlongAPath) {
    std::vector<char> list(400, 'Z');
    // Returns 1 and writes the folder names as CR-ended items; a drive root has no folders, so it
    // returns 0 and leaves the first byte alone.
    ASSERT_EQ(ctl_GetAllDir("C:\\one\\two\\", list.data()), 1);
    EXPECT_EQ(ctl::SplitCr(list.data()), (std::vector<std::string>{"one", "two"}));
    std::vector<char> untouched(8, 'Z');
    EXPECT_EQ(ctl_GetAllDir("C:\\", untouched.data()), 0);
    EXPECT_EQ(untouched[0], 'Z');
}

TEST_F(FilesInTempFolder, MakeDirMakesEveryLevel) {
    const std::string deep = temp / "one\\two\\three\\";
    // Every missing level is made in one call. Calling again on an existing path, or on a drive
    // root, still gives 1.
    EXPECT_EQ(ctl_MakeDir(deep.c_str()), 1);
    const DWORD attributes = GetFileAttributesA(deep.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(ctl_MakeDir(deep.c_str()), 1);  // already there
    EXPECT_EQ(ctl_MakeDir("C:\\"), 1);

    // A file in the way stops the walk.
    ASSERT_TRUE(temp.WriteFile("blocker"));
    // A file named "blocker" stands where a folder is needed, so the call returns 0 and "inner" is
    // never made.
    EXPECT_EQ(ctl_MakeDir((temp / "blocker\\inner").c_str()), 0);
    EXPECT_EQ(GetFileAttributesA((temp / "blocker\\inner").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesInTempFolder, ExistenceSizesDatesAndAttributes) {
    ASSERT_TRUE(temp.WriteFile("old.txt", "twelve bytes"));
    // A file last written in 1975, before the packed date format begins.
    SYSTEMTIME then = {1975, 6, 0, 1, 12, 0, 0, 0};
    FILETIME thenTime;
    ASSERT_TRUE(SystemTimeToFileTime(&then, &thenTime));
    // Opened only for attribute writing, enough to set the last-write time while creation and
    // access times are passed as null and stay as they are.
    HANDLE file = CreateFileA((temp / "old.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &thenTime));
    CloseHandle(file);
    EXPECT_EQ(ctl_FileExists((temp / "old.txt").c_str()), 1);
    EXPECT_EQ(ctl_GetFileSize((temp / "old.txt").c_str()), 12);
    EXPECT_EQ(ctl_GetLastFileDate((temp / "old.txt").c_str()), -1);

    ASSERT_TRUE(temp.WriteFile("new.txt"));
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((temp / "new.txt").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    // Builds the expected value the way the export is checked against: UTC file time to local
    // time, then the DOS date in the high 16 bits and the time in the low 16.
    auto packed = [](const FILETIME& time) {
        FILETIME local;
        WORD date = 0, clock = 0;
        FileTimeToLocalFileTime(&time, &local);
        FileTimeToDosDateTime(&local, &date, &clock);
        return static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | clock);
    };
    EXPECT_EQ(ctl_GetLastFileDate((temp / "new.txt").c_str()), packed(entry.ftLastWriteTime));
    // ctl_FileAge is matched against the creation time, not the last-write time.
    EXPECT_EQ(ctl_FileAge((temp / "new.txt").c_str()), packed(entry.ftCreationTime));

    // The folder path without its trailing backslash: it does not count as an existing file and
    // has no date, yet still gets a size of 0 or more.
    const std::string folder = temp.Path().substr(0, temp.Path().size() - 1);
    EXPECT_EQ(ctl_FileExists(folder.c_str()), 0);
    EXPECT_EQ(ctl_GetLastFileDate(folder.c_str()), -1);
    EXPECT_GE(ctl_GetFileSize(folder.c_str()), 0);  // folders count for the size
    EXPECT_EQ(ctl_FileExists((temp / "absent.txt").c_str()), 0);
    EXPECT_EQ(ctl_GetFileSize((temp / "absent.txt").c_str()), -1);

    ctl::Out256 tags;
    const DWORD all = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA((temp / "new.txt").c_str(), all));
    ctl_FileAttr(tags.get(), (temp / "new.txt").c_str());
    EXPECT_EQ(tags.str(), "[RdOnly][Arh][Sys][Hid]");
    // Filling the result with 'Z' first proves that a missing file leaves an empty text written,
    // not the old bytes.
    std::memset(tags.bytes, 'Z', sizeof tags.bytes);
    ctl_FileAttr(tags.get(), (temp / "absent.txt").c_str());
    EXPECT_EQ(tags.str(), "");
}

TEST_F(FilesInTempFolder, ShortToLongPathGivesTheLongNameOfTheLastComponent) {
    ASSERT_TRUE(temp.WriteFile("longname with spaces.txt"));
    char shortPath[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameA((temp / "longname with spaces.txt").c_str(), shortPath, sizeof shortPath), 0u);
    ctl::Out256 out;
    ctl_ShortToLongPath(out.get(), ctl::Lp(shortPath).get());
    // Only the long name of the last component comes back, not the whole path; a missing file
    // gives the empty text.
    EXPECT_EQ(out.str(), "longname with spaces.txt");
    ctl_ShortToLongPath(out.get(), ctl::Lp(temp / "absent.txt").get());
    EXPECT_EQ(out.str(), "");
}

std::string MarkerProgram() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    // The marker program is expected next to the test executable, in the same folder.
    return path.substr(0, path.find_last_of('\\') + 1) + "control_test_marker.exe";
}

TEST_F(FilesInTempFolder, ExecuteFileStartsAProgramWithItsParametersAndFolder) {
    const int result = ctl_ExecuteFile(MarkerProgram().c_str(), "alpha \"two words\"", temp.Path().c_str(), SW_HIDE);
    // The test counts a result above 32 as a started program and 32 or less as a failure.
    EXPECT_GT(result, 32);
    std::string marker;
    // Waits up to 200 times 50 ms for the marker the started program writes.
    for (int i = 0; i < 200 && marker.empty(); ++i) {
        marker = temp.ReadFile("marker.txt");
        if (marker.empty()) Sleep(50);
    }
    std::string folder = temp.Path();
    folder.pop_back();
    // GetCurrentDirectoryA reports no trailing backslash, so the expected folder has it removed.
    EXPECT_EQ(marker, "alpha \"two words\"\r\n" + folder + "\r\n");
}

TEST_F(FilesInTempFolder, ExecuteFileReportsAMissingProgram) {
    EXPECT_LE(ctl_ExecuteFile((temp / "absent.exe").c_str(), "", temp.Path().c_str(), SW_HIDE), 32);
    EXPECT_LE(ctl_ExecuteFile("", "", temp.Path().c_str(), SW_HIDE), 32);
    EXPECT_LE(ctl_ExecuteFile(nullptr, nullptr, nullptr, SW_HIDE), 32);
}

BOOL CALLBACK FindOwnDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    char cls[16] = {};
    GetWindowThreadProcessId(window, &process);
    GetClassNameA(window, cls, sizeof cls);
    // "#32770" is the system dialog window class; only a visible one belonging to this process is
    // taken.
    if (process != GetCurrentProcessId() || std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // Returning FALSE stops EnumWindows once the handle has been stored.
    return FALSE;
}

// Answers the first browse dialog of this process with the given button.
class DialogAnswer {
public:
    // worker_ is declared after stop_ and answered_, so both atomics are initialized before the
    // thread starts reading them.
    explicit DialogAnswer(int button) : worker_([this, button] { Run(button); }) {}
    ~DialogAnswer() {
        // The destructor always joins, so the thread never outlives the test, even when no dialog
        // appeared.
        stop_ = true;
        worker_.join();
    }
    bool Answered() const { return answered_; }

private:
    void Run(int button) {
        // Polls every 50 ms for up to 400 rounds, about 20 seconds, until a dialog is found or the
        // destructor asks it to stop.
        for (int i = 0; i < 400 && !stop_; ++i) {
            HWND dialog = nullptr;
            EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&dialog));
            if (dialog != nullptr) {
                Sleep(200);  // let the dialog settle on its first selection
                // WM_COMMAND with IDOK or IDCANCEL acts as a press of that button; posting it
                // keeps the worker from blocking on the dialog's own thread.
                PostMessageA(dialog, WM_COMMAND, button, 0);
                answered_ = true;
                return;
            }
            Sleep(50);
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> answered_{false};
    std::thread worker_;
};

TEST(FilesExports, BrowseDialogGivesTheChosenFolderOrNothing) {
    {
        DialogAnswer cancel(IDCANCEL);
        // ctl_BrowseDialog blocks until the answerer thread presses a button; Cancel gives the
        // empty text.
        EXPECT_STREQ(ctl_BrowseDialog("Select a folder", 1, nullptr), "");
    }
    std::string chosen;
    {
        DialogAnswer ok(IDOK);
        // The result is copied into a std::string right away, before the answerer is destroyed at
        // the end of this scope.
        chosen = ctl_BrowseDialog("Select a folder", 1, nullptr);
        EXPECT_TRUE(ok.Answered());
    }
    EXPECT_FALSE(chosen.empty());
    const DWORD attributes = GetFileAttributesA(chosen.c_str());
    // OK on the dialog's first selection must give a path that exists as a folder.
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << chosen;
}

}  // namespace
