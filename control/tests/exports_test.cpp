// The export table of control.dll: every name with its ordinal, nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ExportEntry {
    int ordinal;
    const char* name;
    int argumentBytes;
};

const ExportEntry kExports[] = {
#include "exports_table.inc"
};

TEST(ExportTable, EveryNameResolvesToItsOrdinal) {
    ASSERT_EQ(std::size(kExports), 66u);
    HMODULE dll = LoadLibraryA("control.dll");
    ASSERT_NE(dll, nullptr);
    std::set<int> ordinals;
    for (const auto& e : kExports) {
        SCOPED_TRACE(e.name);
        FARPROC byName = GetProcAddress(dll, e.name);
        FARPROC byOrdinal = GetProcAddress(dll, MAKEINTRESOURCEA(e.ordinal));
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(byName, byOrdinal);
        ordinals.insert(e.ordinal);
        // The decorated form must not be exported.
        EXPECT_EQ(GetProcAddress(dll, (std::string("ctl_") + e.name).c_str()), nullptr);
    }
    EXPECT_EQ(ordinals.size(), 66u);
    EXPECT_EQ(*ordinals.begin(), 1);
    EXPECT_EQ(*ordinals.rbegin(), 66);
    EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCEA(67)), nullptr);
    FreeLibrary(dll);
}

TEST(ExportTable, ExportsCountMatchesTheDirectory) {
    HMODULE dll = LoadLibraryA("control.dll");
    ASSERT_NE(dll, nullptr);
    auto* base = reinterpret_cast<const unsigned char*>(dll);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    EXPECT_EQ(exports->NumberOfNames, 66u);
    EXPECT_EQ(exports->NumberOfFunctions, 66u);
    EXPECT_EQ(exports->Base, 1u);
    FreeLibrary(dll);
}

// The programs bind these four by name at run time through the loaded module.
TEST(ExportTable, RunTimeBoundExportsAreFoundThroughTheLoadedModule) {
    HMODULE dll = GetModuleHandleA("control.dll");
    ASSERT_NE(dll, nullptr);  // linked at load time by this test
    for (const char* name : {"LockComputer", "GrantShutdownAccess", "GetLocalUserList", "isAdmin"})
        EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
}

}  // namespace
