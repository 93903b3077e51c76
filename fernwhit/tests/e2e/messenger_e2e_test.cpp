// The real messenger under Wine, kept to loopback by its test setting: a peer socket of
// the test's own (its own port, since Wine binds loopback sockets to the whole device)
// and a stand-in agent window talk to it over the wire protocol, the shared blocks and
// the link messages.
#include "control/control.hpp"
#include "links/links.h"
#include "links/own_block.h"
#include "messenger/messenger_constants.h"
#include "messenger/settings_record.h"
#include "protocol/wire.h"
#include "records/registry_names.h"
#include "testing/file_text.h"
#include "testing/loopback_ports.h"
#include "testing/process_memory.h"
#include "testing/process_windows.h"
#include "testing/real_input.h"
#include "testing/stopped_process.h"
#include "tests/core_test_support.h"
#include "window/window_ids.h"

#include <windows.h>
#include <winsock.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace fernwhit;

constexpr char kMessengerIp[] = "127.0.0.2";
constexpr char kPeerIp[] = "127.0.0.3";
constexpr uint32_t kPeerAddress = 0x7F000003;
constexpr uint32_t kMessengerAddress = 0x7F000002;

// ---- the stand-in agent --------------------------------------------------------------

struct AgentLog {
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    std::vector<links::ReceivedMessage> deliveries;
};
AgentLog agentLog;

LRESULT CALLBACK AgentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        agentLog.commands.emplace_back(wParam, lParam);
        return 0;
    }
    if (message == links::WM_LINKDELIVER && wParam == links::kMessageBlockSize) {
        HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, links::kMessageBlockName);
        if (mapping) {
            if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                links::MessageBlock block;
                std::memcpy(&block, view, sizeof block);
                agentLog.deliveries.push_back(links::ReadMessageBlock(block));
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateAgentWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = AgentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = links::kAgentClass;
    RegisterClassA(&wc);
    return CreateWindowA(links::kAgentClass, links::kAgentCaption, 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                         nullptr);
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = 5000) {
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        Pump();
        if (done()) return true;
        Sleep(10);
    }
    Pump();
    return done();
}

// ---- the peer ----------------------------------------------------------------------------

class Peer {
public:
    // Listens on its own port; sends to the messenger's.
    Peer(uint16_t ownPort, uint16_t messengerPort) : port_(messengerPort) {
        socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_port = htons(ownPort);
        own.sin_addr.s_addr = inet_addr(kPeerIp);
        bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0;
    }
    ~Peer() { closesocket(socket_); }
    bool bound() const { return bound_; }

    void SendRaw(const std::vector<uint8_t>& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port_);
        to.sin_addr.s_addr = inet_addr(kMessengerIp);
        sendto(socket_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void Send(uint8_t type, const std::string& text = {}, const std::string& addressee = {}, int32_t id = 5,
              bool confirm = false, bool addMe = false, const std::string& name = "Bob") {
        SendRaw(fernwhit::testing_support::PeerPacket(type, name, kPeerAddress, text, addressee, id, confirm, addMe));
    }
    // The next recognised packet of the type, serving window messages while it waits.
    std::optional<wire::ParsedPacket> Expect(uint8_t type, DWORD milliseconds = 5000) {
        std::optional<wire::ParsedPacket> found;
        WaitFor(
            [&] {
                while (!found) {
                    fd_set set;
                    FD_ZERO(&set);
                    FD_SET(socket_, &set);
                    timeval zero{0, 0};
                    if (select(0, &set, nullptr, nullptr, &zero) <= 0) return false;
                    std::vector<uint8_t> buffer(10000);
                    const int n = recv(socket_, reinterpret_cast<char*>(buffer.data()), 9999, 0);
                    if (n <= 0) continue;
                    const wire::Reception r = wire::Receive(buffer.data(), static_cast<std::size_t>(n));
                    if (r.verdict == wire::Verdict::Packet && r.packet.type == type) found = r.packet;
                }
                return true;
            },
            milliseconds);
        return found;
    }
    void Drain() {
        while (Expect(0, 50)) {
        }
    }

private:
    SOCKET socket_;
    uint16_t port_;
    bool bound_ = false;
};

// ---- the messenger process ---------------------------------------------------------------

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    return p.substr(0, p.find_last_of('\\') + 1);
}

struct Process {
    PROCESS_INFORMATION info{};
    bool Start() {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        std::string command = "\"" + ProgramFolder() + "fernwhit.exe\"";
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, ProgramFolder().c_str(), &si,
                              &info) != 0;
    }
    // The exit code, or STILL_ACTIVE when it is still running after the wait.
    DWORD WaitExit(DWORD milliseconds) {
        DWORD code = STILL_ACTIVE;
        WaitFor([&] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; }, milliseconds);
        GetExitCodeProcess(info.hProcess, &code);
        return code;
    }
    void Close() {
        if (info.hProcess) {
            if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 9);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
        info = {};
    }
};

HWND MessengerWindow() { return FindWindowA(links::kMessengerClass, links::kMessengerCaption); }

// The text of a control of the messenger's window, asked across the process.
std::string TextOf(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &length)) return {};
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 10000, &got);
    text.resize(got);
    return text;
}

// The visible messenger window, as the agent's "show" brings it.
HWND ShowVisibleWindow() {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(MessengerWindow(), links::WM_LINKCOMMAND, links::CmdShowMessenger, 0, SMTO_NORMAL, 5000,
                        &result);
    HWND window = nullptr;
    WaitFor([&] { return (window = FindWindowA("TFernwhitWindow", nullptr)) != nullptr && IsWindowVisible(window); });
    return window;
}

// ---- the keyboard and the mouse, as the user would use them -------------------------------

