// Speaks to the real messenger on loopback as a crowd of simulated peers and prints what
// it costs: its processor share and the time it takes to answer a check with 50, 500 and
// 2,000 users, the checks it answers per second with its debug log small and at its cap,
// its memory after 100 and 10,000 received messages, what a message costs the window and
// its memory across inbox roll-overs, short ones beside ones of the longest text, and the
// longest text as one unbroken line: one at a time, as a flood (with the window's answer
// times meanwhile) and from a crowd of distinct senders; and the same for other kinds of
// text (prose without a line break, words of 30 and of 1,000 letters, line feeds, tabs,
// control characters), each with a start on the inbox it left. Not a test: run it by hand
// (scripts/bench-messenger), it prints its figures.
//
//   messenger_bench [fernwhit.exe [crowd|memory|inbox [messages]|oneline [messages [flood seconds]]
//                                 |kinds [kind|all [messages [flood seconds [senders]]]]]]
#include "control/control.hpp"
#include "core/users_table.h"
#include "links/links.h"
#include "messenger/messenger_constants.h"
#include "messenger/settings_record.h"
#include "protocol/wire.h"
#include "records/registry_names.h"
#include "testing/file_text.h"
#include "testing/process_memory.h"
#include "tests/core_test_support.h"

#include <windows.h>
#include <winsock.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace fernwhit;

constexpr char kMessengerIp[] = "127.0.0.2";
constexpr char kPeerIp[] = "127.0.0.3";
constexpr uint32_t kPeerAddress = 0x7F000003;
constexpr DWORD kRefreshMilliseconds = 8000;  // peers answer the presence broadcast this often
constexpr std::size_t kLogCap = 1000000;

SOCKET peer = INVALID_SOCKET;
sockaddr_in target{};
PROCESS_INFORMATION process{};
int32_t nextId = 1000;

double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void Send(uint8_t type, const std::string& name, const std::string& text = {}, bool confirm = false) {
    const std::vector<uint8_t> b = fernwhit::testing_support::PeerPacket(type, name, kPeerAddress, text, "Ann", nextId++, confirm);
    sendto(peer, reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()), 0,
           reinterpret_cast<const sockaddr*>(&target), sizeof target);
}

// Reads what arrived; true when a packet of the type came.
int Drain(uint8_t type, DWORD waitMilliseconds) {
    int seen = 0;
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(peer, &set);
        timeval wait{0, static_cast<long>(waitMilliseconds) * 1000};
        if (select(0, &set, nullptr, nullptr, &wait) <= 0) return seen;
        char buffer[10000];
        const int n = recv(peer, buffer, 9999, 0);
        if (n <= 0) continue;
        const wire::Reception r = wire::Receive(reinterpret_cast<const uint8_t*>(buffer), static_cast<std::size_t>(n));
        if (r.verdict == wire::Verdict::Packet && r.packet.type == type) {
            ++seen;
            waitMilliseconds = 0;
        }
    }
}

// Under Wine another process's times and memory are not reported; the messenger's own
// Linux process is read instead (found by its command line and its loopback setting).
std::string unixProcess;  // "Z:\\proc\\<pid>\\"
std::string unixPid;      // "<pid>"

