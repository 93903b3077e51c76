// Tasks from end to end: a task file the test writes is loaded by the real agent,
// becomes due or is run now, starts a program of the tests' own, and its last-run text
// reaches the task index and the main window hears of it.
#include "agent_profile.h"

#include "agent_state.h"
#include "control/control.hpp"
#include "links/links.h"
#include "records/task_file.h"
#include "testing/real_input.h"
#include "testing/stopped_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace agent_e2e {
namespace {

struct Moment {
    int year, month, day, hour, minute, second;
};

// Now plus `seconds`, on the local clock the agent reads.
Moment LocalIn(int seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER value;
    value.LowPart = file.dwLowDateTime;
    value.HighPart = file.dwHighDateTime;
    value.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
    file.dwLowDateTime = value.LowPart;
    file.dwHighDateTime = value.HighPart;
    SYSTEMTIME later;
    FileTimeToSystemTime(&file, &later);
    return {later.wYear, later.wMonth, later.wDay, later.wHour, later.wMinute, later.wSecond};
}

// A task that never starts by itself (only when run now), owned by the current user.
rec::TaskFile RunNowTask(int32_t kind) {
    rec::TaskFile file{};
    file.main.Kind = kind;
    const Moment today = LocalIn(0);
    file.main.StartDay = today.day;
    file.main.StartMonth = today.month;
    file.main.StartYear = today.year;
    file.main.EveryN = 1;
    file.main.DateMode = rec::DateNotAutoStart;
    ctl::Out256 user;
    ctl_CurUserName(user.get(), ctl::Lp("NT").get());
    std::snprintf(file.main.Owner, sizeof file.main.Owner, "%s", user.str().c_str());
    return file;
}

// A task of that kind that runs every day at exactly `at`.
rec::TaskFile ExactTaskAt(int32_t kind, const Moment& at) {
    rec::TaskFile file = RunNowTask(kind);
    file.main.DateMode = rec::DateEveryDay;
    file.main.TimeOn = 1;
    file.main.TimeMode = rec::TimeExact;
    file.main.TimeHour = static_cast<uint8_t>(at.hour);
    file.main.TimeMinute = static_cast<uint8_t>(at.minute);
    file.main.TimeSecond = static_cast<uint8_t>(at.second);
    return file;
}

// A load-file task that starts `program` with `parameters`. With `at` it runs every day
// at that exact second; without, it never starts by itself (only when run now).
rec::TaskFile LoadFileTask(const std::string& program, const std::string& parameters, const Moment* at) {
    rec::TaskFile file{};
    file.main.Kind = 5;
    const Moment today = at != nullptr ? *at : LocalIn(0);
    file.main.StartDay = today.day;
    file.main.StartMonth = today.month;
    file.main.StartYear = today.year;
    file.main.EveryN = 1;
    // A personal task runs only for its owner, as the wizard records it.
    ctl::Out256 user;
    ctl_CurUserName(user.get(), ctl::Lp("NT").get());
    std::snprintf(file.main.Owner, sizeof file.main.Owner, "%s", user.str().c_str());
    if (at != nullptr) {
        file.main.DateMode = 1;
        file.main.TimeOn = 1;
        file.main.TimeMode = 1;
        file.main.TimeHour = static_cast<uint8_t>(at->hour);
        file.main.TimeMinute = static_cast<uint8_t>(at->minute);
        file.main.TimeSecond = static_cast<uint8_t>(at->second);
    } else {
        file.main.DateMode = 7;
    }
    rec::LoadFileTaskRecord record{};
    std::snprintf(record.FilePath, sizeof record.FilePath, "%s", program.c_str());
    std::snprintf(record.Parameters, sizeof record.Parameters, "%s", parameters.c_str());
    record.ShowMode = 1;
    record.Priority = 3;
    file.kind = record;
    return file;
}

bool WriteLoadFileTask(const std::string& folder, const std::string& name, const std::string& program,
                       const std::string& parameters, const Moment* at) {
    return WriteTask(folder, name, LoadFileTask(program, parameters, at));
}

std::string TaskIndexValue(const std::string& lowerName) {
    return RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, lowerName.c_str());
}