void SendInputs(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(150);
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A key, with Ctrl held when asked.
void Press(WORD key, bool ctrl = false) {
    std::vector<INPUT> inputs;
    if (ctrl) inputs.push_back(Key(VK_CONTROL, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    if (ctrl) inputs.push_back(Key(VK_CONTROL, true));
    SendInputs(inputs);
}

void Type(const std::string& text) {
    std::vector<INPUT> inputs;
    for (char c : text) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    SendInputs(inputs);
}

// A left click in the middle of a window.
void Click(HWND target) { real_input::ClickCentre(target); }

// A visible top-level window of the process, of the class given.
HWND FindProcessWindow(DWORD process, const char* cls) { return ::testing_support::VisibleWindowOf(process, cls); }

int CountProcessWindows(DWORD process, const char* cls) {
    return static_cast<int>(::testing_support::VisibleWindowsOf(process, cls).size());
}

links::UsersOnlineBlock ReadUsersOnline() {
    links::UsersOnlineBlock block{};
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, links::kUsersOnlineBlockName);
    if (!mapping) return block;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof block)) {
        std::memcpy(&block, view, sizeof block);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return block;
}

template <class Block>
void SendAgentRequest(const char* name, const Block& content, WPARAM size) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Block), name);
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    std::memcpy(view, &content, sizeof content);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(MessengerWindow(), links::WM_LINKREQUEST, size, 0, SMTO_NORMAL, 5000, &result);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

// Keeps the messenger to loopback, on a free port whose next one is the peer's; its port.
uint16_t UseLoopbackPorts() {
    const uint16_t port = ::testing_support::FreePortPair(kMessengerIp, kPeerIp);
    SetEnvironmentVariableA("FERNWHIT_LOOPBACK", (std::string(kMessengerIp) + ";" + std::to_string(port + 1)).c_str());
    ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
    options.WriteInteger(rec::reg::kTcpIpValue, port);
    return port;
}

messenger::MessengerSettingsRecord AnnsSettings() {
    messenger::MessengerSettingsRecord settings = messenger::FirstRunSettings();
    messenger::SetFieldText(settings.UserName, "Ann");
    return settings;
}

void StoreSettings(const messenger::MessengerSettingsRecord& settings) {
    ctl::RegKey key(HKEY_CURRENT_USER, messenger::kOptionsKey, true);
    const messenger::SettingsImage image = messenger::StoredImage(settings);
    key.WriteBinary(messenger::kSettingsValue, image.data(), static_cast<int32_t>(image.size()));
}

class MessengerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        port_ = UseLoopbackPorts();
        StoreSettings(AnnsSettings());
        agent_ = CreateAgentWindow();
        peer_ = new Peer(static_cast<uint16_t>(port_ + 1), port_);
        messenger_.Start();
        WaitFor([] { return MessengerWindow() != nullptr; });
    }
    static void TearDownTestSuite() {
        if (HWND w = MessengerWindow()) SendMessageA(w, WM_DESTROY, 0, 0);
        messenger_.WaitExit(5000);
        messenger_.Close();
        delete peer_;
        DestroyWindow(agent_);
        WSACleanup();
    }
    void SetUp() override {
        ASSERT_TRUE(peer_->bound());
        ASSERT_NE(MessengerWindow(), nullptr);
    }
    static uint16_t port_;
    static HWND agent_;
    static Peer* peer_;
    static Process messenger_;
};
uint16_t MessengerTest::port_ = 0;
HWND MessengerTest::agent_ = nullptr;
Peer* MessengerTest::peer_ = nullptr;
Process MessengerTest::messenger_;

TEST_F(MessengerTest, AnnouncesItselfAndListsAnAnsweringPeer) {
    const auto presence = peer_->Expect(wire::kPacketPresence);
    ASSERT_TRUE(presence);
    EXPECT_EQ(presence->senderName, "Ann");
    EXPECT_EQ(presence->senderAddress, kMessengerAddress);
    agentLog.commands.clear();
    peer_->Send(wire::kPacketPresenceAnswer);
    ASSERT_TRUE(WaitFor([] { return ReadUsersOnline().count == 2; }));
    const links::UsersOnlineBlock block = ReadUsersOnline();
    EXPECT_EQ(links::ReadUsersOnline(block), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(WaitFor([] {
        for (auto& c : agentLog.commands)
            if (c.first == links::CmdUsersChanged) return true;
        return false;
    }));
    // The peer's own announcement is answered at its source.
    peer_->Drain();
    peer_->Send(wire::kPacketPresence);
    const auto answer = peer_->Expect(wire::kPacketPresenceAnswer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->senderName, "Ann");
}

TEST_F(MessengerTest, AnswersChecksConfirmsMessagesAndDropsOversizedDatagrams) {
    peer_->Drain();
    peer_->SendRaw(std::vector<uint8_t>(10001, 0x41));
    peer_->SendRaw(std::vector<uint8_t>(40, 0));
    peer_->Send(wire::kPacketCheck, " ");
    EXPECT_TRUE(peer_->Expect(wire::kPacketCheckAnswer));
    peer_->Send(wire::kPacketText, "hello Ann", "Ann", 4242, true);
    const auto delivered = peer_->Expect(wire::kPacketDelivered);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->messageId, 4242);
    // The same message again is not confirmed twice.
    peer_->Send(wire::kPacketText, "hello Ann", "Ann", 4242, true);
    EXPECT_FALSE(peer_->Expect(wire::kPacketDelivered, 500));
}

// Busy notices claiming to come from the messenger itself are not shown (and so bring
// nothing forward); the same notices from the peer are. (Sources this computer cannot send
// from on loopback, its own and reserved ones, are the core's tests.)
TEST_F(MessengerTest, BusyNoticesClaimingItsOwnAddressAreNotShown) {
    HWND window = ShowVisibleWindow();
    ASSERT_NE(window, nullptr);
    const auto notice = [](uint8_t type, uint32_t claimed, const std::string& text) {
        return fernwhit::testing_support::PeerPacket(type, "Mallory", claimed, text, "Ann");
    };
    peer_->SendRaw(notice(wire::kPacketBusy, kMessengerAddress, "busy claiming the own address"));
    peer_->SendRaw(notice(wire::kPacketBusyText, kMessengerAddress, "busy text claiming the own address"));
    peer_->SendRaw(notice(wire::kPacketBusy, kPeerAddress, "busy from the peer"));
    HWND inbox = GetDlgItem(window, ids::kIdInbox);
    ASSERT_TRUE(WaitFor([&] { return TextOf(inbox).find("busy from the peer") != std::string::npos; }));
    const std::string shown = TextOf(inbox);
    EXPECT_EQ(shown.find("own address"), std::string::npos) << shown;
}

