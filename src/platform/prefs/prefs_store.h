// The preferences store: 32-bit integers and strings under case-sensitive keys, kept
// across runs. An absent integer reads 0, an absent string "". Every set is written
// through before it returns (a killed process loses nothing it was told was stored).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace platform {

using PrefValue = std::variant<int32_t, std::string>;

// Thrown when the store cannot be opened, is damaged, or a write fails. Names the file.
class PrefsError : public std::runtime_error {
  public:
    explicit PrefsError(const std::string& what) : std::runtime_error(what) {}
};

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    // 0 when absent or when the key holds a string.
    virtual int32_t getInt(const std::string& key) const = 0;
    // "" when absent or when the key holds an integer.
    virtual std::string getString(const std::string& key) const = 0;
    // Throw PrefsError when the write cannot be made durable.
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    // Every key with its value, in key order.
    virtual std::map<std::string, PrefValue> all() const = 0;
    // Runs `changes` (reads and writes of this store, nothing else: it may run twice) as
    // one change: a reader, or the next start after a kill, sees all of its writes or
    // none. When `changes` or the commit throws, nothing of it is stored and the error is
    // passed on (PrefsError when the change cannot be made durable). A transaction inside
    // another is part of the outer one.
    virtual void transaction(const std::function<void()>& changes) = 0;
};

// A store that lives in memory only (tests, the headless runner without a data folder).
class MemoryPrefsStore : public PrefsStore {
  public:
    bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
    int32_t getInt(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    void setInt(const std::string& key, int32_t value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }
    void deleteKey(const std::string& key) override { values_.erase(key); }
    std::map<std::string, PrefValue> all() const override { return values_; }
    void transaction(const std::function<void()>& changes) override;

  private:
    std::map<std::string, PrefValue> values_;
};

// Opens (or creates) the SQLite store at `path`. Throws PrefsError naming the file when it
// cannot be opened, is locked, or is not a store of ours; the file is then left untouched.
// A new store appears whole or not at all, and a change of ours that a crash interrupted
// is rolled back.
std::unique_ptr<PrefsStore> openSqlitePrefsStore(const std::string& path);

}  // namespace platform
