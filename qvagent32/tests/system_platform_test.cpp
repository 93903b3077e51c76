/*
 * Checks SystemExecutorPlatform's kind names, file checks and system texts, and that its log,
 * enable and clock calls go through the hooks it is given. Also checks which raw bytes of a
 * settings record ExecutorSettingsFrom turns into two options.
 */
#include "system_platform.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace agent {
namespace {

TEST(SystemExecutorPlatform, KindNamesComeFromTheMessageTexts) {
    SystemExecutorPlatform platform("NT", "C:\\windows\\", {});
    EXPECT_EQ(platform.KindName(2), "Backup copies");
    // Kinds 1 to 8 each have a name; the streamed kind labels any failure.
    for (int32_t kind = 1; kind <= 8; ++kind) EXPECT_FALSE(platform.KindName(kind).empty()) << kind;
    EXPECT_EQ(platform.KindName(0), "");
    EXPECT_EQ(platform.KindName(9), "");
}

TEST(SystemExecutorPlatform, FilesSystemTextsAndHooks) {
    agent_test::TempFolder folder;
    agent_test::WriteFileBytes(folder.File("a.wav"), {1});
    std::vector<std::string> seen;
    PlatformHooks hooks;
    hooks.writeLogLine = [&](const std::string& section, int32_t number, const std::string& extra) {
        seen.push_back(section + "|" + std::to_string(number) + "|" + extra);
    };
    hooks.setTaskEnabled = [&](const std::string& name, bool enabled) { seen.push_back(name + (enabled ? "+" : "-")); };
    // A fixed clock, so the Now check below can pass only through the hook.
    hooks.now = [] { return ClockTime{2026, 1, 2, 3, 4, 5, 6}; };
    SystemExecutorPlatform platform("NT", "C:\\windows\\", hooks);
    EXPECT_TRUE(platform.FileExists(folder.File("a.wav")));
    EXPECT_FALSE(platform.FileExists(folder.File("b.wav")));
    EXPECT_FALSE(platform.FileExists(folder.path()));  // a folder is no sound file
    EXPECT_FALSE(platform.FileExists(""));
    EXPECT_FALSE(platform.SystemErrorText(2).empty());
    platform.WriteLogLine("Task", 23, "x");
    platform.SetTaskEnabled("Task", false);
    // Both calls arrive in order with their arguments unchanged.
    EXPECT_EQ(seen, (std::vector<std::string>{"Task|23|x", "Task-"}));
    EXPECT_EQ(platform.Now().minute, 4);
    // Without the link hook nothing is sent and nothing is claimed.
    EXPECT_FALSE(platform.NotifyMainProgram(11, 0, "wallpaper1"));
}

}  // namespace
}  // namespace agent

namespace agent {
namespace {

TEST(ExecutorSettingsFrom, TakesTheDefaultSoundAndStartLoggingOptions) {
    rec::SettingsRecord settings;
    // The record is written through raw byte offsets; the rest keeps its default contents.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&settings);
    bytes[537] = 1;  // default start sound
    ExecutorSettings mapped = ExecutorSettingsFrom("C:\\Suite\\", settings);
    EXPECT_EQ(mapped.installFolder, "C:\\Suite\\");
    EXPECT_TRUE(mapped.defaultStartSound);
    EXPECT_FALSE(mapped.logNormalStarts);
    // The first byte is cleared again so that each check sees only one option set.
    bytes[537] = 0;
    bytes[529] = 1;  // normal starts are logged
    mapped = ExecutorSettingsFrom("C:\\Suite\\", settings);
    EXPECT_FALSE(mapped.defaultStartSound);
    EXPECT_TRUE(mapped.logNormalStarts);
}

}  // namespace
}  // namespace agent
