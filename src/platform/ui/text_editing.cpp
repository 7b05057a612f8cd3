/*
 * Splits UTF-8 text at character starts, so counting, appending and deleting work on whole
 * characters. All three rest on one test for continuation bytes.
 */
#include "platform/ui/text_editing.h"

namespace platform {

namespace {

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t characterCount(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        if (!continuation(c)) ++n;
    return n;
}

std::string appendTyped(const std::string& text, const std::string& typed, int limit) {
    std::string out = text;
    size_t count = characterCount(text);
    for (size_t i = 0; i < typed.size();) {
        size_t end = i + 1;
        while (end < typed.size() && continuation(typed[end])) ++end;
        // The limit includes the text already there: at 23 characters with a limit of 24, typing
        // "ab" adds only the "a".
        if (limit > 0 && count >= static_cast<size_t>(limit)) break;
        const std::string ch = typed.substr(i, end - i);
        if (ch != "\n" && ch != "\r" && ch != "\t") {  // a one-line field
            out += ch;
            ++count;
        }
        i = end;
    }
    return out;
}

std::string withoutLastCharacter(const std::string& text) {
    if (text.empty()) return text;
    // Walks back over continuation bytes to the lead byte.
    size_t end = text.size() - 1;
    while (end > 0 && continuation(text[end])) --end;
    return text.substr(0, end);
}

}  // namespace platform
