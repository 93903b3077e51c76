#include "messenger_outbox.h"

#include "agent_links.h"
#include "links/links.h"

#include <windows.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace agent {

namespace {

// A named block this process creates for one send, closed on scope exit.
class OwnedBlock {
public:
    OwnedBlock(const char* name, DWORD size) {
        mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
        if (mapping_ != nullptr) view_ = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, size);
    }
    ~OwnedBlock() {
        if (view_ != nullptr) UnmapViewOfFile(view_);
        if (mapping_ != nullptr) CloseHandle(mapping_);
    }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;
    void* view() const { return view_; }

private:
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
};

struct Delivery {
    std::string blockName;
    std::vector<unsigned char> bytes;
};

// Every block has one fixed name, so one send at a time, in the order queued.
class Outbox {
public:
    void Queue(Delivery delivery) {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(delivery));
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
        wake_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            Delivery next;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return !waiting_.empty(); });
                next = std::move(waiting_.front());
                waiting_.pop_front();
            }
            Send(next);
        }
    }

    static void Send(const Delivery& delivery) {
        const DWORD size = static_cast<DWORD>(delivery.bytes.size());
        OwnedBlock block(delivery.blockName.c_str(), size);
        HWND messenger = FindMessengerWindow();
        if (block.view() == nullptr || messenger == nullptr) return;
        std::memcpy(block.view(), delivery.bytes.data(), size);
        DWORD_PTR reply = 0;
        SendMessageTimeoutA(messenger, links::WM_LINKREQUEST, size, 0, SMTO_ABORTIFHUNG, kLinkSendTimeoutMs, &reply);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Delivery> waiting_;
    bool started_ = false;
};

// Never destroyed: its thread may still wait on it while the process ends.
Outbox& TheOutbox() {
    static Outbox* outbox = new Outbox;
    return *outbox;
}

}  // namespace

bool QueueForMessenger(const char* blockName, const void* bytes, std::size_t size) {
    if (FindMessengerWindow() == nullptr) return false;
    const auto* first = static_cast<const unsigned char*>(bytes);
    TheOutbox().Queue({blockName, std::vector<unsigned char>(first, first + size)});
    return true;
}

}  // namespace agent
