#include "platform/prefs/empty_store.h"

#include <cstddef>
#include <string_view>

namespace platform::sqlite_prefs {
namespace {

// A stretch of the file that is not zero.
struct Stretch {
    size_t offset;
    size_t size;
    const char* bytes;
};

#include "platform/prefs/empty_store_image.inc"

}  // namespace

std::string emptyStoreImage() {
    std::string file(kEmptyStoreSize, '\0');
    for (const Stretch& s : kEmptyStoreStretches) file.replace(s.offset, s.size, s.bytes, s.size);
    return file;
}

}  // namespace platform::sqlite_prefs