// The youngest Linux process running this program file (its full path).
bool FindUnixProcess(const std::string& program) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    double youngest = -1;
    do {
        const std::string name = found.cFileName;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string folder = "Z:\\proc\\" + name + "\\";
        const std::string command = ::testing_support::FileText(folder + "cmdline");
        // Other messengers may run on this computer: only this program file counts.
        if (command.find(program) == std::string::npos) continue;
        const std::string stat = ::testing_support::FileText(folder + "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // The start time is the 22nd field, the 20th after the command.
        std::size_t at = close + 2;
        for (int field = 3; field < 22 && at != std::string::npos; ++field) {
            at = stat.find(' ', at);
            if (at != std::string::npos) ++at;
        }
        const double started = at == std::string::npos ? 0 : std::strtod(stat.c_str() + at, nullptr);
        if (started > youngest) {
            youngest = started;
            unixProcess = folder;
            unixPid = name;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return !unixProcess.empty();
}

double ProcessorSeconds() {
    const std::string stat = ::testing_support::FileText(unixProcess + "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Fields after the command: state is field 3, utime 14, stime 15.
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < stat.size()) {
        const std::size_t end = stat.find(' ', at);
        fields.push_back(stat.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (fields.size() < 13) return 0;
    return (std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr)) / 100.0;
}

double MemoryMegabytes() { return ::testing_support::AnonymousMegabytes(unixPid); }

// The users keep answering, spread evenly over the refresh period, for `seconds`. The
// round goes on where the last call left it: were it to start again at the first user on
// every call, the users past the first second's share would never answer, time out and
// join again, and the idle figure would measure their coming and going.
int nextAnswering = 0;
void KeepAlive(int users, double seconds) {
    const double end = Now() + seconds;
    const double gap = kRefreshMilliseconds / 1000.0 / std::max(users, 1);
    double due = Now();
    while (Now() < end) {
        while (Now() >= due && users > 0) {
            nextAnswering %= users;
            Send(wire::kPacketPresenceAnswer, "peer" + std::to_string(nextAnswering++));
            due += gap;
        }
        Drain(0, 5);
    }
}

// Median milliseconds from a check to its answer, while the users keep answering.
double CheckMilliseconds(int users) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        KeepAlive(users, 0.5);
        Drain(0, 0);
        const double start = Now();
        Send(wire::kPacketCheck, "checker", " ");
        double took = 10000;
        const double end = start + 10;
        while (Now() < end) {
            if (Drain(wire::kPacketCheckAnswer, 20) > 0) {
                took = (Now() - start) * 1000;
                break;
            }
        }
        times.push_back(took);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Checks answered per second over `seconds`, with up to 8 outstanding.
double AnsweredChecksPerSecond(double seconds) {
    Drain(0, 50);
    const double start = Now();
    int answered = 0, outstanding = 0;
    while (Now() - start < seconds) {
        while (outstanding < 8) {
            Send(wire::kPacketCheck, "checker", " ");
            ++outstanding;
        }
        const int got = Drain(wire::kPacketCheckAnswer, 50);
        if (got == 0) outstanding = 0;  // a lost datagram must not stall the pipe
        answered += got;
        outstanding = std::max(0, outstanding - got);
    }
    return answered / (Now() - start);
}

std::string DataFolder() {
    ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
    return shell.ReadString("AppData") + "\\Corvel Corp\\Fernwhit\\";
}

std::string LogPath() { return DataFolder() + "log.txt"; }

// The history files so far: one more at every inbox roll-over.
int HistoryFiles() {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((DataFolder() + "history*.rtf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// A message of the longest text a peer can send, of any bytes a datagram can carry: every
// character of the code page but the control ones, and a line break now and then.
std::string LongestText() {
    std::string text(wire::kMaxMessageTextLength, ' ');
    uint32_t seed = 12345;
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t value = 32 + (seed >> 16) % 224;
        c = static_cast<char>((seed >> 8) % 40 == 0 ? '\n' : value == 127 ? '~' : value);
    }
    return text;
}

// The longest text as one word: one letter over and over, no blank, no line break, so a
// view finds no place to wrap it. (Under this Wine a word of many different letters and
// digits happens to cost the view far less; one letter repeated shows the full cost.)
std::string OneLineText() { return std::string(wire::kMaxMessageTextLength, 'x'); }

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// A messenger that takes no message in for this long has stopped answering (or crashed).
constexpr double kGiveUpSeconds = 60;
bool stalled = false;

// One stretch of an inbox run: up to a roll-over, or 100 messages when none comes.
struct Stretch {
    int messages = 0;
    double low = 1e9, peak = 0;
    std::vector<double> milliseconds;
    double processorStart = 0, processorSeconds = 0;  // the messenger's, drawing included
};

// Messages one at a time, each followed by a check: datagrams are taken in order, so the
// check's answer comes once the message is in the view. The memory is read every few
// milliseconds meanwhile (peaks) and after each message (lows).
std::vector<Stretch> SendThroughInbox(int count, const std::string& text) {
    std::vector<Stretch> stretches(1);
    stretches.back().processorStart = ProcessorSeconds();
    int histories = HistoryFiles();
    for (int i = 0; i < count; ++i) {
        Drain(0, 0);
        Stretch& now = stretches.back();
        const double start = Now();
        Send(wire::kPacketText, "sender" + std::to_string(i % 20), text);
        Send(wire::kPacketCheck, "checker", " ");
        double again = start + 30;
        while (Drain(wire::kPacketCheckAnswer, 2) == 0) {
            now.peak = std::max(now.peak, MemoryMegabytes());
            if (Now() >= again) {  // a lost check must not stall the run
                Send(wire::kPacketCheck, "checker", " ");
                again = Now() + 30;
            }
            if (Now() - start > kGiveUpSeconds) break;
        }
        if (Now() - start > kGiveUpSeconds) {
            std::printf("  message %d not taken in within %.0f s: the run ends here\n", i + 1, kGiveUpSeconds);
            stalled = true;
            now.processorSeconds = ProcessorSeconds() - now.processorStart;
            break;
        }
        now.milliseconds.push_back((Now() - start) * 1000);
        const double after = MemoryMegabytes();
        now.peak = std::max(now.peak, after);
        now.low = std::min(now.low, after);
        ++now.messages;
        // The window draws what came once it has nothing else to do.
        Drain(0, 5);
        const int h = HistoryFiles();
        if (h != histories || now.messages == 100 || i + 1 == count) {
            histories = h;
            const double processor = ProcessorSeconds();
            now.processorSeconds = processor - now.processorStart;
            if (i + 1 < count) {
                stretches.emplace_back();
                stretches.back().processorStart = processor;
            }
        }
    }
    return stretches;
}

// Two runs side by side, each under its title, and a summary line of each.
void PrintInboxRuns(const std::string& leftTitle, const std::vector<Stretch>& shortRun, const std::string& rightTitle,
                    const std::vector<Stretch>& longRun) {
    std::printf("inbox, one message at a time (memory: resident, anonymous, MB; time: median/max per message from\n"
                "sending to the answer of a check after it; cpu: the messenger's processor ms per message)\n");
    std::printf("%7s | %-50s | %-50s\n", "stretch", leftTitle.c_str(), rightTitle.c_str());
    const auto cell = [](const std::vector<Stretch>& run, std::size_t i) {
        if (i >= run.size()) return std::string();
        const Stretch& s = run[i];
        char text[96];
        std::snprintf(text, sizeof text, "%3d msgs low %6.1f peak %6.1f  %4.0f/%4.0f ms cpu %3.0f", s.messages, s.low,
                      s.peak, Percentile(s.milliseconds, 0.5), Percentile(s.milliseconds, 1.0),
                      s.processorSeconds * 1000 / std::max(s.messages, 1));
        return std::string(text);
    };
    for (std::size_t i = 0; i < std::max(shortRun.size(), longRun.size()); ++i)
        std::printf("%7zu | %-50s | %-50s\n", i + 1, cell(shortRun, i).c_str(), cell(longRun, i).c_str());
    const auto summary = [](const std::string& what, const std::vector<Stretch>& run) {
        if (run.empty()) return;
        std::vector<double> all;
        double peak = 0, processor = 0;
        for (const Stretch& s : run) {
            all.insert(all.end(), s.milliseconds.begin(), s.milliseconds.end());
            peak = std::max(peak, s.peak);
            processor += s.processorSeconds;
        }
        // The last stretch may be short: the lows compare whole ones.
        const std::size_t last = run.size() > 2 ? run.size() - 2 : run.size() - 1;
        std::printf("%s: %zu messages, %zu stretches; low %.1f MB first, %.1f MB last whole stretch; highest peak "
                    "%.1f MB; per message median %.0f ms, 95%% %.0f ms, max %.0f ms, mean %.1f ms, processor %.1f ms\n",
                    what.c_str(), all.size(), run.size(), run.front().low, run[last].low, peak, Percentile(all, 0.5),
                    Percentile(all, 0.95), Percentile(all, 1.0),
                    all.empty() ? 0.0 : std::accumulate(all.begin(), all.end(), 0.0) / static_cast<double>(all.size()),
                    all.empty() ? 0.0 : processor * 1000 / static_cast<double>(all.size()));
    };
    summary(leftTitle, shortRun);
    summary(rightTitle, longRun);
}

uint64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) return 0;
    return (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

double highestMemory = 0;  // seen while messages are sent

// Messages asking for confirmation, paced by the confirmations (at most 16 waiting, and
// never faster than `perSecond`); returns how many were confirmed (taken in).
int SendMessages(int count, int perSecond) {
    const double start = Now();
    int confirmed = 0, waiting = 0;
    for (int i = 0; i < count; ++i) {
        Send(wire::kPacketText, "sender" + std::to_string(i % 20),
             "A message of an ordinary length, number " + std::to_string(i) + ", sent in a flood.", true);
        ++waiting;
        if (i % 100 == 99) highestMemory = std::max(highestMemory, MemoryMegabytes());
        while (Now() - start < static_cast<double>(i + 1) / perSecond || waiting >= 16) {
            const int got = Drain(wire::kPacketDelivered, waiting >= 16 ? 1000 : 5);
            if (got == 0 && waiting >= 16) waiting = 0;  // lost ones must not stall the flood
            confirmed += got;
            waiting = std::max(0, waiting - got);
        }
    }
    for (int i = 0; i < 20; ++i) confirmed += Drain(wire::kPacketDelivered, 100);
    return confirmed;
}

// How many users the messenger lists in its shared block.
int32_t UsersListed() {
    int32_t count = -1;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, links::kUsersOnlineBlockName);
    if (!mapping) return count;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(links::UsersOnlineBlock))) {
        count = static_cast<const links::UsersOnlineBlock*>(view)->count;
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return count;
}

// A port for the messenger whose next one is free for the peer. Other benchmarks and test
// runs share the loopback device and Wine gives their processes the same ids, so a port
// taken from the process id alone is often in use: a messenger binding it too would see
// their datagrams. The peer socket ends up bound to the next port.
uint16_t ChoosePort() {
    uint32_t seed = GetTickCount() ^ (GetCurrentProcessId() << 8);
    for (int attempt = 0; attempt < 200; ++attempt, seed = seed * 1103515245u + 12345u) {
        const uint16_t port = static_cast<uint16_t>(30000 + (seed >> 8) % 20000);
        SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = inet_addr(kMessengerIp);
        const bool messengerFree = bind(probe, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        closesocket(probe);
        if (!messengerFree) continue;
        peer = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        at.sin_port = htons(static_cast<uint16_t>(port + 1));
        at.sin_addr.s_addr = inet_addr(kPeerIp);
        if (bind(peer, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) return port;
        closesocket(peer);
        peer = INVALID_SOCKET;
    }
    return 0;
}

// The messenger's window thread answering WM_NULL, timed every quarter second from a
// thread of its own while the main thread floods.
struct RoundTrips {
    HWND window = nullptr;
    std::atomic<bool> stop{false};
    std::vector<double> milliseconds;  // 3000 for one not answered within 3 s
};

DWORD WINAPI TimeRoundTrips(void* argument) {
    auto* trips = static_cast<RoundTrips*>(argument);
    while (!trips->stop) {
        const double start = Now();
        DWORD_PTR result = 0;
        const bool answered =
            SendMessageTimeoutA(trips->window, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &result) != 0;
        trips->milliseconds.push_back(answered ? (Now() - start) * 1000 : 3000.0);
        Sleep(250);
    }
    return 0;
}

// Memory read every few milliseconds from a thread of its own: the highest figure since
// the last take.
struct MemoryWatch {
    std::atomic<bool> stop{false};
    std::atomic<double> peak{0};
    double Take() { return peak.exchange(0); }
};

DWORD WINAPI WatchMemory(void* argument) {
    auto* watch = static_cast<MemoryWatch*>(argument);
    while (!watch->stop) {
        const double now = MemoryMegabytes();
        if (now > watch->peak) watch->peak = now;
        Sleep(5);
    }
    return 0;
}

// The memory once the window has taken everything: a check answered, then a quiet second.
double SettledMemory() {
    for (double until = Now() + 120, again = 0; Now() < until;) {
        if (Now() >= again) {
            Send(wire::kPacketCheck, "checker", " ");
            again = Now() + 1;
        }
        if (Drain(wire::kPacketCheckAnswer, 100) > 0) break;
    }
    Drain(0, 1000);
    return MemoryMegabytes();
}

// The one-line text as fast as the socket takes it, for `seconds`: memory peaks and lows
// for every 30 s, and the window's answer times to WM_NULL meanwhile.
void FloodOneLine(const std::string& text, int seconds, const std::string& title = "the one-line text") {
    RoundTrips trips;
    trips.window = FindWindowA("TFernwhitWindow", nullptr);
    MemoryWatch watch;
    HANDLE timer = CreateThread(nullptr, 0, TimeRoundTrips, &trips, 0, nullptr);
    HANDLE watcher = CreateThread(nullptr, 0, WatchMemory, &watch, 0, nullptr);
    std::printf("flood of %s for %d s, as fast as the socket takes it:\n", title.c_str(), seconds);
    const double start = Now();
    int sent = 0;
    for (int part = 0; part * 30 < seconds; ++part) {
        double low = 1e9;
        const double end = start + std::min(seconds, (part + 1) * 30);
        double nextLow = Now();
        while (Now() < end) {
            Send(wire::kPacketText, "flooder", text);
            ++sent;
            if (Now() >= nextLow) {
                low = std::min(low, MemoryMegabytes());
                nextLow = Now() + 0.5;
            }
            if (sent % 20 == 0) Drain(0, 1);
        }
        std::printf("  %3d-%3d s: memory low %6.1f MB, peak %6.1f MB\n", part * 30, std::min(seconds, (part + 1) * 30),
                    low, watch.Take());
    }
    trips.stop = true;
    watch.stop = true;
    WaitForSingleObject(timer, 5000);
    WaitForSingleObject(watcher, 5000);
    CloseHandle(timer);
    CloseHandle(watcher);
    const std::vector<double>& t = trips.milliseconds;
    const auto within = static_cast<int>(std::count_if(t.begin(), t.end(), [](double ms) { return ms < 3000; }));
    std::printf("  %d messages sent (%.0f/s); WM_NULL round trip median %.0f ms, 95%% %.0f ms, max %.0f ms; %d of %zu "
                "answered within 3 s\n",
                sent, sent / (Now() - start), Percentile(t, 0.5), Percentile(t, 0.95), Percentile(t, 1.0), within,
                t.size());
}

// `peers` distinct senders, each a message of the text asking to be added, one after each
// answer; memory before, highest meanwhile and after.
void CrowdOfSenders(const std::string& text, int peers, double startMemory, const std::string& title = "the one-line text") {
    MemoryWatch watch;
    HANDLE watcher = CreateThread(nullptr, 0, WatchMemory, &watch, 0, nullptr);
    const double before = SettledMemory();
    watch.Take();
    const double start = ProcessorSeconds(), wall = Now();
    for (int i = 0; i < peers; ++i) {
        const std::vector<uint8_t> b = fernwhit::testing_support::PeerPacket(
            wire::kPacketText, "crowd" + std::to_string(i), kPeerAddress, text, "Ann", nextId++, false, true);
        sendto(peer, reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()), 0,
               reinterpret_cast<const sockaddr*>(&target), sizeof target);
        Send(wire::kPacketCheck, "checker", " ");
        const double sent = Now();
        for (double again = Now() + 30; Drain(wire::kPacketCheckAnswer, 5) == 0;) {
            if (Now() >= again) {
                Send(wire::kPacketCheck, "checker", " ");
                again = Now() + 30;
            }
            if (Now() - sent > kGiveUpSeconds) break;
        }
        if (Now() - sent > kGiveUpSeconds) {
            std::printf("  crowd: sender %d not taken in within %.0f s: the crowd ends here\n", i + 1, kGiveUpSeconds);
            stalled = true;
            peers = i + 1;
            break;
        }
    }
    const double processor = ProcessorSeconds() - start, took = Now() - wall;
    const double after = SettledMemory();
    Sleep(10000);  // at rest
    const double rest = SettledMemory();
    watch.stop = true;
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    std::printf("crowd of %d distinct senders of %s (add me): %.1f s, processor %.1f ms per message; "
                "memory before %.1f MB, peak %.1f MB, after %.1f MB, at rest 10 s later %.1f MB (%+.1f MB from the "
                "start of the one-line part); users listed %d\n",
                peers, title.c_str(), took, processor * 1000 / peers, before, watch.peak.load(), after, rest, rest - startMemory,
                UsersListed());
}

bool StartMessengerProcess(const std::string& program) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string command = "\"" + program + "\"";
    unixProcess.clear();
    unixPid.clear();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process)) return false;
    for (int i = 0; i < 500 && !FindUnixProcess(program); ++i) Sleep(10);
    return true;
}

// Asks the messenger to end (it saves its inbox), and ends it when it does not.
void StopMessenger() {
    if (HWND hidden = FindWindowA(links::kMessengerClass, links::kMessengerCaption)) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(hidden, WM_DESTROY, 0, 0, SMTO_NORMAL, 30000, &result);
    }
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::printf("  the messenger did not end within 30 s: ended\n");
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    process = PROCESS_INFORMATION{};
}