TEST_F(MessengerTest, AgentRequestsGoOutAsOneDatagramEach) {
    peer_->Drain();
    links::PhraseBlock phrase{};
    ASSERT_TRUE(links::FillPhraseBlock(phrase, std::string(kPeerIp) + "\tCoffee?"));
    SendAgentRequest(links::kPhraseBlockName, phrase, links::kPhraseBlockSize);
    const auto text = peer_->Expect(wire::kPacketText);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, phrase.phrase);
    EXPECT_EQ(text->senderName, "Ann");

    links::MessageBlock message{};
    links::FillMessageBlock(message, {"line one", "line two"}, "bob");  // by name, from the table
    SendAgentRequest(links::kMessageBlockName, message, links::kMessageBlockSize);
    const auto agentMessage = peer_->Expect(wire::kPacketAgentMessage);
    ASSERT_TRUE(agentMessage);
    EXPECT_EQ(agentMessage->text, "line one\rline two\r");

    // A block size the messenger does not know, and a phrase not marked ready.
    SendAgentRequest(links::kMessageBlockName, message, links::kMessageBlockSize - 1);
    phrase.valid = 0;
    SendAgentRequest(links::kPhraseBlockName, phrase, links::kPhraseBlockSize);
    EXPECT_FALSE(peer_->Expect(wire::kPacketText, 300));
    EXPECT_FALSE(peer_->Expect(wire::kPacketAgentMessage, 300));
}

TEST_F(MessengerTest, IncomingAgentMessagesReachTheAgent) {
    agentLog.deliveries.clear();
    peer_->Send(wire::kPacketAgentMessage, "Backup done\rAll fine\r", "Ann", 77);
    ASSERT_TRUE(WaitFor([] { return !agentLog.deliveries.empty(); }));
    EXPECT_EQ(agentLog.deliveries[0].lines, (std::vector<std::string>{"Backup done", "All fine"}));
    EXPECT_EQ(agentLog.deliveries[0].addressee, "Ann");
    EXPECT_EQ(agentLog.deliveries[0].sender, "Bob");
}

// One block name serves both directions. While the agent holds "© QV_MESSAGE" for its
// own request, a message for the agent waits: the agent's block is never written, the
// agent's request (sent meanwhile) goes out with the agent's text, and the message for
// the agent follows once the agent's block is gone.
TEST_F(MessengerTest, AMessageForTheAgentWaitsWhileTheAgentsBlockOfTheSameNameIsOpen) {
    peer_->Drain();
    agentLog.deliveries.clear();
    links::MessageBlock request{};
    links::FillMessageBlock(request, {"From the agent"}, kPeerIp);
    {
        links::OwnBlock held(links::kMessageBlockName, links::kMessageBlockSize, 0, links::WhileWaiting::Sleep);
        ASSERT_NE(held.view(), nullptr);
        std::memcpy(held.view(), &request, sizeof request);

        peer_->Send(wire::kPacketAgentMessage, "For the agent\r", "Ann", 78);
        EXPECT_FALSE(WaitFor([] { return !agentLog.deliveries.empty(); }, 1000));
        EXPECT_EQ(0, std::memcmp(held.view(), &request, sizeof request)) << "the agent's block was written";

        // The agent's request, while the messenger waits for the name.
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutA(MessengerWindow(), links::WM_LINKREQUEST, links::kMessageBlockSize, 0,
                                        SMTO_NORMAL, 5000, &result));
        const auto sent = peer_->Expect(wire::kPacketAgentMessage);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->text, "From the agent\r");
    }
    ASSERT_TRUE(WaitFor([] { return !agentLog.deliveries.empty(); }));
    EXPECT_EQ(agentLog.deliveries[0].lines, (std::vector<std::string>{"For the agent"}));
    EXPECT_EQ(agentLog.deliveries.size(), 1u);
}

TEST_F(MessengerTest, ASecondMessengerShowsTheFirstOnesWindowAndEnds) {
    // Closing the window hides it; the program runs on.
    if (HWND shown = FindWindowA("TFernwhitWindow", nullptr)) SendMessageA(shown, WM_CLOSE, 0, 0);
    EXPECT_EQ(FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitWindow"), nullptr);
    Process second;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.WaitExit(10000), 0u);
    second.Close();
    EXPECT_TRUE(WaitFor([] { return FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitWindow") != nullptr; }));
    EXPECT_EQ(WaitForSingleObject(messenger_.info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// Keys typed by the user through the program's own message loop: Ctrl+Enter breaks the
// line, Enter sends, and Enter in a small window answers that window only.
TEST_F(MessengerTest, KeysActOnTheWindowTheyAreTypedIn) {
    HWND window = ShowVisibleWindow();
    ASSERT_NE(window, nullptr);
    HWND outbox = GetDlgItem(window, ids::kIdOutbox);
    HWND address = GetDlgItem(window, ids::kIdAddressBox);
    SendMessageA(address, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kPeerIp));
    SetForegroundWindow(window);
    Click(outbox);
    peer_->Drain();
    Type("a");
    Press(VK_RETURN, true);
    Type("b");
    Press(VK_RETURN);
    const auto typed = peer_->Expect(wire::kPacketText);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, "a\r\nb");

    // Main > New line breaks the line too.
    SendMessageA(outbox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("c"));
    SendMessageA(outbox, EM_SETSEL, 1, 1);
    SendMessageA(window, WM_COMMAND, ids::kCmdNewLine, 0);
    char text[16] = {};
    SendMessageA(outbox, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "c\r\n");

    // The busy-answer box: Enter is its OK. The outbox holds text that must not go out.
    SendMessageA(outbox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("not for sending"));
    PostMessageA(window, WM_COMMAND, ids::kCmdBusyAnswer, 0);
    HWND input = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (input = FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitInput")) != nullptr; }));
    SetForegroundWindow(input);
    Click(GetDlgItem(input, ids::kIdInputEdit));
    Type("In a meeting");
    Press(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(input); }));
    EXPECT_FALSE(peer_->Expect(wire::kPacketText, 700));
    EXPECT_TRUE(IsWindowEnabled(window));

    // The find window: Enter searches (the inbox has no hit, so the "finished" box
    // comes up, and Enter closes it), Esc closes the find window; nothing is sent.
    const DWORD messenger = messenger_.info.dwProcessId;
    SetForegroundWindow(window);
    PostMessageA(window, WM_COMMAND, ids::kCmdFind, 0);
    HWND find = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (find = FindProcessWindow(messenger, "#32770")) != nullptr; }));
    SetForegroundWindow(find);
    Type("no such words");
    Press(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return CountProcessWindows(messenger, "#32770") == 2; }));
    EXPECT_FALSE(peer_->Expect(wire::kPacketText, 500));
    Press(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return CountProcessWindows(messenger, "#32770") == 1; }));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(find); }));
    EXPECT_FALSE(peer_->Expect(wire::kPacketText, 300));
}

