#include "messenger_outbox.h"

#include "links/links.h"
#include "links/own_block.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace agent {

namespace {

// A messenger that answers this small send is there to take a block.
constexpr UINT kProbeTimeoutMs = 500;
// Handing over a block waits for the messenger to send it on.
constexpr UINT kHandOverTimeoutMs = 5000;
// The messenger holds its own block of the same name for one send to the agent at most.
constexpr DWORD kBlockWaitMs = 6000;
// Between two tries while the messenger does not answer.
constexpr auto kRetryPause = std::chrono::milliseconds(200);

struct Delivery {
    std::string blockName;
    std::vector<unsigned char> bytes;
    std::string taskName;
};

enum class Attempt { Delivered, Gone, NoAnswer };

HWND FindMessenger() { return FindWindowA(links::kMessengerClass, links::kMessengerCaption); }

Attempt HandOver(const Delivery& delivery) {
    HWND messenger = FindMessenger();
    if (messenger == nullptr) return Attempt::Gone;
    DWORD_PTR reply = 0;
    if (!SendMessageTimeoutA(messenger, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kProbeTimeoutMs, &reply))
        return IsWindow(messenger) ? Attempt::NoAnswer : Attempt::Gone;
    const DWORD size = static_cast<DWORD>(delivery.bytes.size());
    links::OwnBlock block(delivery.blockName.c_str(), size, kBlockWaitMs, links::WhileWaiting::Sleep);
    if (block.view() == nullptr) return Attempt::NoAnswer;
    std::memcpy(block.view(), delivery.bytes.data(), size);
    if (SendMessageTimeoutA(messenger, links::WM_LINKREQUEST, size, 0, SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &reply))
        return Attempt::Delivered;
    return IsWindow(messenger) ? Attempt::NoAnswer : Attempt::Gone;
}

class Outbox {
public:
    void SetNotice(HWND window, UINT message) {
        std::lock_guard<std::mutex> lock(mutex_);
        noticeWindow_ = window;
        noticeMessage_ = message;
    }

    void Queue(Delivery delivery) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (closed_ || FindMessenger() == nullptr) {
            Drop(lock, delivery.taskName, closed_ ? NotDelivered::AgentQuit : NotDelivered::MessengerGone);
            return;
        }
        if (waiting_.size() >= kOutboxCapacity) {
            Drop(lock, delivery.taskName, NotDelivered::QueueFull);
            return;
        }
        waiting_.push_back(std::move(delivery));
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
        changed_.notify_all();
    }

    std::vector<UndeliveredBlock> TakeDropped() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<UndeliveredBlock> dropped;
        dropped.swap(dropped_);
        return dropped;
    }

    std::vector<UndeliveredBlock> Close(DWORD waitMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
        // A hand-over under way ends (delivered or not) before what is left is counted.
        changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return waiting_.empty(); });
        changed_.wait(lock, [this] { return !handingOver_; });
        for (const Delivery& left : waiting_) dropped_.push_back({left.taskName, NotDelivered::AgentQuit});
        waiting_.clear();
        std::vector<UndeliveredBlock> dropped;
        dropped.swap(dropped_);
        return dropped;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !waiting_.empty(); });
            // The first block stays first until it is handed over or dropped: in order.
            const Delivery next = waiting_.front();
            handingOver_ = true;
            lock.unlock();
            const Attempt attempt = HandOver(next);
            lock.lock();
            handingOver_ = false;
            if (attempt != Attempt::NoAnswer && !waiting_.empty()) waiting_.pop_front();
            if (attempt == Attempt::Gone) Drop(lock, next.taskName, NotDelivered::MessengerGone);
            changed_.notify_all();
            if (attempt == Attempt::NoAnswer) changed_.wait_for(lock, kRetryPause);
        }
    }

    // Under the lock; the notice is posted, so the window's thread logs it in its own time.
    void Drop(std::unique_lock<std::mutex>&, const std::string& taskName, NotDelivered reason) {
        dropped_.push_back({taskName, reason});
        if (noticeWindow_ != nullptr) PostMessageA(noticeWindow_, noticeMessage_, 0, 0);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Delivery> waiting_;
    std::vector<UndeliveredBlock> dropped_;
    HWND noticeWindow_ = nullptr;
    UINT noticeMessage_ = 0;
    bool started_ = false;
    bool closed_ = false;
    bool handingOver_ = false;
};

// Never destroyed: its thread may still wait on it while the process ends.
Outbox& TheOutbox() {
    static Outbox* outbox = new Outbox;
    return *outbox;
}

}  // namespace

void SetOutboxNotice(HWND window, UINT message) { TheOutbox().SetNotice(window, message); }

void QueueForMessenger(const char* blockName, const void* bytes, std::size_t size, const std::string& taskName) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    TheOutbox().Queue({blockName, std::vector<unsigned char>(first, first + size), taskName});
}

std::vector<UndeliveredBlock> TakeUndelivered() { return TheOutbox().TakeDropped(); }

std::vector<UndeliveredBlock> CloseOutbox(DWORD waitMs) { return TheOutbox().Close(waitMs); }

}  // namespace agent