// The user's "Personal" shell folder, pointed elsewhere for one test and put back.
class PersonalFolder {
public:
    explicit PersonalFolder(const std::string& folder)
        : old_(RegistryString(HKEY_CURRENT_USER, kShellFoldersKey, "Personal")) {
        SetRegistryString(HKEY_CURRENT_USER, kShellFoldersKey, "Personal", folder);
    }
    ~PersonalFolder() { SetRegistryString(HKEY_CURRENT_USER, kShellFoldersKey, "Personal", old_); }
    PersonalFolder(const PersonalFolder&) = delete;
    PersonalFolder& operator=(const PersonalFolder&) = delete;

private:
    static constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    std::string old_;
};

class AgentTasks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profile_.Install("start_recorder.exe", "marker.exe"));
        ASSERT_TRUE(main_.Start());
        ASSERT_TRUE(profile_.StartAgent());
        agent_ = profile_.AgentWindow();
    }
    std::string Marker() const { return profile_.install() + "marker.exe"; }

    AgentProfile profile_;
    LinkPeer main_{profile_.temp(), "main"};
    HWND agent_ = nullptr;
};

TEST_F(AgentTasks, ATaskWrittenAfterStartIsReloadedBecomesDueRunsAndReports) {
    const Moment due = LocalIn(2);
    ASSERT_TRUE(WriteLoadFileTask(profile_.tasks(), "Marker Due", Marker(), "due", &due));
    SendCommand(agent_, links::CmdReloadTasks, links::LinkTag);
    // Reloaded: the task index lists the new task, enabled, with no last run yet.
    EXPECT_EQ("1\r", TaskIndexValue("marker due"));

    EXPECT_EQ("marker.exe|due", profile_.WaitForStart("marker.exe|due", 6000));
    EXPECT_EQ("command 14 255", main_.WaitFor("command 14"));
    const std::string index = TaskIndexValue("marker due");
    ASSERT_GT(index.size(), 2u);
    EXPECT_EQ("1\r", index.substr(0, 2));  // still enabled, now with its last-run text
}

TEST_F(AgentTasks, RunTaskNowRunsTheTaskNamedInTheOptionsValueEachTimeItIsAsked) {
    ASSERT_TRUE(WriteLoadFileTask(profile_.tasks(), "Marker Now", Marker(), "now", nullptr));
    SendCommand(agent_, links::CmdReloadTasks, links::LinkTag);
    // No value yet: nothing runs.
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "marker now"));
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    EXPECT_EQ("marker.exe|now", profile_.WaitForStart("marker.exe|now"));
    // The value stays: asking again runs the same task again.
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    EXPECT_TRUE(WaitUntil([&] { return profile_.Started().size() == 2; }));
    EXPECT_EQ("marker now", RegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]"));
}

TEST_F(AgentTasks, AMessageTaskGoesToEachAddresseeThroughTheMessengerAndDisablesItself) {
    // The messenger is installed (not started by the agent: its option is off) and its
    // window is there.
    profile_.StopAgent();
    ASSERT_TRUE(profile_.Install("start_recorder.exe", links::kMessengerFile));
    ASSERT_TRUE(profile_.StartAgent());
    agent_ = profile_.AgentWindow();
    LinkPeer messenger(profile_.temp(), "messenger");
    ASSERT_TRUE(messenger.Start());

    rec::TaskFile file = RunNowTask(rec::KindMessage);
    file.main.AfterRunAction = rec::AfterRunDisableTask;
    file.kind = rec::MessageTaskRecord{};
    file.extra.first = "bob\rcarol\r";
    file.extra.second = "Backup done\rAll files copied\r";
    ASSERT_TRUE(WriteTask(profile_.tasks(), "Tell Them", file));
    SendCommand(agent_, links::CmdReloadTasks, links::LinkTag);
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "Tell Them"));
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);

    ASSERT_TRUE(WaitUntil([&] { return messenger.Lines().size() == 3; }));
    const auto lines = messenger.Lines();
    for (std::size_t i = 0; i < 2; ++i) {
        links::MessageBlock expected;
        links::FillMessageBlock(expected, {"Backup done", "All files copied"}, i == 0 ? "bob" : "carol");
        EXPECT_EQ("request 7700 " + Hex(&expected, sizeof expected), lines[i + 1]) << i;
    }
    // Disabled after its run: the index says so and the main window is told.
    EXPECT_EQ("command 3 255", main_.WaitFor("command 3"));
    EXPECT_EQ('0', TaskIndexValue("tell them").c_str()[0]);
}

