// The platform-free rules of the messenger window: where its controls go, the phrase
// checks, the address list after a send and the keyboard table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fernwhit {

struct ControlRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Places of the controls for a client area of W x H.
struct WindowLayout {
    ControlRect usersTree;
    ControlRect inbox;
    ControlRect sendFrame;
    ControlRect addressLabel;
    ControlRect addressBox;
    ControlRect modeButtons[4];
    ControlRect outbox;
    ControlRect sendButton;
    ControlRect clearButton;
};
WindowLayout LayoutFor(int width, int height, bool showUsersTree);

// The smallest window the user can drag it to.
constexpr int kMinTrackWidth = 350;
constexpr int kMinTrackHeight = 250;

// ---- Phrases ------------------------------------------------------------------------------

constexpr int kMaxPhraseLength = 50;
constexpr int kMaxPhrases = 27;        // what the user may add
constexpr int kPhraseTableSize = 100;  // what the menu can hold (ids 100..199)

// The number of the text that refuses a new phrase, or 0 when it may be added. `phrases`
// are the captions already in the menu, "address TAB text".
int32_t CheckNewPhrase(std::string_view address, std::string_view text, const std::vector<std::string>& phrases);

// The phrase's text as it is stored: characters below 32 dropped.
std::string CleanPhraseText(std::string_view text);

// A value name of the phrases key ("address text") as its menu caption: the first blank
// becomes a tab, control characters are dropped, at most 255 characters.
std::string PhraseCaptionFromValueName(std::string_view name);

struct PhraseParts {
    std::string addressee;
    std::string phrase;
};
// False when the caption holds no tab (then nothing may be sent).
bool SplitPhraseCaption(std::string_view caption, PhraseParts& parts);

// ---- Sending ------------------------------------------------------------------------------

// After a successful send: an address of two or more characters that the list does not
// hold yet (letter case ignored) joins it. True when it was added.
bool AddSentAddress(std::vector<std::string>& addressList, std::string_view address);

// ---- Keyboard -----------------------------------------------------------------------------

enum KeyModifier : uint8_t { kKeyPlain = 0, kKeyCtrl = 1, kKeyAlt = 2 };

struct AcceleratorEntry {
    uint16_t virtualKey;
    uint8_t modifiers;
    uint16_t command;
};

// The messenger window's 19 keys in their table order.
const std::vector<AcceleratorEntry>& MessengerAccelerators();

// The text of the hot-key help box, lines joined by a line feed and a carriage return.
std::string HotKeyHelpText();

}  // namespace fernwhit
