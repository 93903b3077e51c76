// Any bytes as a language text: the lookup stays inside the given length and answers at
// most 255 characters.
#include "core/language_text.h"
#include "core/messages.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the number, the rest is the text, copied so that a read
    // past its end is caught.
    const int32_t number = static_cast<int32_t>((data[0] << 8 | data[1]) % 10050) - 20;
    std::vector<char> text(data + 2, data + size);
    const auto length = static_cast<int32_t>(text.size());
    const auto view = control::LanguageTextView(text.empty() ? nullptr : text.data(), length);
    const auto found = control::FindLanguageLine(view, number);
    if (found && found->size() > 255) std::abort();
    if (control::MessageText(number, "deutsch", view).size() > 255) std::abort();
    return 0;
}