// A reload while no personal folder is set has nothing to load from: the tasks loaded
// stay loaded and still run.
TEST_F(AgentTasks, AReloadWithoutAPersonalFolderKeepsTheLoadedTasks) {
    ASSERT_TRUE(WriteLoadFileTask(profile_.tasks(), "Marker Now", Marker(), "now", nullptr));
    SendCommand(agent_, links::CmdReloadTasks, links::LinkTag);
    PersonalFolder none("");
    profile_.SetOptionByte(agent::opt::UserTaskFolder, 0);
    SendCommand(agent_, links::CmdOptionsChanged, links::LinkTag);
    SendCommand(agent_, links::CmdReloadTasks, links::LinkTag);
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "marker now"));
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    EXPECT_EQ("marker.exe|now", profile_.WaitForStart("marker.exe|now"));
}

// A file with another signature in the task folder is passed over silently: no event,
// so the report window that opens on events stays closed, at the start and at a reload.
TEST(AgentTaskLoad, AFileWithAnotherSignatureIsSkippedSilently) {
    constexpr std::size_t kReportOpensOnEvent = 544;
    AgentProfile profile;
    profile.SetOptionsOn({kReportOpensOnEvent});
    std::vector<unsigned char> other(6000, 0);
    std::memcpy(other.data(), "NotATaskFil", 11);
    ASSERT_TRUE(agent_test::WriteFileBytes(profile.tasks() + "Other.tsk", other));
    ASSERT_TRUE(profile.StartAgent());
    SendCommand(profile.AgentWindow(), links::CmdReloadTasks, links::LinkTag);
    EXPECT_EQ(nullptr, FindWindowA("TQVReport", nullptr));
}

// A task marked "ask before run" waits for the request window's answer: OK runs it,
// Cancel leaves it for today.
TEST_F(AgentTasks, AskBeforeRunOpensTheRequestWindowAndItsAnswerDecides) {
    rec::TaskFile file = LoadFileTask(Marker(), "asked", nullptr);
    file.main.AskBeforeRun = 1;
    ASSERT_TRUE(WriteTask(profile_.tasks(), "Ask First", file));
    SendCommand(agent_, links::CmdReloadTasks, links::LinkTag);
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "ask first"));

    auto answer = [&](int button) {
        HWND request = nullptr;
        if (!WaitUntil([&] { return (request = FindWindowA("TQVRequest", "Request")) != nullptr; })) return false;
        DWORD_PTR reply = 0;
        SendMessageTimeoutA(request, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(request, button)), SMTO_ABORTIFHUNG, 5000, &reply);
        return WaitUntil([&] { return FindWindowA("TQVRequest", "Request") == nullptr; });
    };
    constexpr int kOk = 6001;
    constexpr int kCancel = 6002;

    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    Sleep(300);
    EXPECT_TRUE(profile_.Started().empty());  // waits for the answer
    ASSERT_TRUE(answer(kOk));
    EXPECT_EQ("marker.exe|asked", profile_.WaitForStart("marker.exe|asked"));

    // Asked again on the next run; Cancel starts nothing.
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    ASSERT_TRUE(answer(kCancel));
    Sleep(1500);
    EXPECT_EQ(1u, profile_.Started().size());
}

