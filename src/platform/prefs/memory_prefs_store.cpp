// Reads of the in-memory preferences store (a key holding the other type reads as absent)
// and its transactions.
#include "platform/prefs/prefs_store.h"

namespace platform {

int32_t MemoryPrefsStore::getInt(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const int32_t* value = std::get_if<int32_t>(&found->second);
    return value ? *value : 0;
}

std::string MemoryPrefsStore::getString(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return "";
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : "";
}

void MemoryPrefsStore::transaction(const std::function<void()>& changes) {
    std::map<std::string, PrefValue> before = values_;
    try {
        changes();
    } catch (...) {
        values_ = std::move(before);
        throw;
    }
}

}  // namespace platform