TEST_F(MessengerTest, DataFolderIsCreatedWithEveryLevel) {
    ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
    const std::string appData = shell.ReadString("AppData");
    ASSERT_FALSE(appData.empty());
    const DWORD a = GetFileAttributesA((appData + "\\Corvel Corp\\Fernwhit").c_str());
    EXPECT_NE(a, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Readers in other processes never see a half-written list while users pour in.
TEST_F(MessengerTest, TheUsersListIsNeverSeenHalfWritten) {
    for (int i = 0; i < 200; ++i) {
        peer_->Send(wire::kPacketPresenceAnswer, {}, {}, i, false, false, "u" + std::to_string(i));
        for (int read = 0; read < 5; ++read) {
            const links::UsersOnlineBlock block = ReadUsersOnline();
            const std::vector<std::string> names = links::ReadUsersOnline(block);
            ASSERT_LE(static_cast<int32_t>(names.size()), block.count);
            for (const std::string& name : names) {
                const bool known = name == "Ann" || name == "Bob" ||
                                   (name.size() >= 2 && name[0] == 'u' &&
                                    name.find_first_not_of("0123456789", 1) == std::string::npos);
                ASSERT_TRUE(known) << "torn name '" << name << "'";
            }
        }
        Pump();
    }
    EXPECT_TRUE(WaitFor([] { return ReadUsersOnline().count == 202; }));
}

// A peer without a name is listed but never offered in the address box, however often
// it answers; a named newcomer is offered once.
TEST_F(MessengerTest, NamelessPeersAddNoAddressBoxEntries) {
    HWND window = ShowVisibleWindow();
    ASSERT_NE(window, nullptr);
    HWND address = GetDlgItem(window, ids::kIdAddressBox);
    const auto entries = [address] { return SendMessageA(address, CB_GETCOUNT, 0, 0); };
    const LRESULT before = entries();
    for (int i = 0; i < 10; ++i) {
        peer_->Send(wire::kPacketPresenceAnswer, {}, {}, i, false, false, "");
        Sleep(300);  // a pass of the users views runs at most every quarter second
        Pump();
    }
    EXPECT_EQ(entries(), before);
    peer_->Send(wire::kPacketPresenceAnswer, {}, {}, 1, false, false, "Cy");
    EXPECT_TRUE(WaitFor([&] { return entries() == before + 1; }));
    Sleep(600);
    EXPECT_EQ(entries(), before + 1);
}

// The window's users views are redrawn for what changed, a few times a second at most:
// answers that change nothing cost no pass, and a crowd arriving at once a few passes.
TEST_F(MessengerTest, UsersViewsArePassedOnlyForChangesAndAFewTimesASecond) {
    ASSERT_NE(ShowVisibleWindow(), nullptr);
    ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
    const std::string log = shell.ReadString("AppData") + "\\Corvel Corp\\Fernwhit\\log.txt";
    const auto passes = [&log] {
        std::string text;
        HANDLE file = CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 0;
        char buffer[65536];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
        CloseHandle(file);
        int n = 0;
        for (std::size_t at = text.find("Begin usersmenu"); at != std::string::npos;
             at = text.find("Begin usersmenu", at + 1))
            ++n;
        return n;
    };
    Sleep(600);
    int before = passes();
    for (int i = 0; i < 30; ++i) {
        peer_->Send(wire::kPacketPresenceAnswer);  // Bob, as he is
        Sleep(20);
    }
    Sleep(600);
    EXPECT_EQ(passes(), before);

    before = passes();
    const int32_t listed = ReadUsersOnline().count;
    const DWORD start = GetTickCount();
    for (int i = 0; i < 300; ++i) {
        peer_->Send(wire::kPacketPresenceAnswer, {}, {}, i, false, false, "c" + std::to_string(i));
        if (i % 10 == 9) Sleep(10);
    }
    ASSERT_TRUE(WaitFor([listed] { return ReadUsersOnline().count >= listed + 300; }))
        << ReadUsersOnline().count << " listed, " << listed << " before";
    Sleep(600);
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(passes(), before + 1);
    EXPECT_LE(passes() - before, static_cast<int>(took / 250) + 2) << took << " ms";
}

// A crowd arriving at once ends up whole in the users tree, which can then be scrolled
// to every name; while the tree is switched off, newcomers go into it without showing it.
TEST_F(MessengerTest, ACrowdFillsTheUsersTreeShownOrSwitchedOff) {
    HWND window = ShowVisibleWindow();
    ASSERT_NE(window, nullptr);
    HWND tree = GetDlgItem(window, ids::kIdUsersTree);
    ASSERT_NE(tree, nullptr);
    const auto items = [tree] { return static_cast<int>(SendMessageA(tree, TVM_GETCOUNT, 0, 0)); };
    const auto style = [tree] { return static_cast<DWORD>(GetWindowLongA(tree, GWL_STYLE)); };
    const auto arrive = [](const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            peer_->Send(wire::kPacketPresenceAnswer, {}, {}, i, false, false, prefix + std::to_string(i));
            if (i % 10 == 9) Sleep(10);
        }
    };
    ASSERT_NE(style() & WS_VISIBLE, 0u);
    const int before = items();
    arrive("t", 300);
    ASSERT_TRUE(WaitFor([&] { return items() == before + 300; }, 10000)) << items() << " items, " << before << " before";
    EXPECT_NE(style() & WS_VISIBLE, 0u);
    EXPECT_NE(style() & WS_VSCROLL, 0u);

    PostMessageA(window, WM_COMMAND, ids::kCmdShowUsersTree, 0);  // View > Show users tree
    ASSERT_TRUE(WaitFor([&] { return (style() & WS_VISIBLE) == 0; }));
    arrive("h", 100);
    EXPECT_TRUE(WaitFor([&] { return items() == before + 400; }, 10000)) << items() << " items";
    Sleep(600);  // passes still owed have run
    EXPECT_EQ(style() & WS_VISIBLE, 0u);

    PostMessageA(window, WM_COMMAND, ids::kCmdShowUsersTree, 0);
    EXPECT_TRUE(WaitFor([&] { return (style() & WS_VISIBLE) != 0; }));
}

// The control that has the keyboard focus in the messenger's window, by its id (the
// address box for the edit field inside it).
int FocusedControl(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr) return 0;
    HWND focus = info.hwndFocus;
    if (GetParent(focus) != window) focus = GetParent(focus);
    return GetDlgCtrlID(focus);
}