// A "Settings" value that is no record (another kind, or shorter than the record) gives
// the first-run options, as no value does: the main program is asked for the first
// configuration, and an ask-before-run task's request counts down to its run.
TEST(AgentSettings, AValueThatIsNoRecordGivesTheFirstRunOptions) {
    enum Kind { Text, Number, TenBytes };
    for (Kind kind : {Text, Number, TenBytes}) {
        SCOPED_TRACE(kind);
        AgentProfile profile;
        const unsigned char tenBytes[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(kind == Text     ? SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "Settings", "C:\\")
                    : kind == Number ? SetRegistryDword(HKEY_CURRENT_USER, kOptionsKey, "Settings", 1)
                                     : SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", tenBytes, 10));
        ASSERT_TRUE(profile.Install("start_recorder.exe", "marker.exe"));
        // Without options the tasks are in the personal folder's "My Task".
        PersonalFolder personal(profile.temp().File("personal"));
        const std::string myTask = profile.temp().File("personal\\My Task\\");
        CreateDirectoryA(profile.temp().File("personal").c_str(), nullptr);
        CreateDirectoryA(myTask.c_str(), nullptr);
        rec::TaskFile file = LoadFileTask(profile.install() + "marker.exe", "asked", nullptr);
        file.main.AskBeforeRun = 1;
        ASSERT_TRUE(WriteTask(myTask, "Ask First", file));

        ASSERT_TRUE(profile.StartAgent());
        EXPECT_EQ("pellucor.exe|firstconfset", profile.WaitForStart("pellucor.exe|firstconfset"));
        ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "ask first"));
        SendCommand(profile.AgentWindow(), links::CmdRunTaskNow, links::LinkTag);
        HWND request = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (request = FindWindowA("TQVRequest", "Request")) != nullptr; }));
        // The OK button counts down from the first-run 60 seconds.
        char ok[64] = {};
        EXPECT_TRUE(WaitUntil(
            [&] {
                GetWindowTextA(GetDlgItem(request, 6001), ok, sizeof ok);
                return std::strstr(ok, "[60]") != nullptr || std::strstr(ok, "[59]") != nullptr;
            },
            3000))
            << ok;
    }
}

// A task may take the Ctrl+Alt key of a fixed action the user switched off: a press then
// runs the task and nothing else (no turn-off tools, no monitor off, no screen saver).
TEST(AgentHotKeys, ATasksCtrlAltKeyOfAFixedKeyThatIsOffRunsOnlyTheTask) {
    agent_test::TempFolder power;
    const std::string powerCalls = power.File("power.txt");
    agent_test::ScopedEnv dryRun("CONTROL_POWER_DRYRUN", powerCalls);
    AgentProfile profile;  // every fixed key off, as on the first run
    ASSERT_TRUE(profile.Install("start_recorder.exe", "marker.exe"));
    const char keys[] = {'C', 'E', 'F'};
    for (char key : keys) {
        rec::TaskFile file = LoadFileTask(profile.install() + "marker.exe", std::string(1, key), nullptr);
        file.main.HotKeyModifiers = rec::kHotKeyCtrl | rec::kHotKeyAlt;
        file.main.HotKeyKey = static_cast<uint8_t>(key);
        ASSERT_TRUE(WriteTask(profile.tasks(), std::string("Key ") + key, file));
    }
    ASSERT_TRUE(profile.StartAgent());
    for (char key : keys) {
        SCOPED_TRACE(key);
        real_input::Press({VK_CONTROL, VK_MENU, static_cast<WORD>(key)});
        const std::string line = std::string("marker.exe|") + key;
        EXPECT_EQ(line, profile.WaitForStart(line, 12000));  // starts are paced by the interval
    }
    EXPECT_EQ(nullptr, FindWindowA("TQVTools", nullptr));
    EXPECT_TRUE(ReadLines(powerCalls).empty());
}

// A main program or messenger whose window stopped answering holds the agent no longer
// than a link's time-out: a task due a few seconds after the send starts on its second.
TEST(AgentHungPeer, AWindowThatNeverAnswersDoesNotHoldTheScheduler) {
    const struct {
        const char* role;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"main", WM_COMMAND, 23, 0},  // the tray's "Change Wallpaper": a send to the main window
        {"messenger", links::WM_LINKCOMMAND, links::CmdMessengerFailed, links::MessengerNoNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        AgentProfile profile;
        ASSERT_TRUE(profile.Install("start_recorder.exe", "marker.exe"));
        ASSERT_TRUE(profile.Install("start_recorder.exe", links::kMessengerFile));
        LinkPeer peer(profile.temp(), c.role, /*hung=*/true);
        ASSERT_TRUE(peer.Start());
        const Moment due = LocalIn(12);
        ASSERT_TRUE(WriteLoadFileTask(profile.tasks(), "Marker Due", profile.install() + "marker.exe", "due", &due));
        ASSERT_TRUE(profile.StartAgent());
        PostMessageA(profile.AgentWindow(), c.message, c.wParam, c.lParam);
        EXPECT_EQ("marker.exe|due", profile.WaitForStart("marker.exe|due", 20000));
    }
}

