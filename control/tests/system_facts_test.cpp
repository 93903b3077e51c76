/*
 * Exercises the pure decision functions behind the system exports with plain inputs and no Win32
 * calls: which power step and parameters a shutdown mode gets, version codes, processor level
 * names, memory rounding, drive letters through an injected type function, a speaker tone through
 * a SpeakerPorts fake, the capped user list and the privilege check. The Exit, Suspend, Command
 * and Only helpers build expected ShutdownPlan values with only the fields each step uses, so the
 * == comparison also catches a field that should have stayed at its default.
 */
#include "core/shutdown_plan.h"
#include "core/system_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace control;

namespace {

// The family text and the nt flag are separate inputs, so a case can set them against each other.
struct PlanCase {
    unsigned mode;
    bool force;
    const char* family;
    bool nt;
    ShutdownPlan expected;
};

ShutdownPlan Exit(uint32_t flags, bool privilege) {
    ShutdownPlan p;
    p.step = PowerStep::EndSession;
    p.exitFlags = flags;
    p.needsPrivilege = privilege;
    return p;
}
ShutdownPlan Suspend(PowerStep step, bool force) {
    ShutdownPlan p;
    p.step = step;
    p.force = force;
    return p;
}
ShutdownPlan Command(uint32_t command, int32_t param) {
    ShutdownPlan p;
    p.step = PowerStep::SysCommand;
    p.sysCommand = command;
    p.sysCommandParam = param;
    // Each SysCommand plan carries a delay of 850 ms, which the export test sees as a wait of at
    // least 800 ms.
    p.delayMs = 850;
    return p;
}
ShutdownPlan Only(PowerStep step) {
    ShutdownPlan p;
    p.step = step;
    return p;
}

TEST(ShutdownPlan, EveryModeOnBothPlatforms) {
    const PlanCase cases[] = {
        {1, true, "NT5", true, Exit(12, true)},   {1, false, "NT5", true, Exit(8, true)},
        {1, true, "9x", false, Exit(5, false)},   {1, false, "9x", false, Exit(1, false)},
        {2, true, "NT", true, Exit(6, true)},     {2, false, "NT", true, Exit(2, true)},
        {2, true, "9x", false, Exit(6, false)},   {2, false, "9x", false, Exit(2, false)},
        {4, true, "NT4", true, Exit(4, true)},    {4, false, "NT4", true, Exit(0, true)},
        {4, true, "9x", false, Exit(4, false)},   {4, false, "9x", false, Exit(0, false)},
        // Stand-by follows the family text, not the platform.
        {3, true, "9x", true, Suspend(PowerStep::Suspend9x, true)},
        {3, false, "9x", false, Suspend(PowerStep::Suspend9x, false)},
        {3, true, "NT5", true, Suspend(PowerStep::SuspendNt, true)},
        {3, false, "Me", false, Suspend(PowerStep::SuspendNt, false)},
        {5, true, "NT5", true, Command(0xF140, 0)},  {5, false, "9x", false, Command(0xF140, 0)},
        {7, false, "NT5", true, Command(0xF170, 2)}, {7, true, "9x", false, Command(0xF170, 2)},
        {6, true, "NT5", true, Only(PowerStep::Lock)},  {6, false, "9x", false, Only(PowerStep::Lock)},
        {0, true, "NT5", true, Only(PowerStep::None)},  {8, true, "NT5", true, Only(PowerStep::None)},
        {255, false, "9x", false, Only(PowerStep::None)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " force " << c.force << " " << c.family << " nt "
                                        << c.nt);
        EXPECT_TRUE(PlanShutdown(c.force, c.mode, c.family, c.nt) == c.expected);
    }
}

TEST(ShutdownPlan, RundllFallbackStartsTheWindowsFoldersRundll) {
    const ProgramStart start = StandByThroughRundll("C:\\WINDOWS");
    // The rundll path is built as the given folder followed by System32\Rundll32.exe, with that
    // folder also as the working folder.
    EXPECT_EQ(start.file, "C:\\WINDOWS\\System32\\Rundll32.exe");
    EXPECT_EQ(start.parameters, "powrprof.dll,SetSuspendState");
    EXPECT_EQ(start.folder, "C:\\WINDOWS");
}

TEST(SystemFacts, VersionCodes) {
    const struct {
        unsigned major, minor, platform;
        int code;
    } cases[] = {{4, 0, 1, 1}, {4, 0, 2, 11}, {4, 10, 1, 2}, {4, 90, 1, 3}, {3, 51, 2, 10},
                 {5, 0, 2, 12}, {5, 1, 2, 13}, {5, 2, 2, 0},  {6, 1, 2, 0},  {10, 0, 2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsVersionCode(c.major, c.minor, c.platform), c.code) << c.major << "." << c.minor;
    }
}

TEST(SystemFacts, ProcessorLevelsMemoryAndUserNames) {
    EXPECT_EQ(ProcessorLevelName(3), "80386");
    EXPECT_EQ(ProcessorLevelName(4), "80486");
    EXPECT_EQ(ProcessorLevelName(5), "Pentium/Amd");
    EXPECT_EQ(ProcessorLevelName(6), "Pentium II/AMD K6-II(III) or better");
    // Levels without a name, such as 15, give an empty string.
    EXPECT_EQ(ProcessorLevelName(15), "");

    EXPECT_EQ(MegabytesOfMemory(0), 0);
    EXPECT_EQ(MegabytesOfMemory(2047ull * 1048576), 2047);
    EXPECT_EQ(MegabytesOfMemory(512ull * 1048576 - 1), 512);
    // Bytes are divided by 1048576, 0.1 is added and the result rounded: 512.45 + 0.1 = 512.55
    // gives 513, while 512.35 + 0.1 = 512.45 gives 512.
    EXPECT_EQ(MegabytesOfMemory(512ull * 1048576 + 471860), 513);  // 512.45 MB: the added 0.1 tips it up
    EXPECT_EQ(MegabytesOfMemory(512ull * 1048576 + 367002), 512);  // 512.35 MB
    EXPECT_EQ(MegabytesOfMemory(8ull * 1024 * 1048576), 8192);

    EXPECT_TRUE(HidesUserName("9x"));
    EXPECT_TRUE(HidesUserName("Me"));
    // The comparison is case-sensitive: only "9x" and "Me" hide the name.
    EXPECT_FALSE(HidesUserName("ME"));
    EXPECT_FALSE(HidesUserName("NT5"));
    EXPECT_FALSE(HidesUserName(""));

    EXPECT_TRUE(IsAdministratorPrivilege(2));
    EXPECT_FALSE(IsAdministratorPrivilege(1));
}

TEST(SystemFacts, DriveLettersInOrder) {
    // The lambda stands in for the drive-type query; 1 marks a letter with no root, which is never
    // listed.
    auto types = [](char letter) -> unsigned {
        switch (letter) {
        case 'A': return kDriveRemovable;
        case 'C': case 'D': return kDriveFixed;
        case 'E': return kDriveCdRom;
        case 'Z': return kDriveRemote;
        default: return 1;  // no root
        }
    };
    // Letters are checked from A to Z in order, so matching drives come out already sorted.
    EXPECT_EQ(DriveLettersOfType(types, kDriveFixed), "CD");
    EXPECT_EQ(DriveLettersOfType(types, kDriveRemovable), "A");
    EXPECT_EQ(DriveLettersOfType(types, kDriveCdRom), "E");
    EXPECT_EQ(DriveLettersOfType(types, kDriveRemote), "Z");
    EXPECT_EQ(DriveLettersOfType([](char) -> unsigned { return 1; }, kDriveFixed), "");
}

// Records every write in order; a write to port 0x61 updates the value its reads return, so
// restoring the old gate bits can be checked.
class RecordingPorts : public SpeakerPorts {
public:
    std::vector<std::pair<uint16_t, int>> writes;
    uint32_t waited = 0;
    uint8_t gate = 0xF0;
    uint8_t Read(uint16_t port) override { return port == 0x61 ? gate : 0; }
    void Write(uint16_t port, uint8_t value) override {
        writes.emplace_back(port, value);
        if (port == 0x61) gate = value;
    }
    void Wait(uint32_t ms) override { waited = ms; }
};

TEST(SystemFacts, SpeakerToneProgramsTheTimerAndGatesTheSpeaker) {
    RecordingPorts ports;
    PlaySpeakerTone(ports, 0x1234, 100);
    const std::vector<std::pair<uint16_t, int>> expected = {
        {0x43, 0xB6}, {0x42, 0x34}, {0x42, 0x12}, {0x61, 0xF3}, {0x61, 0xF0}};
    EXPECT_EQ(ports.writes, expected);
    EXPECT_EQ(ports.waited, 100u);

    // The divisor turns into Hertz by integer division, 1000 gives 1193 and 800 gives 1491; 0
    // gives 0 instead of dividing by zero.
    EXPECT_EQ(SpeakerToneHertz(1000), 1193u);
    EXPECT_EQ(SpeakerToneHertz(800), 1491u);
    EXPECT_EQ(SpeakerToneHertz(0), 0u);
    EXPECT_EQ(SpeakerToneHertz(1), 0u);       // far above what the beep can play
    EXPECT_EQ(SpeakerToneHertz(65535), 0u);   // 18 Hz, below it
}

TEST(SystemFacts, UserListNeverPassesTheMainProgramsBuffer) {
    EXPECT_EQ(UserList({"Administrator", "Guest", "anna"}), "Administrator\rGuest\ranna\r");
    EXPECT_EQ(UserList({}), "");
    // 500 names of 20 characters plus CR would need 10,500 bytes.
    const std::vector<std::string> many(500, std::string(20, 'u'));
    const std::string list = UserList(many);
    EXPECT_LE(list.size() + 1, static_cast<std::size_t>(kUserListLimit));
    // Each name takes 21 bytes with its CR; 475 names make 9975, and a 476th would pass the limit,
    // so it is dropped whole.
    EXPECT_EQ(list.size(), 475u * 21);  // whole names only
    EXPECT_EQ(list.back(), '\r');
}

TEST(SystemFacts, PrivilegeCountsOnlyWhenReallyGranted) {
    EXPECT_TRUE(PrivilegeGranted(true, 0));
    // A true result from the privilege call still fails when the last error is not-all-assigned.
    EXPECT_FALSE(PrivilegeGranted(true, kErrorNotAllAssigned));
    EXPECT_FALSE(PrivilegeGranted(false, 0));
}

}  // namespace