// Tab walks the window's controls in their order, the inbox view among them, and comes
// back to the outbox.
TEST_F(MessengerTest, TabWalksTheControlsThroughTheInboxViewAndBack) {
    HWND window = ShowVisibleWindow();
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    Click(GetDlgItem(window, ids::kIdOutbox));
    ASSERT_TRUE(WaitFor([window] { return FocusedControl(window) == ids::kIdOutbox; }));
    for (int next : {ids::kIdSendButton, ids::kIdClearButton, ids::kIdUsersTree, ids::kIdInbox, ids::kIdAddressBox,
                     ids::kIdOutbox}) {
        Press(VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return FocusedControl(window) == next; }, 2000))
            << "expected " << next << ", the focus is on " << FocusedControl(window);
    }
}

// A newcomer in the users views leaves an address the user is typing as it is, the caret
// where it was: only a listed user's name is put back into the box.
TEST_F(MessengerTest, ANewcomerLeavesATypedAddressAlone) {
    HWND window = ShowVisibleWindow();
    ASSERT_NE(window, nullptr);
    HWND box = GetDlgItem(window, ids::kIdAddressBox);
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SetForegroundWindow(window);
    Click(box);
    Type("10.0.0.7");
    Press(VK_LEFT);
    Press(VK_LEFT);
    // The keys are taken in their turn, after the messages sent meanwhile.
    const LRESULT caret = MAKELONG(6, 6);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(box, CB_GETEDITSEL, 0, 0) == caret; }))
        << SendMessageA(box, CB_GETEDITSEL, 0, 0);
    const LRESULT entries = SendMessageA(box, CB_GETCOUNT, 0, 0);
    peer_->Send(wire::kPacketPresenceAnswer, {}, {}, 1, false, false, "Dee");
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(box, CB_GETCOUNT, 0, 0) == entries + 1; }));
    Sleep(300);
    Pump();
    char text[32] = {};
    SendMessageA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "10.0.0.7");
    EXPECT_EQ(SendMessageA(box, CB_GETEDITSEL, 0, 0), caret);
}

// The agent's "options changed" makes the messenger read them again.
TEST_F(MessengerTest, ChangedOptionsAreReadAgainOnTheAgentsWord) {
    peer_->Drain();
    messenger::MessengerSettingsRecord settings = AnnsSettings();
    settings.RefuseAllCalls = 1;
    StoreSettings(settings);
    peer_->Send(wire::kPacketCheck, " ");
    ASSERT_TRUE(peer_->Expect(wire::kPacketCheckAnswer));
    DWORD_PTR result = 0;
    SendMessageTimeoutA(MessengerWindow(), links::WM_LINKCOMMAND, links::CmdOptionsToMessenger, 0, SMTO_NORMAL, 5000,
                        &result);
    peer_->Send(wire::kPacketCheck, " ");
    EXPECT_FALSE(peer_->Expect(wire::kPacketCheckAnswer, 700));
}

// Last: the agent's WM_DESTROY ends the messenger; a second one finds nothing left.
TEST_F(MessengerTest, TheAgentsDestroyEndsTheMessenger) {
    HWND w = MessengerWindow();
    DWORD_PTR result = 0;
    SendMessageTimeoutA(w, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    SendMessageTimeoutA(w, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    EXPECT_EQ(messenger_.WaitExit(10000), 0u);
    // The options were saved whole.
    ctl::RegKey key(HKEY_CURRENT_USER, messenger::kOptionsKey, false);
    messenger::SettingsImage image{};
    EXPECT_TRUE(key.ReadBinaryExact(messenger::kSettingsValue, image.data(), static_cast<int32_t>(image.size())));
}

// ---- the outbox file at start and exit -----------------------------------------------------

// A messenger of its own per test, started with "Save outbox" on over an outbox file the
// test wrote, and ended as the agent ends it.
class OutboxFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        port_ = UseLoopbackPorts();
        settings_ = AnnsSettings();
        settings_.AutoSaveOutbox = 1;
        settings_.MessageSound = 0;
        StoreSettings(settings_);
        ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
        folder_ = shell.ReadString("AppData") + "\\Corvel Corp\\Fernwhit\\";
        CreateDirectoryA((shell.ReadString("AppData") + "\\Corvel Corp").c_str(), nullptr);
        CreateDirectoryA(folder_.c_str(), nullptr);
        outbox_ = folder_ + "outbox.txt";
    }
    void TearDown() override {
        messenger_.Close();
        SetFileAttributesA(outbox_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(outbox_.c_str());
        WSACleanup();
    }

    // Starts the messenger; the milliseconds until its window shows and answers, or
    // none when it did not within the time given.
    std::optional<DWORD> StartAndTimeTheWindow(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        if (!messenger_.Start()) return std::nullopt;
        HWND window = nullptr;
        if (!WaitFor([&] { return (window = FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitWindow")) != nullptr; },
                     milliseconds))
            return std::nullopt;
        DWORD_PTR result = 0;
        const DWORD left = milliseconds - std::min(milliseconds, GetTickCount() - start);
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, std::max<DWORD>(left, 1), &result))
            return std::nullopt;
        return GetTickCount() - start;
    }
    // The clean exit, as the agent asks for it.
    bool Exit() {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(MessengerWindow(), WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
        return messenger_.WaitExit(10000) == 0;
    }
    HWND Outbox() {
        HWND window = FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitWindow");
        return window != nullptr ? GetDlgItem(window, ids::kIdOutbox) : nullptr;
    }
    // Asked of the control itself: for another process's window the system gives its
    // caption's length instead.
    LRESULT OutboxLength() { return SendMessageA(Outbox(), WM_GETTEXTLENGTH, 0, 0); }

    uint16_t port_ = 0;
    messenger::MessengerSettingsRecord settings_{};
    std::string folder_;  // the data folder, with its backslash
    std::string outbox_;
    Process messenger_;
};

std::string LinesOf(std::size_t length) {
    std::string text;
    for (int line = 0; text.size() < length; ++line) text += "outbox line " + std::to_string(line) + "\r\n";
    text.resize(length);
    return text;
}

void WriteAt(const std::string& path, int64_t offset, const std::string& bytes, DWORD disposition) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    DWORD written = 0;
    EXPECT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN));
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
}

