#include "profile/valid_utf8.h"

namespace profile {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// How long the sequence that `lead` starts is (0: not a lead byte), and the range its
// second byte must lie in (the later ones lie in 0x80 to 0xBF).
struct Lead {
    size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2};
    if (b == 0xE0) return {3, 0xA0};
    if (b == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (b >= 0xE1 && b <= 0xEF) return {3};
    if (b == 0xF0) return {4, 0x90};
    if (b >= 0xF1 && b <= 0xF3) return {4};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // nothing past U+10FFFF
    return {0};
}

}  // namespace

std::string withValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        const Lead lead = leadOf(b);
        size_t n = 1;  // bytes of the sequence that are well-formed so far
        while (n < lead.length && i + n < text.size()) {
            const auto c = static_cast<unsigned char>(text[i + n]);
            const bool fits = n == 1 ? c >= lead.low && c <= lead.high : c >= 0x80 && c <= 0xBF;
            if (!fits) break;
            ++n;
        }
        if (lead.length != 0 && n == lead.length) {
            out.append(text, i, n);
        } else {
            out += kReplacement;
        }
        i += n;
    }
    return out;
}

}  // namespace profile