// The saved inbox, outbox and history files gone: the next start begins empty.
void ClearSavedFiles() {
    const std::string folder = DataFolder();
    DeleteFileA((folder + "inbox.rtf").c_str());
    DeleteFileA((folder + "outbox.txt").c_str());
    for (int n = 1; n <= 200; ++n) DeleteFileA((folder + "history" + std::to_string(n) + ".rtf").c_str());
}

// A start with the inbox just saved: when the window answers, when a check is answered,
// and the memory meanwhile.
void StartWithSavedInbox(const std::string& program, const std::string& title) {
    const uint64_t saved = FileSize(DataFolder() + "inbox.rtf");
    const int histories = HistoryFiles();
    const double start = Now();
    if (!StartMessengerProcess(program)) {
        std::printf("cannot start %s\n", program.c_str());
        return;
    }
    MemoryWatch watch;
    HANDLE watcher = CreateThread(nullptr, 0, WatchMemory, &watch, 0, nullptr);
    double windowAt = -1, checkAt = -1;
    for (double again = 0; Now() - start < 90 && (windowAt < 0 || checkAt < 0);) {
        if (windowAt < 0) {
            if (HWND window = FindWindowA("TFernwhitWindow", nullptr)) {
                DWORD_PTR result = 0;
                if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 500, &result)) windowAt = Now() - start;
            }
        }
        if (Now() >= again) {
            Send(wire::kPacketCheck, "checker", " ");
            again = Now() + 1;
        }
        if (checkAt < 0 && Drain(wire::kPacketCheckAnswer, 50) > 0) checkAt = Now() - start;
        if (checkAt >= 0) Sleep(20);
    }
    Sleep(2000);
    watch.stop = true;
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    std::printf("start with a saved inbox of %s (%llu bytes, %d history files before): window answers %s, check "
                "answered %s, peak %.1f MB, then %.1f MB; history files after %d\n",
                title.c_str(), static_cast<unsigned long long>(saved), histories,
                windowAt < 0 ? "never (90 s)" : (std::to_string(static_cast<int>(windowAt * 1000)) + " ms").c_str(),
                checkAt < 0 ? "never (90 s)" : (std::to_string(static_cast<int>(checkAt * 1000)) + " ms").c_str(),
                watch.peak.load(), MemoryMegabytes(), HistoryFiles());
}

