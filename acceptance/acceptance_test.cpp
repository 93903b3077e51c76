// The suite as a user meets it, in one fresh prefix with the suite installed and Wine's
// own desktop: the agent started from the install folder, the main program beside it,
// tasks made through the wizard with the mouse and the keyboard and run by the agent at
// their time, a phrase from the tray menu and a message back through the messenger on
// loopback, and the exit from the tray menu. Every step is real input on the desktop;
// the checks read windows, files and the registry.
#include "desktop_input.h"
#include "suite_session.h"

#include "links/links.h"
#include "pellucor/resource.h"
#include "pellucor/wizard_ids.h"
#include "protocol/wire.h"
#include "records/task_file.h"
#include "testing/loopback_ports.h"
#include "testing/registry_text.h"

#include <windows.h>
#include <winsock.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace acceptance {
namespace {

constexpr int kLastLogColumn = 7;
// Time the wizard is given before a new task is due.
constexpr int kDueSeconds = 30;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string Checksum(const std::string& path) {
    // FNV-1a over the bytes.
    uint32_t hash = 2166136261u;
    for (unsigned char c : ReadFile(path)) hash = (hash ^ c) * 16777619u;
    return std::to_string(hash);
}

// ---- the peer on loopback --------------------------------------------------------------

class Peer {
public:
    Peer(uint16_t ownPort, uint16_t messengerPort) : messengerPort_(messengerPort) {
        socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in own = {};
        own.sin_family = AF_INET;
        own.sin_port = htons(ownPort);
        own.sin_addr.s_addr = inet_addr(kPeerIp);
        bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0;
    }
    ~Peer() { closesocket(socket_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    bool bound() const { return bound_; }

    void SendText(const std::string& text, int32_t id) {
        fernwhit::wire::Sender sender;
        sender.name = "Bob";
        sender.address = kPeerAddress;
        fernwhit::wire::PacketContent content;
        content.type = fernwhit::wire::kPacketText;
        content.text = text;
        content.addressee = kUserName;
        content.messageId = id;
        std::vector<uint8_t> bytes = fernwhit::wire::BuildPacket(content, sender, fernwhit::wire::LocalTime{1, 2, 2024, 3, 4, 5},
                                                                 {3, 1, 4, 1, 5, 9, 2, 6, 5, 3});
        fernwhit::wire::Mask(bytes.data(), bytes.size());
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(messengerPort_);
        to.sin_addr.s_addr = inet_addr(kMessengerIp);
        sendto(socket_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    // The next packet of this type that arrives within the time.
    std::optional<fernwhit::wire::ParsedPacket> Expect(uint8_t type, DWORD milliseconds) {
        std::optional<fernwhit::wire::ParsedPacket> found;
        WaitUntil(
            [&] {
                for (;;) {
                    fd_set set;
                    FD_ZERO(&set);
                    FD_SET(socket_, &set);
                    timeval zero = {0, 0};
                    if (select(0, &set, nullptr, nullptr, &zero) <= 0) return false;
                    std::vector<uint8_t> buffer(10000);
                    const int n = recv(socket_, reinterpret_cast<char*>(buffer.data()), 9999, 0);
                    if (n <= 0) continue;
                    const auto reception = fernwhit::wire::Receive(buffer.data(), static_cast<std::size_t>(n));
                    if (reception.verdict == fernwhit::wire::Verdict::Packet && reception.packet.type == type) {
                        found = reception.packet;
                        return true;
                    }
                }
            },
            milliseconds);
        return found;
    }

private:
    SOCKET socket_ = INVALID_SOCKET;
    uint16_t messengerPort_;
    bool bound_ = false;
};

// ---- the run ---------------------------------------------------------------------------

class SuiteAcceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        // The peer may still lose its port to another run between the pick and its bind.
        uint16_t port = 0;
        for (int attempt = 0; attempt < 10 && (peer_ == nullptr || !peer_->bound()); ++attempt) {
            delete peer_;
            port = testing_support::FreePortPair(kMessengerIp, kPeerIp);
            peer_ = new Peer(static_cast<uint16_t>(port + 1), port);
        }
        PrepareProfile(port, true);
    }
    static void TearDownTestSuite() {
        delete peer_;
        WSACleanup();
    }

    // Through the chooser (the kind picked with the arrow keys) to the schedule page
    // with the name and an exact time `kDueSeconds` ahead; returns that time.
    static SYSTEMTIME StartWizard(int chooserItem, const std::string& name) {
        HWND chooser = OpenChooser(chooserItem);
        EXPECT_NE(chooser, nullptr) << VisibleWindows();
        // The wizard opens in the middle of the main window (of the desktop when that is
        // not on screen), not in the desktop's corner.
        RECT form = {}, desk = {};
        GetWindowRect(chooser, &form);
        HWND main = FindWindowA(links::kMainClass, links::kMainCaption);
        if (main == nullptr || !IsWindowVisible(main) || !GetWindowRect(main, &desk))
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &desk, 0);
        EXPECT_LE(std::abs((form.left + form.right) - (desk.left + desk.right)) / 2, 8);
        EXPECT_LE(std::abs((form.top + form.bottom) - (desk.top + desk.bottom)) / 2, 8);
        EXPECT_EQ(SendMessageA(Control(chooser, IDC_KIND_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
                  chooserItem);
        Click(Control(chooser, IDC_WIZ_NEXT));
        const SYSTEMTIME due = Later(kDueSeconds);
        EXPECT_TRUE(FillSchedulePage(name, due)) << VisibleWindows();
        return due;
    }

    static rec::TaskFile ReadTask(const std::string& name) {
        const std::string bytes = ReadFile(TaskFolder() + name + ".tsk");
        rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes.data(), bytes.size());
        EXPECT_TRUE(decoded.ok()) << name;
        return decoded.file;
    }

    static Peer* peer_;
};
Peer* SuiteAcceptance::peer_ = nullptr;

TEST_F(SuiteAcceptance, TheAgentAndTheMainProgramStartFromTheInstallFolder) {
    ASSERT_FALSE(InstallFolder().empty());
    ASSERT_TRUE(StartSuite()) << VisibleWindows();
    // The options ask the agent to start the messenger.
    EXPECT_TRUE(WaitUntil([] { return FindWindowA(links::kMessengerClass, links::kMessengerCaption) != nullptr; }));
    // The tray icon sits in the desktop's taskbar.
    EXPECT_NE(VisibleWindow("Shell_TrayWnd"), nullptr);
}

TEST_F(SuiteAcceptance, AMessageTaskMadeInTheWizardIsShownAtItsTime) {
    ASSERT_NE(MainWindow(), nullptr);
    const SYSTEMTIME due = StartWizard(kChooserMessage, "Tea time");
    HWND page = WaitForWindow("TQVMessageTask");
    ASSERT_NE(page, nullptr);
    Retype(Control(page, IDC_MSG_TEXT), "Time for tea");
    Click(Control(page, IDC_WIZ_NEXT));
    ASSERT_TRUE(WaitUntil([] { return Exists(TaskFolder() + "Tea time.tsk"); })) << VisibleWindows();

    // The task file holds what was typed.
    const rec::TaskFile task = ReadTask("Tea time");
    EXPECT_EQ(task.main.Kind, rec::KindMessage);
    EXPECT_EQ(task.main.TimeMode, rec::TimeExact);
    EXPECT_EQ(task.main.TimeHour, due.wHour);
    EXPECT_EQ(task.main.TimeMinute, due.wMinute);
    EXPECT_EQ(task.main.TimeSecond, due.wSecond);
    EXPECT_NE(task.extra.second.find("Time for tea"), std::string::npos);

    // The agent shows it in its message viewer at that time, not before.
    EXPECT_EQ(VisibleWindow("TQVMessages"), nullptr);
    HWND viewer = WaitForWindow("TQVMessages", (kDueSeconds + 30) * 1000);
    ASSERT_NE(viewer, nullptr);
    SYSTEMTIME shown;
    GetLocalTime(&shown);
    EXPECT_GE(shown.wHour * 3600 + shown.wMinute * 60 + shown.wSecond, due.wHour * 3600 + due.wMinute * 60 + due.wSecond);
    EXPECT_NE(Text(ControlOfClass(viewer, "Edit")).find("Time for tea"), std::string::npos);
    Click(Button(viewer, "Close"));
    EXPECT_TRUE(WaitUntil([] { return VisibleWindow("TQVMessages") == nullptr; }));

    // The main window's list shows the agent's last-run text of the task.
    std::string shownLog;
    EXPECT_TRUE(WaitUntil([&] {
        const int item = ListFind(TaskList(), ". Tea time");
        shownLog = item < 0 ? "" : ListCell(TaskList(), item, kLastLogColumn);
        return !shownLog.empty();
    }));
    const std::string index =
        testing_support::RegistryText(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Task", "tea time");
    ASSERT_GT(index.size(), 2u);
    EXPECT_EQ(shownLog, index.substr(2));
}

TEST_F(SuiteAcceptance, ACleaningTaskMadeInTheWizardRecyclesOnlyTheJunk) {
    ASSERT_NE(MainWindow(), nullptr);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string tree = std::string(temp) + "acceptance_tree\\";
    CreateDirectoryA(tree.c_str(), nullptr);
    CreateDirectoryA((tree + "sub").c_str(), nullptr);
    const std::vector<std::string> junk = {"old.tmp", "sub\\cache.tmp"};
    const std::vector<std::string> kept = {"keep.txt", "sub\\notes.doc", "sub\\old.tmp.txt", "tmp"};
    for (const std::string& file : junk) WriteFile(tree + file, "junk " + file);
    std::map<std::string, std::string> sums;
    for (const std::string& file : kept) {
        WriteFile(tree + file, "keep this: " + file);
        sums[file] = Checksum(tree + file);
    }

    StartWizard(kChooserCleaning, "Sweep");
    HWND page = WaitForWindow("TQVClearTask");
    ASSERT_NE(page, nullptr);
    Click(Control(page, IDC_CL_SEARCH_MODE));
    Retype(Control(page, IDC_CL_PATH), tree.substr(0, tree.size() - 1));
    OpenTab(page, kSearchTab);
    Retype(Control(page, IDC_CL_MASKS), "*.tmp");
    OpenTab(page, kAdvancedTab);
    Click(Control(page, IDC_CL_AFTER_ON));
    HWND target = Control(page, IDC_CL_AFTER_TARGET);
    Click(target);
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(SendMessageA(Control(page, IDC_CL_AFTER_ACTION), CB_GETCURSEL, 0, 0), 0);  // "Delete"
    EXPECT_EQ(SendMessageA(target, CB_GETCURSEL, 0, 0), 1);                            // "To Recycle Bin"
    Click(Control(page, IDC_CL_CLOSE_DONE));
    Click(Control(page, IDC_WIZ_NEXT));
    ASSERT_TRUE(WaitUntil([] { return Exists(TaskFolder() + "Sweep.tsk"); }));
    const rec::TaskFile task = ReadTask("Sweep");
    EXPECT_EQ(task.main.Kind, rec::KindCleaner);

    // The agent runs the cleaner at the task's time; the junk goes to the Recycle Bin.
    const char* trash = std::getenv("ACCEPTANCE_TRASH");
    ASSERT_NE(trash, nullptr);
    std::string bin = std::string("Z:") + trash + "\\files\\";
    for (char& c : bin) c = c == '/' ? '\\' : c;
    EXPECT_TRUE(WaitUntil([&] { return !Exists(tree + junk[0]) && !Exists(tree + junk[1]); }, (kDueSeconds + 40) * 1000));
    // The cleaner holds each file open until the bin is seen to keep it, so the bin's copy
    // is read once that hold is let go.
    EXPECT_TRUE(WaitUntil([&] { return Exists(bin + "old.tmp") && Exists(bin + "cache.tmp"); }));
    std::string binned;
    EXPECT_TRUE(WaitUntil([&] {
        binned = ReadFile(bin + "cache.tmp");
        return !binned.empty();
    }));
    EXPECT_EQ(binned, "junk sub\\cache.tmp");
    for (const std::string& file : kept) EXPECT_EQ(Checksum(tree + file), sums[file]) << file;
}

TEST_F(SuiteAcceptance, ATrayPhraseReachesThePeerAndThePeersMessageTheInbox) {
    ASSERT_TRUE(peer_ != nullptr && peer_->bound());
    ASSERT_NE(OpenTrayMenu(), nullptr);
    // From the bottom: Exit, Help, Options, main program, performance, cleaner, turn-off
    // tools, wallpaper, users online, then the phrases.
    for (int i = 0; i < 10; ++i) Press(VK_UP);
    Press(VK_RIGHT);
    Press(VK_RETURN);
    const auto text = peer_->Expect(fernwhit::wire::kPacketText, 10000);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->text.find(kPhrase), std::string::npos);
    EXPECT_EQ(text->senderName, kUserName);

    peer_->SendText("Two sugars, please", 4711);
    // The messenger's window comes up with the message in its inbox.
    EXPECT_TRUE(WaitUntil([] {
        HWND inbox = FindWindowExA(FindWindowA("TFernwhitWindow", nullptr), nullptr, "RICHEDIT", nullptr);
        return inbox != nullptr && Text(inbox).find("Two sugars, please") != std::string::npos;
    })) << VisibleWindows();
}

TEST_F(SuiteAcceptance, TheTrayMenusExitEndsTheAgentAndTheMessenger) {
    ASSERT_NE(OpenTrayMenu(), nullptr);
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([] { return !Running(kAgentFile) && !Running(links::kMessengerFile); }));
    EXPECT_EQ(FindWindowA(links::kMessengerClass, links::kMessengerCaption), nullptr);

    // The main program ends with its window.
    HWND main = MainWindow();
    ASSERT_NE(main, nullptr);
    Click(TaskList());
    Chord({VK_MENU, VK_F4});
    EXPECT_TRUE(WaitUntil([] { return !Running(links::kMainProgramFile); }));
    for (const char* program : {kAgentFile, links::kMessengerFile, links::kMainProgramFile, "dunvcl.dll"})
        EXPECT_FALSE(Running(program)) << program;
}

}  // namespace
}  // namespace acceptance
