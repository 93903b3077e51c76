/*
 * Maps the wizard's hot-key list positions and kind numbers to the values stored in the main
 * packet, and back.
 */
#include "records/task_main_packet.h"

namespace rec {

namespace {
constexpr uint8_t kNamedKeys[] = {32, 13, 27, 46, 45, 36, 35, 33, 34};  // Space .. Page Down
}

uint8_t HotKeyCodeForChoice(int position) {
    if (position >= 0 && position <= 9) return static_cast<uint8_t>('0' + position);
    if (position >= 10 && position <= 35) return static_cast<uint8_t>('A' + position - 10);
    if (position >= 36 && position <= 44) return kNamedKeys[position - 36];
    if (position >= 45 && position <= 56) return static_cast<uint8_t>(112 + position - 45);
    // Out-of-range positions fall back to '0', the code of position 0, so HotKeyChoiceForCode
    // reads that code back as position 0.
    return '0';
}

int HotKeyChoiceForCode(uint8_t code) {
    for (int position = 0; position < kHotKeyChoices; ++position) {
        if (HotKeyCodeForChoice(position) == code) return position;
    }
    return -1;
}

int32_t KindFromWizardKind(int wizardKind) {
    if (wizardKind >= 1 && wizardKind <= 4) return wizardKind;
    // The wizard skips 5: wizard 6 is kind 5 and wizard 9 is kind 8, so kind 5 gets the letter
    // 'F'.
    if (wizardKind >= 6 && wizardKind <= 9) return wizardKind - 1;
    return 0;
}

int WizardKindFromKind(int32_t kind) {
    if (kind >= 1 && kind <= 4) return kind;
    if (kind >= 5 && kind <= 8) return kind + 1;
    return 0;
}

char WizardLetterForKind(int32_t kind) {
    const int wizardKind = WizardKindFromKind(kind);
    return wizardKind == 0 ? '\0' : static_cast<char>('A' + wizardKind - 1);
}

}  // namespace rec