// The main program and the messenger stop (SIGSTOP of their processes) just before a run
// of seconds with an exact-time task on each: wallpaper tasks, which tell the main program,
// and message tasks, which go through the messenger. Nothing waits for the stopped
// programs: every task starts within its second or so, and what the main program was told
// reaches it once it goes on.
TEST(AgentStoppedPeers, ExactTasksDueWhileThePeersAreStoppedEachStartOnTime) {
    constexpr int kTasks = 8;
    AgentProfile profile;
    ASSERT_TRUE(profile.Install("start_recorder.exe", links::kMessengerFile));  // there, not started
    profile.SetOptionByte(agent::opt::TaskIntervalOn, 0);
    LinkPeer main(profile.temp(), "main");
    LinkPeer messenger(profile.temp(), "messenger");
    ASSERT_TRUE(main.Start());
    ASSERT_TRUE(messenger.Start());
    const Moment first = LocalIn(6);
    std::vector<std::string> names;
    for (int i = 0; i < kTasks; ++i) {
        rec::TaskFile file = ExactTaskAt(i % 2 == 0 ? rec::KindWallpaper : rec::KindMessage, LocalIn(6 + i));
        if (i % 2 == 0) {
            rec::WallpaperTaskRecord wallpaper{};
            std::snprintf(wallpaper.File, sizeof wallpaper.File, "%s", "C:\\pictures\\sea.bmp");
            file.kind = wallpaper;
        } else {
            rec::MessageTaskRecord message{};
            message.NetworkOnly = 1;
            file.kind = message;
            file.extra.first = "bob\r";
            file.extra.second = "Second " + std::to_string(i) + "\r";
        }
        names.push_back("due " + std::to_string(i));
        ASSERT_TRUE(WriteTask(profile.tasks(), names.back(), file));
    }
    ASSERT_TRUE(profile.StartAgent());
    {
        testing_support::StoppedProcess mainStopped(main.LogPath());
        testing_support::StoppedProcess messengerStopped(messenger.LogPath());
        ASSERT_TRUE(mainStopped.Stopped());
        ASSERT_TRUE(messengerStopped.Stopped());
        const Moment stoppedAt = LocalIn(0);
        ASSERT_LT(stoppedAt.hour * 3600 + stoppedAt.minute * 60 + stoppedAt.second,
                  first.hour * 3600 + first.minute * 60 + first.second)
            << "the programs must stop before the first task is due";
        // Each start leaves its last-run text in the task index; the last task is due at
        // first + kTasks - 1 s.
        auto started = [&] {
            int count = 0;
            for (const std::string& name : names) count += TaskIndexValue(name).size() > 2;
            return count;
        };
        WaitUntil([&] { return started() == kTasks; }, (6 + kTasks + 2) * 1000);
        std::string missing;
        for (const std::string& name : names) {
            if (TaskIndexValue(name).size() <= 2) missing += " [" + name + "]";
        }
        EXPECT_EQ("", missing) << "tasks with no start while the programs were stopped";
    }
    // Gone on again: the main program hears of every wallpaper.
    EXPECT_TRUE(WaitUntil([&] {
        int told = 0;
        for (const std::string& line : main.Lines()) told += line == "command 11 0";
        return told == kTasks / 2;
    }));
}

// A message task whose addressee is "bob", due at `at` (exact time, every day).
rec::TaskFile MessageTaskAt(const Moment& at, const std::string& text) {
    rec::TaskFile file = ExactTaskAt(rec::KindMessage, at);
    rec::MessageTaskRecord message{};
    message.NetworkOnly = 1;
    file.kind = message;
    file.extra.first = "bob\r";
    file.extra.second = text + "\r";
    return file;
}

