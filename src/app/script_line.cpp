/*
 * Cuts a script line into words in one pass over its characters. An empty, blank or comment line
 * gives an empty list, which differs from the nullopt of an unclosed quote.
 */
#include "app/script_line.h"

namespace app {

std::optional<std::vector<std::string>> splitScriptLine(const std::string& line,
                                                        std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false, haveWord = false;
    for (char ch : line) {
        if (ch == '"') {
            inQuotes = !inQuotes;
            // Marks a word even when nothing stands between the quotes, so "" yields an empty
            // word. Quotes may also open inside a word: a"b c"d is the single word ab cd.
            haveWord = true;
        } else if (!inQuotes && (ch == ' ' || ch == '\t' || ch == '\r')) {
            if (haveWord) words.push_back(word);
            word.clear();
            haveWord = false;
        } else {
            word += ch;
            haveWord = true;
        }
    }
    if (inQuotes) {
        error = "a double quote is not closed";
        return std::nullopt;
    }
    if (haveWord) words.push_back(word);
    if (!words.empty() && words[0].starts_with("#")) words.clear();
    return words;
}

}  // namespace app