// `length` bytes at `offset`, and the file's size.
std::pair<std::string, int64_t> ReadAt(const std::string& path, int64_t offset, std::size_t length) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {{}, -1};
    LARGE_INTEGER size{}, at{};
    GetFileSizeEx(file, &size);
    at.QuadPart = offset;
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    std::string bytes(length, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(length), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return {bytes, size.QuadPart};
}

// An outbox file longer than the outbox, in lines or sparse (text at both ends, nothing
// between), is loaded in part and stays whole after a clean exit that changed nothing.
TEST_F(OutboxFileTest, AFileLongerThanTheOutboxSurvivesAnExitWhole) {
    const std::string lines = LinesOf(300001);
    WriteAt(outbox_, 0, lines, CREATE_ALWAYS);
    ASSERT_TRUE(StartAndTimeTheWindow(20000));
    EXPECT_EQ(OutboxLength(), 300000);
    ASSERT_TRUE(Exit());
    const auto [after, size] = ReadAt(outbox_, 0, 400000);
    EXPECT_EQ(size, 300001);
    EXPECT_TRUE(after == lines) << after.size() << " bytes";

    const std::string head = "head of a sparse outbox file", tail = "tail of it";
    const int64_t length = 600LL << 20;
    WriteAt(outbox_, 0, head, CREATE_ALWAYS);
    WriteAt(outbox_, length - static_cast<int64_t>(tail.size()), tail, OPEN_EXISTING);
    ASSERT_TRUE(StartAndTimeTheWindow(20000));
    EXPECT_EQ(OutboxLength(), static_cast<int>(head.size()));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(ReadAt(outbox_, 0, head.size()), std::make_pair(head, length));
    EXPECT_EQ(ReadAt(outbox_, length - static_cast<int64_t>(tail.size()), tail.size()).first, tail);
}

// Changed by the user, the outbox is written back, and the file says it holds only the
// part that was loaded.
TEST_F(OutboxFileTest, AChangedOutboxOfAFileLoadedInPartIsWrittenAndSaysSo) {
    WriteAt(outbox_, 0, LinesOf(300001), CREATE_ALWAYS);
    ASSERT_TRUE(StartAndTimeTheWindow(20000));
    HWND window = FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitWindow");
    SetForegroundWindow(window);
    Click(Outbox());
    Press(VK_HOME, true);
    Press(VK_DELETE);
    ASSERT_TRUE(WaitFor([&] { return OutboxLength() == 299999; }));
    ASSERT_TRUE(Exit());
    const std::string written = ReadAt(outbox_, 0, 400000).first;
    ASSERT_GT(written.size(), 299999u);
    EXPECT_EQ(written.compare(0, 100, LinesOf(300001), 1, 100), 0);
    EXPECT_NE(written.find("first part of this file", 299999), std::string::npos) << written.substr(299999);
}

// The longest outbox as one unbroken line is loaded at start, and the window answers,
// within seconds.
TEST_F(OutboxFileTest, OneLineOfThreeHundredThousandCharactersLoadsWithinSeconds) {
    const std::string line(300000, 'x');
    WriteAt(outbox_, 0, line, CREATE_ALWAYS);
    const std::optional<DWORD> took = StartAndTimeTheWindow(8000);
    ASSERT_TRUE(took) << "the window did not answer within 8 s";
    EXPECT_EQ(OutboxLength(), 300000);
    ASSERT_TRUE(Exit());
    EXPECT_TRUE(ReadAt(outbox_, 0, 400000).first == line);
}


// ---- bounded time and memory for any text, saved files, the outbox's lines ---------------

// The messenger's Unix process, its anonymous memory sampled from a thread of its own.
class MemoryPeak {
public:
    MemoryPeak() {
        const std::string program = ProgramFolder() + "fernwhit.exe";
        for (int i = 0; i < 500 && pid_.empty(); ++i) {
            pid_ = ::testing_support::UnixProcessWith(program);
            if (pid_.empty()) Sleep(10);
        }
        thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
    }
    ~MemoryPeak() { Stop(); }
    MemoryPeak(const MemoryPeak&) = delete;
    MemoryPeak& operator=(const MemoryPeak&) = delete;
    bool Found() const { return !pid_.empty(); }
    double Stop() {
        stop_ = true;
        if (thread_ != nullptr) {
            WaitForSingleObject(thread_, 5000);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        return peak_;
    }

private:
    static DWORD WINAPI Watch(void* self) {
        auto* watch = static_cast<MemoryPeak*>(self);
        while (!watch->stop_) {
            const double now = ::testing_support::AnonymousMegabytes(watch->pid_);
            if (now > watch->peak_) watch->peak_ = now;
            Sleep(5);
        }
        return 0;
    }
    std::string pid_;
    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<double> peak_{0};
};

// Any text, as the user's own messenger keeps it: its window, its saved inbox, its
// history files and its log, in the test's prefix.
class SavedInboxTest : public OutboxFileTest {
protected:
    static constexpr double kMemoryBound = 128;  // megabytes, at any moment