// One text kind: one message at a time, a start with the inbox they left, a flood and a
// crowd of distinct senders, each from a messenger started afresh.
void RunTextKind(const std::string& program, const fernwhit::testing_support::TextKind& kind, int count, int floodSeconds, int crowd) {
    std::printf("==== %s (%zu chars) ====\n", kind.name, kind.text.size());
    ClearSavedFiles();
    stalled = false;
    StartMessengerProcess(program);
    for (int i = 0; i < 100 && !FindWindowA("TFernwhitWindow", nullptr); ++i) Sleep(100);
    const double startMemory = SettledMemory();
    const std::vector<Stretch> run = SendThroughInbox(count, kind.text);
    PrintInboxRuns(std::string(kind.name) + " one at a time", run, "", {});
    StopMessenger();
    StartWithSavedInbox(program, std::string(kind.name) + " messages");
    StopMessenger();
    ClearSavedFiles();
    stalled = false;
    StartMessengerProcess(program);
    for (int i = 0; i < 100 && !FindWindowA("TFernwhitWindow", nullptr); ++i) Sleep(100);
    SettledMemory();
    FloodOneLine(kind.text, floodSeconds, kind.name);
    StopMessenger();
    ClearSavedFiles();
    stalled = false;
    StartMessengerProcess(program);
    for (int i = 0; i < 100 && !FindWindowA("TFernwhitWindow", nullptr); ++i) Sleep(100);
    CrowdOfSenders(kind.text, crowd, startMemory, kind.name);
    StopMessenger();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : "fernwhit.exe";
    // A second argument runs one part only: "crowd" the 50/500/2,000-user part, "memory" the
    // flood, "inbox" the short and the longest messages one at a time.
    const std::string part = argc > 2 ? argv[2] : "";
    const bool crowdOnly = part == "crowd", memoryOnly = part == "memory", inboxOnly = part == "inbox",
               oneLineOnly = part == "oneline";
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    const uint16_t port = ChoosePort();
    if (port == 0) {
        std::printf("cannot bind the peer socket\n");
        return 1;
    }
    // Loopback only: the messenger sends nothing beyond this computer.
    SetEnvironmentVariableA("FERNWHIT_LOOPBACK", (std::string(kMessengerIp) + ";" + std::to_string(port + 1)).c_str());
    {
        ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        options.WriteInteger(rec::reg::kTcpIpValue, port);
        messenger::MessengerSettingsRecord settings = messenger::FirstRunSettings();
        messenger::SetFieldText(settings.UserName, "Ann");
        settings.MessageSound = 0;
        settings.JoinLeaveSound = 0;
        ctl::RegKey key(HKEY_CURRENT_USER, messenger::kOptionsKey, true);
        const messenger::SettingsImage image = messenger::StoredImage(settings);
        key.WriteBinary(messenger::kSettingsValue, image.data(), static_cast<int32_t>(image.size()));
    }
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = inet_addr(kMessengerIp);

    if (!StartMessengerProcess(program)) {
        std::printf("cannot start %s\n", program.c_str());
        return 1;
    }
    for (int i = 0; i < 100 && !FindWindowA("TFernwhitWindow", nullptr); ++i) Sleep(100);
    Sleep(1000);
    if (!FindUnixProcess(program))
        std::printf("the messenger's process is not found under Z:\\proc: no processor or memory figures\n");
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    if (part == "kinds") {
        // "kinds [name|all [messages [flood seconds [crowd]]]]"
        const std::string which = argc > 3 ? argv[3] : "all";
        const int count = argc > 4 ? std::max(1, std::atoi(argv[4])) : 60;
        const int floodSeconds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 30;
        const int crowd = argc > 6 ? std::max(1, std::atoi(argv[6])) : 200;
        StopMessenger();
        for (const fernwhit::testing_support::TextKind& kind : fernwhit::testing_support::TextKinds())
            if (which == "all" || which == kind.name) RunTextKind(program, kind, count, floodSeconds, crowd);
        closesocket(peer);
        WSACleanup();
        return 0;
    }

    // The debug log: a small one, then one at its cap.
    if (part.empty() || inboxOnly) {
        const std::string shortText = "A message of an ordinary length, sent one at a time to the inbox.";
        // A third argument sends fewer messages of each kind.
        const int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1000;
        const std::vector<Stretch> shortRun = SendThroughInbox(count, shortText);
        const std::vector<Stretch> longRun = SendThroughInbox(count, LongestText());
        PrintInboxRuns("short messages (" + std::to_string(shortText.size()) + " chars)", shortRun,
                       "longest text (" + std::to_string(wire::kMaxMessageTextLength) + " chars)", longRun);
    }

    if (part.empty() || oneLineOnly) {
        // The longest text as one unbroken line: one at a time, a flood, a crowd.
        const std::string oneLine = OneLineText();
        const int count = oneLineOnly && argc > 3 ? std::max(1, std::atoi(argv[3])) : 400;
        const int floodSeconds = oneLineOnly && argc > 4 ? std::max(1, std::atoi(argv[4])) : 240;
        const double startMemory = SettledMemory();
        std::printf("one-line part: memory at the start %.1f MB\n", startMemory);
        const std::vector<Stretch> oneRun = SendThroughInbox(count, oneLine);
        PrintInboxRuns("longest text as one line (" + std::to_string(oneLine.size()) + " chars)", oneRun, "", {});
        FloodOneLine(oneLine, floodSeconds);
        CrowdOfSenders(oneLine, 200, startMemory);
    }

    if (part.empty()) {
        const double emptyRate = AnsweredChecksPerSecond(1);
        std::printf("checks answered/s, log small      : %.0f (log %llu bytes)\n", emptyRate,
                    static_cast<unsigned long long>(FileSize(LogPath())));
        const double fillStart = Now();
        while (FileSize(LogPath()) < kLogCap - 2000 && Now() - fillStart < 180) AnsweredChecksPerSecond(1);
        const double cappedRate = AnsweredChecksPerSecond(3);
        std::printf("checks answered/s, log at its cap : %.0f (log %llu bytes), ratio %.2f\n", cappedRate,
                    static_cast<unsigned long long>(FileSize(LogPath())), cappedRate > 0 ? emptyRate / cappedRate : 0.0);
    }

    if (part.empty() || memoryOnly) {
        // A paced flood of messages, and the memory along the way (a bounded inbox levels off).
        // The highest figure (seen every 100 messages) shows what one full inbox view costs.
        const int first = SendMessages(100, 500);
        const double after100 = MemoryMegabytes();
        highestMemory = after100;
        int confirmed = first;
        std::printf("memory (resident, anonymous) after     100 messages: %.1f MB\n", after100);
        for (int sent = 100; sent < 10000;) {
            const int step = sent < 500 ? 400 : 500;
            confirmed += SendMessages(step, 500);
            sent += step;
            const double now = MemoryMegabytes();
            std::printf("memory (resident, anonymous) after %7d messages: %.1f MB (+%.1f MB), highest so far +%.1f MB\n",
                        sent, now, now - after100, highestMemory - after100);
        }
        std::printf("%d of 10000 messages confirmed\n", confirmed);
    }

    // The crowd.
    int users = 0;
    for (int target : {50, 500, 2000}) {
        if (!part.empty() && !crowdOnly) break;
        const double joinStart = ProcessorSeconds();
        while (users < target) {
            Send(wire::kPacketPresenceAnswer, "peer" + std::to_string(users++));
            if (users % 50 == 0) Drain(0, 20);
        }
        // Settled once a check after the newcomers is answered (datagrams are taken in order).
        // The newcomers can overflow the messenger's receive buffer and take the check with
        // them: it is sent again every second, or the crowd would stay silent and time out.
        for (double until = Now() + 60, again = 0; Now() < until;) {
            if (Now() >= again) {
                Send(wire::kPacketCheck, "checker", " ");
                again = Now() + 1;
            }
            if (Drain(wire::kPacketCheckAnswer, 100) > 0) break;
        }
        // The answered check does not mean idle: the window still builds the tree, menu and
        // address box for the newcomers for many seconds. Idle is measured once one second
        // takes under a tenth of a core (or after a minute, which the printed time shows).
        // Newcomers lost to a full receive buffer join later, with their next answer: idle
        // also waits for the whole crowd to be listed.
        const int32_t everyone = static_cast<int32_t>(std::min(static_cast<std::size_t>(users) + 1, kMaxUsers));
        const double settleStart = Now();
        for (int second = 0; second < 60; ++second) {
            const double cpu = ProcessorSeconds(), wall = Now();
            KeepAlive(users, 1);
            if (second >= 2 && (ProcessorSeconds() - cpu) / (Now() - wall) < 0.10 && UsersListed() >= everyone) break;
        }
        const double settled = Now() - settleStart;
        const double joining = ProcessorSeconds() - joinStart;
        const int32_t listedBefore = UsersListed();
        const double cpuStart = ProcessorSeconds(), wallStart = Now();
        KeepAlive(users, 10);
        const double share = (ProcessorSeconds() - cpuStart) / (Now() - wallStart) * 100;
        const int32_t listedAfter = UsersListed();
        const double check = CheckMilliseconds(users);
        // The users listed before and after the measured seconds: a crowd that comes and goes
        // measures joining, not idling.
        if (check >= 10000)
            std::printf("%4d users: idle after %.0f s (joining took %.1f s of processor), processor %.1f%% of a core "
                        "(listed %d -> %d), check not answered within 10 s\n",
                        target + 1, settled, joining, share, listedBefore, listedAfter);
        else
            std::printf("%4d users: idle after %.0f s (joining took %.1f s of processor), processor %.1f%% of a core "
                        "(listed %d -> %d), check answered in %.0f ms\n",
                        target + 1, settled, joining, share, listedBefore, listedAfter, check);
    }

    if (HWND hidden = FindWindowA(links::kMessengerClass, links::kMessengerCaption)) SendMessageA(hidden, WM_DESTROY, 0, 0);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    closesocket(peer);
    WSACleanup();
    return 0;
}
