#include "missions/UITextTypeWriter.h"

#include <cstddef>

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte, so a
// broken text still types through to its end).
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void UITextTypeWriter::start() {
    invoke(&UITextTypeWriter::StartTyping, kStartDelay);
}

void UITextTypeWriter::StartTyping() {
    if (audioSource) audioSource->play();
    if (textToBeTyped) textToBeTyped->text.clear();
    start_sequence(PlayText(text));
}

// The pace is one step per 16-bit text unit: a character beyond the basic plane (an emoji) is
// two units, so it shows whole at its first step and the second step only waits.
engine::Sequence UITextTypeWriter::PlayText(std::string lines) {
    std::size_t i = 0;
    while (i < lines.size()) {
        std::size_t n =
            std::min(sequence_length(static_cast<unsigned char>(lines[i])), lines.size() - i);
        if (textToBeTyped) textToBeTyped->text.append(lines, i, n);
        i += n;
        co_await engine::wait_seconds{kCharacterTime};
        if (n == 4) co_await engine::wait_seconds{kCharacterTime};
    }
}

void UITextTypeWriter::on_disable() {
    if (textToBeTyped) textToBeTyped->text.clear();
}
