// Editing the text of a focused text input by typing: UTF-8 aware, so a character is
// never cut in half, and never longer than the field's character limit.
#pragma once

#include <string>

namespace platform {

// Number of characters (code points) in UTF-8 text.
size_t characterCount(const std::string& text);
// `text` with as much of `typed` appended as fits in `limit` characters (0 or less: no
// limit).
std::string appendTyped(const std::string& text, const std::string& typed, int limit);
// `text` without its last character.
std::string withoutLastCharacter(const std::string& text);

}  // namespace platform
