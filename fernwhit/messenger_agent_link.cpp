#include "messenger_agent_link.h"

#include "links/links.h"
#include "links/own_block.h"

#include <algorithm>
#include <cstring>

namespace fernwhit {

namespace {

constexpr std::size_t kMaxBlockAddressee = 100;
// The longest the other side holds a block of the same name: one send of its own.
constexpr DWORD kBlockWaitMs = 6000;

// A read-only view of a block the agent filled; closed on every path.
class ForeignBlock {
public:
    ForeignBlock(const char* name, std::size_t size) {
        mapping_ = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
        if (!mapping_) return;
        view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
        MEMORY_BASIC_INFORMATION info{};
        if (view_ && (VirtualQuery(view_, &info, sizeof info) == 0 || info.RegionSize < size)) {
            UnmapViewOfFile(view_);
            view_ = nullptr;
        }
        // A copy: the agent's bytes cannot change under the reader.
        if (view_) copy_.assign(static_cast<const char*>(view_), static_cast<const char*>(view_) + size);
    }
    ~ForeignBlock() {
        if (view_) UnmapViewOfFile(view_);
        if (mapping_) CloseHandle(mapping_);
    }
    ForeignBlock(const ForeignBlock&) = delete;
    ForeignBlock& operator=(const ForeignBlock&) = delete;
    bool ok() const { return !copy_.empty(); }
    const char* bytes() const { return copy_.data(); }

private:
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
    std::string copy_;
};

std::string BoundedText(const char* field, std::size_t size, std::size_t limit) {
    return links::FieldText(field, size).substr(0, limit);
}

}  // namespace

void HandleAgentRequest(MessengerState& state, WPARAM blockSize) {
    if (!state.core || state.cleanedUp) return;
    if (blockSize == links::kPhraseBlockSize) {
        ForeignBlock block(links::kPhraseBlockName, sizeof(links::PhraseBlock));
        if (!block.ok()) return;
        links::PhraseBlock phrase;
        std::memcpy(&phrase, block.bytes(), sizeof phrase);
        if (phrase.valid != 1) return;
        const std::string addressee = BoundedText(phrase.addressee, sizeof phrase.addressee, kMaxBlockAddressee);
        const std::string text = links::FieldText(phrase.phrase, sizeof phrase.phrase);
        state.core->BuildAndSendPacket(wire::kPacketText, text, addressee, true);
    } else if (blockSize == links::kMessageBlockSize) {
        ForeignBlock block(links::kMessageBlockName, sizeof(links::MessageBlock));
        if (!block.ok()) return;
        const auto* message = reinterpret_cast<const links::MessageBlock*>(block.bytes());
        const std::string addressee = BoundedText(message->addressee, sizeof message->addressee, kMaxBlockAddressee);
        const std::string text = links::FieldText(message->text, sizeof message->text);
        state.core->BuildAndSendPacket(wire::kPacketAgentMessage, text, addressee, false);
    }
}

void DeliverToAgent(MessengerState& state, const std::string& text, const std::string& addressee,
                    const std::string& sender) {
    if (!state.agent) return;
    // The agent's outbox may be handing over a block of the same name: it goes once the
    // agent's send has been served (here, while waiting).
    links::OwnBlock block(links::kMessageBlockName, links::kMessageBlockSize, kBlockWaitMs,
                          links::WhileWaiting::ServeSentMessages);
    if (block.view() == nullptr) return;
    links::MessageBlock message{};
    std::memcpy(message.text, text.data(), std::min(text.size(), sizeof message.text - 1));
    std::memcpy(message.addressee, addressee.data(), std::min(addressee.size(), sizeof message.addressee - 1));
    std::memcpy(message.sender, sender.data(), std::min(sender.size(), sizeof message.sender - 1));
    std::memcpy(block.view(), &message, sizeof message);
    DWORD_PTR result = 0;
    // A hung agent must not stop the messenger for good.
    SendMessageTimeoutA(state.agent, links::WM_LINKDELIVER, links::kMessageBlockSize, 0, SMTO_ABORTIFHUNG, 5000,
                        &result);
}

}  // namespace fernwhit
