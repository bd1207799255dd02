/*
 * Edits UTF-8 text while the field has focus, working in whole code points rather than bytes.
 * Focus opens editing, TypeText and Backspace change the text, and Submit closes editing and hands
 * the text to the listeners. Disabling the field also drops the focus, but without notifying them.
 */
#include "platform/ui/InputField.h"

namespace kolibri {

namespace {
bool IsContinuation(unsigned char byte) {
    // Continuation bytes look like 10xxxxxx. Counting the other bytes counts code points: "é" is
    // C3 A9 and counts as one.
    return (byte & 0xC0u) == 0x80u;
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}
}  // namespace

void InputField::Focus() {
    if (interactable && IsActiveAndEnabled()) focused = true;
}

void InputField::TypeText(std::string_view utf8) {
    if (!focused) return;
    std::size_t count = CountCharacters(text);
    std::size_t i = 0;
    while (i < utf8.size()) {
        // One whole character at a time, so the limit never splits a multi-byte sequence.
        std::size_t end = i + 1;
        while (end < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[end]))) ++end;
        const std::string_view character = utf8.substr(i, end - i);
        i = end;
        // Control characters such as tab and newline are dropped and do not use up the limit.
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x20u) continue;
        // A limit of zero or less means unlimited; once a positive limit is reached, the rest of
        // the input is discarded.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        text.append(character);
        ++count;
    }
}

void InputField::Backspace() {
    if (!focused || text.empty()) return;
    // Steps back from the last byte to the lead byte of its sequence, so the whole character goes
    // at once.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    text.erase(cut);
}

void InputField::Submit() {
    if (!focused) return;
    // Cleared before the listeners run, so a nested Submit does nothing and a listener can focus
    // the field again.
    focused = false;
    for (const auto& listener : onEndEdit) listener.Invoke(text);
}

void InputField::OnDisable() {
    focused = false;
}

}  // namespace kolibri