// The message texts the messenger stand-in was handed, in the order it got them.
std::vector<std::string> MessagesHandedOver(const LinkPeer& messenger) {
    std::vector<std::string> texts;
    const std::string prefix = "request 7700 ";
    for (const std::string& line : messenger.Lines()) {
        if (line.rfind(prefix, 0) != 0 || line.size() != prefix.size() + 2 * sizeof(links::MessageBlock)) continue;
        links::MessageBlock block;
        auto* bytes = reinterpret_cast<unsigned char*>(&block);
        for (std::size_t i = 0; i < sizeof block; ++i)
            bytes[i] = static_cast<unsigned char>(std::stoi(line.substr(prefix.size() + 2 * i, 2), nullptr, 16));
        const std::vector<std::string> lines = links::ReadMessageBlock(block).lines;
        texts.push_back(lines.empty() ? "" : lines.front());
    }
    return texts;
}

// An agent with the messenger's stand-in running and message tasks "say 0", "say 1", ...
// (texts "Message 0", ...) due one a second from `firstDueIn` seconds after they were
// written, with no pause between starts.
struct MessageTasksForMessenger {
    AgentProfile profile;
    LinkPeer messenger{profile.temp(), "messenger"};
    std::vector<std::string> texts;
    DWORD written = 0;  // tick count when the tasks were written

    bool Start(int count, int firstDueIn) {
        if (!profile.Install("start_recorder.exe", links::kMessengerFile)) return false;  // there, not started
        profile.SetOptionByte(agent::opt::TaskIntervalOn, 0);
        if (!messenger.Start()) return false;
        written = GetTickCount();
        for (int i = 0; i < count; ++i) {
            texts.push_back("Message " + std::to_string(i));
            if (!WriteTask(profile.tasks(), "say " + std::to_string(i), MessageTaskAt(LocalIn(firstDueIn + i), texts.back())))
                return false;
        }
        return profile.StartAgent();
    }
    std::string Status(std::size_t i) const { return TaskIndexValue("say " + std::to_string(i)); }
    bool AllStatusesHold(const std::string& text) const {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (Status(i).find(text) == std::string::npos) return false;
        }
        return true;
    }
};

// The messenger stops (SIGSTOP) two seconds before a run of message tasks falls due and
// goes on after 3, 7 or 30 s: every message waits for it and is handed over once, in order.
TEST(AgentStoppedPeers, MessagesWaitForAStoppedMessengerAndGoOnceInOrder) {
    for (const DWORD stoppedMs : {3000u, 7000u, 30000u}) {
        SCOPED_TRACE(stoppedMs);
        MessageTasksForMessenger run;
        ASSERT_TRUE(run.Start(6, 6));
        const DWORD elapsed = GetTickCount() - run.written;
        ASSERT_LT(elapsed, 4000u) << "the agent must be up before the messenger stops";
        Sleep(4000 - elapsed);
        {
            testing_support::StoppedProcess stopped(run.messenger.LogPath());
            ASSERT_TRUE(stopped.Stopped());
            Sleep(stoppedMs);
        }
        EXPECT_TRUE(WaitUntil([&] { return MessagesHandedOver(run.messenger).size() >= run.texts.size(); }, 20000));
        Sleep(1500);  // nothing more comes
        EXPECT_EQ(MessagesHandedOver(run.messenger), run.texts);
        for (std::size_t i = 0; i < run.texts.size(); ++i)
            EXPECT_EQ(std::string::npos, run.Status(i).find("not delivered")) << run.Status(i);
    }
}