    void SetUp() override {
        OutboxFileTest::SetUp();
        RemoveSavedFiles();
        peer_ = std::make_unique<Peer>(static_cast<uint16_t>(port_ + 1), port_);
        ASSERT_TRUE(peer_->bound());
    }
    void TearDown() override {
        OutboxFileTest::TearDown();
        peer_.reset();
        RemoveSavedFiles();
    }
    void RemoveSavedFiles() {
        for (const char* name : {"inbox.rtf", "log.txt"}) DeleteFileA((folder_ + name).c_str());
        for (int n = 1; n <= 20; ++n) DeleteFileA((folder_ + "history" + std::to_string(n) + ".rtf").c_str());
    }
    HWND Window() { return FindProcessWindow(messenger_.info.dwProcessId, "TFernwhitWindow"); }
    std::string InboxText() { return TextOf(GetDlgItem(Window(), ids::kIdInbox)); }
    int HistoryFiles() {
        int n = 0;
        while (GetFileAttributesA((folder_ + "history" + std::to_string(n + 1) + ".rtf").c_str()) != INVALID_FILE_ATTRIBUTES)
            ++n;
        return n;
    }
    static std::string WithoutBreaks(std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
        return text;
    }
    // A message from the peer, taken in once a check sent after it is answered.
    bool Receive(const std::string& text, int32_t id, DWORD milliseconds = 20000) {
        peer_->Send(wire::kPacketText, text, "Ann", id);
        peer_->Send(wire::kPacketCheck, " ");
        return peer_->Expect(wire::kPacketCheckAnswer, milliseconds).has_value();
    }
    std::unique_ptr<Peer> peer_;
};

// Ann's messenger takes messages of every kind of text, one at a time, each within the
// bound; ended and started again on the inbox it saved, its window answers within seconds,
// its memory stays under the bound, and the messages are all shown again.
TEST_F(SavedInboxTest, EveryKindOfTextIsTakenInAndShownAgainAtTheNextStartInBoundedTimeAndMemory) {
    int32_t id = 100;
    for (const auto& kind : fernwhit::testing_support::TextKinds()) {
        SCOPED_TRACE(kind.name);
        RemoveSavedFiles();
        ASSERT_TRUE(StartAndTimeTheWindow(20000));
        std::string before;
        {
            MemoryPeak memory;
            ASSERT_TRUE(memory.Found());
            std::vector<DWORD> took;
            // Enough of them to fill most of a view: the next one would roll over.
            for (int i = 0; i < 8; ++i) {
                const DWORD start = GetTickCount();
                ASSERT_TRUE(Receive(kind.text, ++id)) << "message " << i << " not taken in within 20 s";
                took.push_back(GetTickCount() - start);
            }
            std::sort(took.begin(), took.end());
            EXPECT_LT(took[took.size() / 2], 150u) << "median milliseconds a message";
            EXPECT_LT(memory.Stop(), kMemoryBound);
            before = InboxText();
        }
        const int histories = HistoryFiles();
        ASSERT_TRUE(Exit());
        const std::optional<DWORD> started = StartAndTimeTheWindow(10000);
        MemoryPeak memory;
        ASSERT_TRUE(started) << "no answer within 10 s on its own saved inbox";
        EXPECT_LT(*started, 5000u);
        // The inbox as it was (its line breaks may come back as carriage returns and line
        // feeds), and no further history file.
        const std::string after = InboxText();
        EXPECT_TRUE(WithoutBreaks(after) == WithoutBreaks(before))
            << after.size() << " characters shown, " << before.size() << " before";
        EXPECT_EQ(HistoryFiles(), histories) << ::testing_support::FileText(folder_ + "log.txt").substr(0, 2000);
        EXPECT_LT(memory.Stop(), kMemoryBound);
        ASSERT_TRUE(Exit());
    }
}

// The rich text a view of long paragraphs saves, as earlier versions of the program left it.
std::string RichTextOfParagraphs(const std::vector<std::string>& paragraphs) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard\\f0\\fs20 ";
    for (const std::string& paragraph : paragraphs) rtf += "\\b Bob\\b0 \\par " + paragraph + "\\par\\par\n";
    return rtf + "}";
}

// A saved inbox of paragraphs too long for the view to show within the bound (as earlier
// versions saved them) never stops the start: the file goes whole to a history file, the
// log says so, and the window answers within seconds in bounded memory.
TEST_F(SavedInboxTest, ASavedInboxOfParagraphsTooLongToShowIsLeftWholeInAHistoryFile) {
    const std::string prose = fernwhit::testing_support::ProseText();
    const std::string words = fernwhit::testing_support::WordsText(1000);
    const std::vector<std::vector<std::string>> files = {
        std::vector<std::string>(10, prose),
        std::vector<std::string>(6, words),
        std::vector<std::string>(40, prose.substr(0, 1500)),
    };
    for (const auto& paragraphs : files) {
        SCOPED_TRACE(std::to_string(paragraphs.size()) + " paragraphs of " + std::to_string(paragraphs[0].size()));
        RemoveSavedFiles();
        const std::string saved = RichTextOfParagraphs(paragraphs);
        WriteAt(folder_ + "inbox.rtf", 0, saved, CREATE_ALWAYS);
        const std::optional<DWORD> started = StartAndTimeTheWindow(10000);
        MemoryPeak memory;
        ASSERT_TRUE(started) << "no answer within 10 s";
        EXPECT_LT(*started, 5000u);
        EXPECT_EQ(ReadAt(folder_ + "history1.rtf", 0, saved.size() + 1).first, saved);
        EXPECT_NE(::testing_support::FileText(folder_ + "log.txt").find("history1.rtf"), std::string::npos);
        EXPECT_NE(InboxText().find("history file"), std::string::npos);
        EXPECT_LT(memory.Stop(), kMemoryBound);
        ASSERT_TRUE(Exit());
    }
}

