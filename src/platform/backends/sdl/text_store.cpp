/*
 * Packs rendered texts into one string of bytes and reads them back. The layout is the magic, a
 * checksum, then a body of identity, text count and texts, with numbers stored lowest byte first
 * in fixed widths. encodeTextStore builds the body before the header, since the checksum covers
 * it; decodeTextStore checks magic, checksum and identity before it reads a text. The two walk the
 * same fields in the same order, so a change to one needs the same change in the other.
 */
#include "platform/backends/sdl/internal/text_store.h"

#include <cstring>

namespace platform::sdl {

namespace {

constexpr std::string_view kMagic = "LUDOTXT1";
// The magic is 8 bytes long, so the checksum starts at byte 8 and the body at byte 16.
constexpr size_t kChecksumAt = kMagic.size();
constexpr size_t kBodyAt = kChecksumAt + 8;

// 300 in two bytes becomes 44, 1. Higher bytes are dropped without notice, so a value must fit its
// width: 70000 in two bytes would read back as 4464.
void putLittle(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Reads the file front to back; every read checks that the bytes are there.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool number(int bytes, uint64_t& value) {
        // at_ never passes the end, so the subtraction cannot wrap, while adding a huge count read
        // from the file to at_ could.
        if (bytes_.size() - at_ < static_cast<size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += bytes;
        return true;
    }
    // `out` is a view into the bytes being read, not a copy, and lasts only as long as they do.
    bool take(size_t count, std::string_view& out) {
        if (bytes_.size() - at_ < count) return false;
        out = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

// FNV-1a over 8-byte words (the tail byte by byte): fast enough to check a file of
// every text of a frame well inside the frame.
uint64_t textStoreChecksum(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        // The copy allows a word to start at any address. Its value follows the machine's byte
        // order, and so does the checksum.
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
        // Multiplying carries changes only towards the high bits; the shift brings them back down
        // to the low ones.
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return h;
}

std::string encodeTextStore(std::string_view identity,
                            const std::unordered_map<std::string, StoredText>& texts) {
    std::string body;
    putLittle(body, identity.size(), 4);
    body.append(identity);
    putLittle(body, texts.size(), 4);
    for (const auto& [key, text] : texts) {
        putLittle(body, key.size(), 4);
        body.append(key);
        putLittle(body, static_cast<uint64_t>(text.width), 2);
        putLittle(body, static_cast<uint64_t>(text.height), 2);
        putLittle(body, static_cast<uint64_t>(text.pixelSize), 2);
        // No length is written: the decoder takes width * height bytes, so a 20 by 10 text must
        // have exactly 200 here.
        body.append(reinterpret_cast<const char*>(text.coverage.data()), text.coverage.size());
    }
    std::string file(kMagic);
    putLittle(file, textStoreChecksum(body), 8);
    return file + body;
}

bool decodeTextStore(std::string_view bytes, std::string_view identity,
                     std::unordered_map<std::string, StoredText>& texts, std::string& error) {
    texts.clear();
    auto refuse = [&](const char* why) {
        // Texts read before the bad one are dropped too, so the caller gets the whole store or an
        // empty map.
        texts.clear();
        error = why;
        return false;
    };
    if (bytes.size() < kBodyAt || bytes.substr(0, kMagic.size()) != kMagic)
        return refuse("not a file of rendered texts");
    Reader header(bytes.substr(kChecksumAt, 8));
    uint64_t checksum = 0;
    // The result needs no check, as the size test above guarantees these 8 bytes.
    header.number(8, checksum);
    const std::string_view body = bytes.substr(kBodyAt);
    if (textStoreChecksum(body) != checksum) return refuse("the file was cut short or altered");
    Reader in(body);
    uint64_t length = 0, count = 0;
    std::string_view made;
    if (!in.number(4, length) || !in.take(length, made)) return refuse("the file was cut short");
    if (made != identity) return refuse("made with other fonts or another text library");
    if (!in.number(4, count)) return refuse("the file was cut short");
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t keyLength = 0, width = 0, height = 0, pixelSize = 0;
        std::string_view key, coverage;
        if (!in.number(4, keyLength) || !in.take(keyLength, key) || !in.number(2, width) ||
            !in.number(2, height) || !in.number(2, pixelSize))
            return refuse("the file was cut short");
        if (width == 0 || height == 0 || width > kStoredTextMaxSide ||
            height > kStoredTextMaxSide || pixelSize == 0 || pixelSize > kStoredTextMaxPixelSize)
            return refuse("a text of an impossible size");
        if (!in.take(width * height, coverage)) return refuse("the file was cut short");
        // The key and the coverage are copied out of the file's bytes here; if a key comes twice,
        // the later text replaces the earlier.
        StoredText& text = texts[std::string(key)];
        text.width = static_cast<int>(width);
        text.height = static_cast<int>(height);
        text.pixelSize = static_cast<int>(pixelSize);
        text.coverage.assign(coverage.begin(), coverage.end());
    }
    if (!in.atEnd()) return refuse("bytes after the last text");
    return true;
}

}  // namespace platform::sdl