// A messenger that is gone (ended before the tasks fall due, or ended while stopped with
// messages waiting for it): each message is dropped, and the task's status and the event
// log say it was not delivered.
TEST(AgentStoppedPeers, MessagesForAMessengerThatIsGoneAreLoggedAsNotDelivered) {
    for (const bool endedWhileStopped : {false, true}) {
        SCOPED_TRACE(endedWhileStopped ? "ended while stopped" : "ended before");
        MessageTasksForMessenger run;
        ASSERT_TRUE(run.Start(2, 5));
        if (endedWhileStopped) {
            testing_support::StoppedProcess stopped(run.messenger.LogPath());
            ASSERT_TRUE(stopped.Stopped());
            EXPECT_TRUE(WaitUntil([&] { return run.Status(1).size() > 2; }, 15000));
            Sleep(1000);
            EXPECT_FALSE(run.AllStatusesHold("not delivered"));  // waiting, not dropped
            run.messenger.Kill();
        } else {
            run.messenger.Kill();
        }
        EXPECT_TRUE(WaitUntil([&] { return run.AllStatusesHold("The message is not delivered: Fernwhit is not running"); },
                              20000))
            << run.Status(0);
    }
}

// The agent quits while messages wait for a stopped messenger: it gives them a moment,
// then the tasks' status says they were not delivered.
TEST(AgentStoppedPeers, QuittingWithMessagesWaitingLogsThemAsNotDelivered) {
    MessageTasksForMessenger run;
    ASSERT_TRUE(run.Start(2, 4));
    testing_support::StoppedProcess stopped(run.messenger.LogPath());
    ASSERT_TRUE(stopped.Stopped());
    ASSERT_TRUE(WaitUntil([&] { return run.Status(1).size() > 2; }, 15000));
    EXPECT_TRUE(run.profile.StopAgent(15000));
    EXPECT_TRUE(run.AllStatusesHold("The message is not delivered: the agent was closed")) << run.Status(0);
}

// While the backup library works inside the agent, its report reaches the log through
// the library's own channel; an address another process posts, even one that points at
// a well-formed report in the agent's memory, is never read.
TEST(AgentBackupReport, TheLibrarysReportIsLoggedAndAForgedAddressIsNeverRead) {
    AgentProfile profile;
    ASSERT_TRUE(profile.Install("doubles\\tarnel.dll", "tarnel.dll"));
    const std::string calls = profile.temp().File("tarnel.log");
    agent_test::ScopedEnv log("TARNEL_DOUBLE_LOG", calls);
    agent_test::ScopedEnv report("TARNEL_DOUBLE_REPORT", "2:Copies");
    agent_test::ScopedEnv slow("TARNEL_DOUBLE_PUMP_MS", "2500");
    agent_test::ScopedEnv result("TARNEL_DOUBLE_RESULTS", "6");  // a result that writes no line
    rec::TaskFile copies = RunNowTask(rec::KindBackup);
    copies.kind = rec::BackupTaskRecord{};
    ASSERT_TRUE(WriteTask(profile.tasks(), "Copies", copies));
    rec::TaskFile forged = RunNowTask(rec::KindAlarm);
    forged.kind = rec::AlarmTaskRecord{};
    ASSERT_TRUE(WriteTask(profile.tasks(), "Forged", forged));
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "Copies"));
    SendCommand(agent, links::CmdRunTaskNow, links::LinkTag);
    // The library is loaded and working.
    ASSERT_TRUE(WaitUntil([&] { return !ReadLines(calls).empty(); }, 10000));

    // A report placed in the agent's own memory by another process, its address posted.
    struct {
        links::BackupReportHead head;
        char text[16];
    } bogus = {{0, 2}, "Forged"};
    void* address = VirtualAllocEx(profile.AgentProcess(), nullptr, sizeof bogus, MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(address, nullptr);
    ASSERT_TRUE(WriteProcessMemory(profile.AgentProcess(), address, &bogus, sizeof bogus, nullptr));
    SendCommand(agent, links::CmdBackupReport, reinterpret_cast<LPARAM>(address));
    PostMessageA(agent, links::WM_LINKCOMMAND, links::CmdBackupReport, reinterpret_cast<LPARAM>(address));

    // The library's own report: its line gives the task its status.
    EXPECT_TRUE(WaitUntil([&] { return TaskIndexValue("copies").find("packs files") != std::string::npos; }, 10000))
        << TaskIndexValue("copies");
    DWORD_PTR reply = 0;
    SendMessageTimeoutA(agent, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply);
    EXPECT_EQ("1\r", TaskIndexValue("forged"));
}

}  // namespace
}  // namespace agent_e2e