// A line of 300,000 characters pasted into the outbox, by every way there is to paste, or
// a character typed at the end of a line as long as the outbox wraps: the window keeps
// answering, and the outbox holds it all, scrolling sideways.
TEST_F(SavedInboxTest, APastedOrTypedLongLineKeepsTheWindowAnswering) {
    struct Way {
        const char* what;
        std::function<void(HWND window)> paste;
    };
    const Way ways[] = {
        {"Ctrl+V", [](HWND) { Press('V', true); }},
        {"Shift+Insert", [](HWND) { real_input::Press({VK_SHIFT, VK_INSERT}); }},
        {"Edit > Paste", [](HWND window) { PostMessageA(window, WM_COMMAND, ids::kCmdPaste, 0); }},
    };
    const auto putOnClipboard = [](const std::string& text) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
    };
    const auto answers = [this](DWORD milliseconds) {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(Window(), WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &result) != 0;
    };
    const auto sideways = [this] { return (GetWindowLongA(Outbox(), GWL_STYLE) & ES_AUTOHSCROLL) != 0; };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        putOnClipboard(std::string(300000, 'x'));
        ASSERT_TRUE(StartAndTimeTheWindow(20000));
        SetForegroundWindow(Window());
        Click(Outbox());
        const DWORD start = GetTickCount();
        way.paste(Window());
        ASSERT_TRUE(WaitFor([&] { return OutboxLength() == 300000; }, 10000)) << OutboxLength();
        EXPECT_TRUE(answers(2000));
        EXPECT_LT(GetTickCount() - start, 5000u);
        EXPECT_TRUE(sideways());
        messenger_.Close();
    }
    // Typed: a line as long as a wrapping outbox takes, then one character more.
    putOnClipboard(std::string(2000, 'y'));
    ASSERT_TRUE(StartAndTimeTheWindow(20000));
    SetForegroundWindow(Window());
    Click(Outbox());
    Press('V', true);
    ASSERT_TRUE(WaitFor([&] { return OutboxLength() == 2000; }));
    EXPECT_FALSE(sideways());
    Press(VK_END, true);
    Type("z");
    ASSERT_TRUE(WaitFor([&] { return OutboxLength() == 2001; }));
    EXPECT_TRUE(sideways());
    char last[4] = {};
    std::vector<char> text(2002);
    SendMessageA(Outbox(), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    std::memcpy(last, text.data() + 1998, 3);
    EXPECT_STREQ(last, "yyz");
    EXPECT_TRUE(answers(2000));
}

// A saved outbox marked read-only stays as it is, mark and all, though the outbox changed.
TEST_F(SavedInboxTest, AReadOnlyOutboxFileIsNeverReplaced) {
    const std::string kept = "kept as it is\r\n";
    WriteAt(outbox_, 0, kept, CREATE_ALWAYS);
    ASSERT_TRUE(SetFileAttributesA(outbox_.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(StartAndTimeTheWindow(20000));
    SetForegroundWindow(Window());
    Click(Outbox());
    Press(VK_END, true);
    Type("changed");
    ASSERT_TRUE(WaitFor([&] { return OutboxLength() == static_cast<LRESULT>(kept.size() + 7); }));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(ReadAt(outbox_, 0, 100).first, kept);
    const DWORD attributes = GetFileAttributesA(outbox_.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
}

// Starts a Unix command (Wine runs one as it runs a Windows program, but does not wait for
// it: what it did is read from the system instead).
bool StartUnix(std::string command) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

bool Mounted(const std::string& unixPath) {
    return ::testing_support::FileText("Z:\\proc\\mounts").find(" " + unixPath + " ") != std::string::npos;
}

// The history folder on a disk that is full (a small file system of the test's own, filled
// up): the roll-over cannot write its history file, and no message is lost without a word.
// The messages stay in the view, which says so, and they are saved with it at exit.
TEST_F(SavedInboxTest, AFullDiskAtRollOverLosesNoMessageAndSaysSo) {
    char unique[64];
    std::snprintf(unique, sizeof unique, "/tmp/fernwhit-full-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    const std::string disk = unique;
    std::string windowsDisk = "Z:" + disk;
    for (char& c : windowsDisk)
        if (c == '/') c = '\\';
    ASSERT_TRUE(CreateDirectoryA(windowsDisk.c_str(), nullptr));
    StartUnix("Z:\\bin\\mount -t tmpfs -o size=64k tmpfs " + disk);
    if (!WaitFor([&] { return Mounted(disk); }, 5000)) {
        RemoveDirectoryA(windowsDisk.c_str());
        GTEST_SKIP() << "a small file system cannot be mounted here (not run as root)";
    }
    struct Unmount {
        std::string disk, windowsDisk;
        ~Unmount() {
            StartUnix("Z:\\bin\\umount " + disk);
            WaitFor([&] { return !Mounted(disk); }, 5000);
            RemoveDirectoryA(windowsDisk.c_str());
        }
    } unmount{disk, windowsDisk};
    // Filled to the last block.
    WriteAt(windowsDisk + "\\filler", 0, std::string(64 * 1024, 'f'), CREATE_ALWAYS);
    settings_.AutoSaveInbox = 1;
    messenger::SetFieldText(settings_.HistoryFolder, windowsDisk);
    StoreSettings(settings_);

    ASSERT_TRUE(StartAndTimeTheWindow(20000));
    const std::string text = fernwhit::testing_support::ProseText();
    std::vector<std::string> marks;
    // Past the view's limit twice over.
    for (int i = 0; i < 70; ++i) {
        marks.push_back("message number " + std::to_string(1000 + i));
        ASSERT_TRUE(Receive(marks.back() + " " + text.substr(0, 7000), 300 + i)) << i;
    }
    const std::string shown = InboxText();
    for (const std::string& mark : marks) EXPECT_NE(shown.find(mark), std::string::npos) << mark << " not shown";
    EXPECT_NE(shown.find("No history file could be written"), std::string::npos);
    EXPECT_NE(::testing_support::FileText(folder_ + "log.txt").find("History file not written"), std::string::npos);
    ASSERT_TRUE(Exit());
    const std::string saved = ::testing_support::FileText(folder_ + "inbox.rtf");
    for (const std::string& mark : marks) EXPECT_NE(saved.find(mark), std::string::npos) << mark << " not saved";
}

}  // namespace
