/*
 * Holds the messenger window's platform-free rules as functions of their arguments alone.
 * LayoutFor places every control from the client size. The phrase helpers check, clean and split
 * the "address TAB text" captions of the phrase menu, and AddSentAddress grows the address list
 * after a send. The keyboard table is a function-local static built on the first call and shared
 * by reference after that.
 */
#include "window/window_rules.h"

#include "options/name_lists.h"
#include "window/window_ids.h"

namespace fernwhit {

WindowLayout LayoutFor(int w, int h, bool showUsersTree) {
    WindowLayout l;
    // Every height is h minus a fixed margin, so the lower strip is always 139 tall: for h = 400
    // the tree and inbox are 257 tall and the send frame starts at y = 261.
    l.usersTree = {1, 0, 130, h - 143};
    l.inbox = showUsersTree ? ControlRect{134, 0, w - 135, h - 143} : ControlRect{1, 0, w - 2, h - 143};
    l.sendFrame = {0, h - 139, w, 117};
    l.addressLabel = {3, h - 120, 50, 13};
    l.addressBox = {77, h - 123, w - 182, 100};
    // The four mode buttons stand 24 apart, starting at w - 99, so for w = 600 they sit at x =
    // 501, 525, 549 and 573, each 20 wide.
    for (int i = 0; i < 4; ++i) l.modeButtons[i] = {w - 99 + 24 * i, h - 123, 20, 21};
    l.outbox = {75, h - 99, w - 79, 70};
    l.sendButton = {5, h - 97, 66, 33};
    l.clearButton = {5, h - 63, 66, 33};
    return l;
}

int32_t CheckNewPhrase(std::string_view address, std::string_view text, const std::vector<std::string>& phrases) {
    using namespace ids::text;
    if (address.empty()) return kFillAddress;
    if (text.size() > static_cast<std::size_t>(kMaxPhraseLength)) return kPhraseTooLong;
    if (text.empty()) return kPhraseEmpty;
    if (phrases.size() >= static_cast<std::size_t>(kMaxPhrases)) return kTooManyPhrases;
    // A combined limit: a 40-character text passes the 50 check, but with a 215-character address
    // the sum reaches 255 and is refused.
    if (address.size() + text.size() >= 255) return kPhraseAndAddressTooLong;
    const std::string caption = std::string(address) + '\t' + std::string(text);
    for (const std::string& p : phrases) {
        if (p == caption) return kPhraseExists;
    }
    return 0;
}

std::string CleanPhraseText(std::string_view text) {
    std::string clean;
    for (const char c : text) {
        // The cast keeps bytes of 128 and above, which a signed plain char would read as negative
        // and drop.
        if (static_cast<unsigned char>(c) >= 32) clean += c;
    }
    return clean;
}

std::string PhraseCaptionFromValueName(std::string_view name) {
    std::string caption = CleanPhraseText(name);
    const std::size_t blank = caption.find(' ');
    // Only the first blank separates address from text, so "bob hi there" becomes "bob", a tab and
    // "hi there".
    if (blank != std::string::npos) caption[blank] = '\t';
    if (caption.size() > 255) caption.resize(255);
    return caption;
}

bool SplitPhraseCaption(std::string_view caption, PhraseParts& parts) {
    const std::size_t tab = caption.find('\t');
    // On false, parts is left unchanged; "\tx" passes with an empty addressee and phrase "x".
    if (caption.size() < 2 || tab == std::string_view::npos) return false;
    parts.addressee = std::string(caption.substr(0, tab));
    parts.phrase = std::string(caption.substr(tab + 1));
    return true;
}

bool AddSentAddress(std::vector<std::string>& addressList, std::string_view address) {
    if (address.size() < 2 || ContainsIgnoringCase(addressList, address)) return false;
    addressList.emplace_back(address);
    return true;
}

const std::vector<AcceleratorEntry>& MessengerAccelerators() {
    // Virtual-key codes are the platform's fixed numbers.
    constexpr uint16_t kEnter = 0x0D, kTab = 0x09, kEsc = 0x1B, kSpace = 0x20, kDelete = 0x2E, kF4 = 0x73;
    using namespace ids;
    static const std::vector<AcceleratorEntry> table = {
        {'S', kKeyCtrl, kKeyQuickSave},   {kEnter, kKeyPlain, kKeySend},       {'Y', kKeyCtrl, kKeyAccept},
        {'N', kKeyCtrl, kKeyBusy},        {'R', kKeyCtrl, kKeyRedirect},       {'B', kKeyCtrl, kKeyBusyAnswer},
        {'L', kKeyCtrl, kKeyLoadFile},    {kDelete, kKeyCtrl, kKeyClearInbox}, {kSpace, kKeyCtrl, kKeyClearOutbox},
        {kEnter, kKeyCtrl, kKeyNewLine},  {'F', kKeyCtrl, kKeyFind},           {kTab, kKeyPlain, kKeyNextControl},
        {kF4, kKeyPlain, kKeyMinimise},   {kEsc, kKeyPlain, kKeyEscape},       {'1', kKeyAlt, kKeyTreeInfoFirst},
        {'2', kKeyAlt, kKeyTreeInfoFirst + 1}, {'3', kKeyAlt, kKeyTreeInfoFirst + 2},
        {'4', kKeyAlt, kKeyTreeInfoFirst + 3}, {'5', kKeyAlt, kKeyTreeInfoFirst + 4},
    };
    return table;
}

std::string HotKeyHelpText() {
    static const char* const lines[] = {
        "Enter - Send Message",
        "Enter+Ctrl - Next Line",
        "Space+Ctrl - Clear message",
        "Ctrl+Y - Accept messages",
        "Ctrl+N - No accept messages",
        "Ctrl+R - Redirect messages",
        "Ctrl+B - Set the answer for busy mode",
        "Ctrl+Del - Clear inbox messages",
        "Ctrl+S - Quick save",
        "Ctrl+L - Load message",
    };
    std::string text;
    for (const char* line : lines) {
        // The separator goes only between lines, line feed before carriage return, so the text has
        // no trailing break.
        if (!text.empty()) text += "\n\r";
        text += line;
    }
    return text;
}

}  // namespace fernwhit
