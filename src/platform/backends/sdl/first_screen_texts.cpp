/*
 * Stores a first screen's text requests in a line-based file and renders them ahead of need from
 * that file. One side formats requests and writes them; the other reads the file, parses it and
 * feeds each request to a new TextRenderer, stopping early when told to. Field order, ranges and
 * escaping must match on both sides. Reading is forgiving: a wrong header or an oversized file
 * yields no requests, while a malformed line loses only itself.
 */
#include "platform/backends/sdl/internal/first_screen_texts.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/core/files.h"

namespace platform::sdl {

namespace {

const char* const kHeader = "ludo first-screen texts 1";
// Bounds that no first screen comes near; a file beyond them is not ours.
constexpr size_t kMostTexts = 512;
constexpr size_t kLongestText = 2000;
constexpr size_t kLargestFile = 256 * 1024;

// One field of a line: a whole number within [low, high], then one space.
bool number(std::string_view& line, int low, int high, int& out) {
    // from_chars skips no leading blanks and reports overflow through ec. The test for the end of
    // the line comes before *end is read, so the read stays inside the view.
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), out);
    if (ec != std::errc() || out < low || out > high || end == line.data() + line.size() ||
        *end != ' ')
        return false;
    // The extra 1 drops the separating space, so "24 1 0 " becomes "1 0 " and the next call starts
    // on a digit.
    line.remove_prefix(static_cast<size_t>(end - line.data()) + 1);
    return true;
}

// A text with its backslashes and line breaks written as \\ and \n: one line of the file.
void escapeInto(const std::string& text, std::string& out) {
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // A backslash as the last character has no partner, so the whole line is refused.
        if (++i == in.size()) return false;
        if (in[i] == 'n')
            out += '\n';
        else if (in[i] == '\\')
            out += '\\';
        else
            return false;
    }
    return true;
}

std::optional<TextRequest> parseLine(std::string_view line) {
    TextRequest r;
    int bold = 0, align = 0;
    // Each call consumes its own field, so the order here must be the one formatFirstScreenTexts
    // writes. "32 1 600 1 0 Play" gives size 32, bold, wrap width 600, align 1, maximum height 0
    // and the remainder "Play".
    if (!number(line, 1, 400, r.pixelSize) || !number(line, 0, 1, bold) ||
        !number(line, 0, 100000, r.wrapWidth) || !number(line, 0, 2, align) ||
        !number(line, 0, 100000, r.maxHeight))
        return std::nullopt;
    if (line.empty() || line.size() > kLongestText || !unescape(line, r.text)) return std::nullopt;
    r.bold = bold == 1;
    r.align = static_cast<TextAlign>(align);
    return r;
}

}  // namespace

std::string formatFirstScreenTexts(const std::vector<TextRequest>& requests) {
    std::string out = kHeader;
    out += '\n';
    size_t written = 0;
    for (const TextRequest& r : requests) {
        // Counts lines written, not requests seen, so skipped texts do not use up the limit.
        if (written == kMostTexts) break;
        if (r.text.empty() || r.text.size() > kLongestText) continue;
        out += std::to_string(r.pixelSize) + ' ' + (r.bold ? '1' : '0') + ' ' +
               std::to_string(r.wrapWidth) + ' ' + std::to_string(static_cast<int>(r.align)) + ' ' +
               std::to_string(r.maxHeight) + ' ';
        escapeInto(r.text, out);
        out += '\n';
        ++written;
    }
    return out;
}

std::vector<TextRequest> parseFirstScreenTexts(std::string_view text) {
    std::vector<TextRequest> out;
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != kHeader) return out;
    text.remove_prefix(headerEnd + 1);
    while (!text.empty() && out.size() < kMostTexts) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) break;  // a last line cut short is left out
        if (auto request = parseLine(text.substr(0, end))) out.push_back(std::move(*request));
        text.remove_prefix(end + 1);
    }
    return out;
}

PrerenderedTexts prerenderFirstScreen(const std::string& path, const std::atomic<bool>& stop) {
    PrerenderedTexts out;
    const ReadResult read = Files().readAll(path);
    if (!read.ok() || read.bytes.size() > kLargestFile) return out;
    // Filled before parsing, so the caller receives the file's content even when no request comes
    // out of it.
    out.kept.assign(read.bytes.begin(), read.bytes.end());
    const std::vector<TextRequest> requests = parseFirstScreenTexts(out.kept);
    if (requests.empty()) return out;
    auto renderer = std::make_unique<TextRenderer>();
    for (const TextRequest& request : requests) {
        // Checked between texts: a stop waits for at most the one being rendered, and those
        // already finished are still handed over.
        if (stop.load(std::memory_order_relaxed)) break;
        renderer->prerender(request);
    }
    // A renderer that could not open its fonts is not handed over: the window's own then
    // says why.
    if (renderer->fontsUsable()) out.renderer = std::move(renderer);
    return out;
}

bool writeFirstScreenTexts(const std::string& path, const std::string& text, std::string& error) {
    if (Files().writeAtomically(path, std::vector<uint8_t>(text.begin(), text.end()))) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace platform::sdl
