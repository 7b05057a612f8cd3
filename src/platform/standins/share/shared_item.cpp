/*
 * Reads a send intent into a SharedItem, stopping at the first check that fails. Without a stream
 * the text alone decides; with one, the path, the read and the PNG check must pass in turn before
 * the picture is filled in. After a failure the item can still hold the text, so callers must go
 * by the return value.
 */
#include "platform/standins/share/shared_item.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/core/files.h"

namespace platform {

bool readSharedItem(const Intent& send, SharedItem& item, std::string& error) {
    const std::string* stream = send.extra(Intent::EXTRA_STREAM);
    const std::string* text = send.extra(Intent::EXTRA_TEXT);
    item = SharedItem{};
    item.text = text ? *text : "";
    if (!stream) {
        if (item.text.empty()) error = "nothing to share: no picture and no text";
        return !item.text.empty();
    }
    const std::string source = pathOfFileUri(*stream);
    if (source.empty() || source.front() != '/') {
        error = "only local files can be shared, not " + *stream;
        return false;
    }
    ReadResult read = Files().readAll(source);
    if (!read.ok()) {
        error = read.error;
        return false;
    }
    if (send.type == "image/png" && !isWholePng(read.bytes)) {
        error = source + " is not a whole PNG picture";
        return false;
    }
    item.hasPicture = true;
    item.picture = std::move(read.bytes);
    item.extension = std::filesystem::path(source).extension().string();
    // The extension includes its dot; a picture read from "x.txt" becomes ".png" too.
    if (item.extension.empty() || item.extension == ".txt") item.extension = ".png";
    return true;
}

bool isWholePng(const std::vector<uint8_t>& bytes) {
    static constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // An empty IEND chunk: length 0, the name, and its fixed checksum.
    static constexpr std::array<uint8_t, 12> kEnd{0,   0,   0,    0,    'I',  'E',
                                                  'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // The size test (8 + 12 = 20 bytes) comes first so that both comparisons stay inside the
    // buffer.
    return bytes.size() >= kSignature.size() + kEnd.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) &&
           std::equal(kEnd.begin(), kEnd.end(), bytes.end() - kEnd.size());
}

}  // namespace platform
