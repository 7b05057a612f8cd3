/*
 * Maps request targets to files under one root folder and names their content types. The
 * constructor fixes the root in canonical form, and resolve() depends on that: it decodes the
 * target, checks it segment by segment, canonicalises the resulting path and compares it with the
 * root. Refusals and missing files alike come back as nullopt, so the caller can't tell them
 * apart.
 */
#include "server/static_site.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace server {
namespace fs = std::filesystem;

namespace {

// Gives nullopt for a cut-off or non-hex escape: "%4" and "%zz" both fail. '+' stays a plus sign.
std::optional<std::string> percentDecoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        int v = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = s[i + static_cast<std::size_t>(k)];
            // Each digit fills four bits: for "%2F", v goes from 2 to 32 | 15 = 47, a '/'.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                return std::nullopt;
        }
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

// Compares whole path components, not characters, so /srv/site2 is not inside /srv/site. Both
// paths must be canonical for the answer to mean anything.
bool inside(const fs::path& root, const fs::path& p) {
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *r != *q) return false;
    return true;
}

}  // namespace

StaticSite::StaticSite(const fs::path& root) {
    std::error_code ec;
    root_ = fs::canonical(root, ec);
    if (ec || !fs::is_directory(root_))
        throw std::runtime_error("--site " + root.string() + ": not a folder");
}

std::optional<fs::path> StaticSite::resolve(std::string_view target) const {
    if (target.empty() || target.front() != '/') return std::nullopt;
    // The cut comes before decoding, so an escaped "%3F" stays part of the file name.
    target = target.substr(0, target.find_first_of("?#"));
    const auto decoded = percentDecoded(target);
    if (!decoded) return std::nullopt;
    fs::path relative;
    // Splitting the decoded text means an escaped "%2F" separates segments too, and an escaped
    // ".." meets the check below.
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Skips the leading slash and doubled ones: "//a//b/" gives a/b, and "/" leaves relative
        // empty, which means the root itself.
        if (segment.empty()) continue;
        if (segment == "." || segment == "..") return std::nullopt;
        for (char c : segment)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F) return std::nullopt;
        relative /= std::string(segment);
    }
    fs::path file = root_ / relative;
    std::error_code ec;
    if (fs::is_directory(file, ec)) file /= "index.html";
    // canonical() also fails when the file doesn't exist, which covers a folder without
    // index.html.
    const fs::path real = fs::canonical(file, ec);
    if (ec || !inside(root_, real) || !fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

std::string_view StaticSite::contentType(const fs::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    // The match is case-sensitive and uses the last extension only: "a.HTML" and "app.js.map" both
    // get the fallback type.
    const std::string ext = file.extension().string();
    for (const auto& [e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

}  // namespace server
