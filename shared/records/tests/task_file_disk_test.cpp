// Loading task files from disk: missing, locked, foreign and sound files.
#include "records/task_file_disk.h"
#include "records/text_field.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a temp folder named from the process id. SetUp fails if the folder already
// exists. TearDown deletes only the files made through Write, then the folder.
class TaskFileDiskTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        folder_ = std::string(temp) + "records-disk-" + std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    }
    void TearDown() override {
        for (const std::string& name : written_) DeleteFileA(name.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    // Write opens the file with share mode 0 and CREATE_ALWAYS, so any old file of that name is
    // replaced. The write result is not checked, and the path is recorded for cleanup.
    std::string Write(const char* name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder_ + name;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD done = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
        CloseHandle(file);
        written_.push_back(path);
        return path;
    }

    std::string folder_;
    std::vector<std::string> written_;
};

std::vector<unsigned char> SampleTask() {
    rec::LoadFileTaskRecord record;
    rec::SetFieldText(record.FilePath, "C:\\Tools\\run.exe");
    rec::TaskMainPacket main;
    main.Kind = rec::KindLoadFile;
    // The optional from EncodeTaskFile is dereferenced without a check, so this sample must always
    // encode.
    return *rec::EncodeTaskFile(rec::TaskFile{main, record, {}});
}

TEST_F(TaskFileDiskTest, SoundFileLoads) {
    const rec::TaskFileLoadResult result = rec::LoadTaskFile(Write("Run tools.tsk", SampleTask()).c_str());
    ASSERT_EQ(result.status, rec::TaskFileLoad::Loaded);
    const auto& record = std::get<rec::LoadFileTaskRecord>(result.decode.file.kind);
    EXPECT_EQ(rec::FieldText(record.FilePath), "C:\\Tools\\run.exe");
}

TEST_F(TaskFileDiskTest, MissingLockedAndForeignFilesAreToldApart) {
    EXPECT_EQ(rec::LoadTaskFile((folder_ + "absent.tsk").c_str()).status, rec::TaskFileLoad::Missing);
    // A null path reports Missing, the same as a file that does not exist.
    EXPECT_EQ(rec::LoadTaskFile(nullptr).status, rec::TaskFileLoad::Missing);

    const std::string locked = Write("locked.tsk", SampleTask());
    // The holder opens the file with share mode 0, so LoadTaskFile's own open fails. The result
    // must be CannotOpen, not Missing.
    HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(rec::LoadTaskFile(locked.c_str()).status, rec::TaskFileLoad::CannotOpen);
    CloseHandle(holder);

    const std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o'};
    // Five bytes of text fail the signature check. That gives the Invalid status with the
    // BadSignature fault.
    const rec::TaskFileLoadResult foreign = rec::LoadTaskFile(Write("notes.tsk", text).c_str());
    EXPECT_EQ(foreign.status, rec::TaskFileLoad::Invalid);
    EXPECT_EQ(foreign.decode.fault, rec::TaskFileFault::BadSignature);

    std::vector<unsigned char> cut = SampleTask();
    // The file is cut to K + 100 bytes, which leaves the 524-byte load-file packet incomplete. The
    // reader reports Truncated, not BadSignature.
    cut.resize(4792 + 100);
    const rec::TaskFileLoadResult damaged = rec::LoadTaskFile(Write("cut.tsk", cut).c_str());
    EXPECT_EQ(damaged.status, rec::TaskFileLoad::Invalid);
    EXPECT_EQ(damaged.decode.fault, rec::TaskFileFault::Truncated);
}

}  // namespace
