// Class-level fields of the game's components ("MainMenuManager.howManyPlayers", square
// records), registered by name so the runner can dump and set them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/handle.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"

namespace platform {

class StaticFields {
  public:
    struct Entry {
        std::function<nlohmann::json()> get;
        std::function<void(const nlohmann::json&)> set;
    };
    // The process-wide table.
    static StaticFields& global();

    // A plain value, set through its field codec: a value of the wrong kind or out of
    // the type's range is refused (InvalidArgument) and the field keeps its value.
    template <class T>
    void add(const std::string& name, T* field) {
        entries_[name] = {[field] { return FieldCodec<T>::toJson(*field); },
                          [field](const nlohmann::json& j) {
                              T value{};
                              FieldCodec<T>::fromJson(value, j, noReferences());
                              *field = std::move(value);
                          }};
    }
    void add(const std::string& name, Entry e) { entries_[name] = std::move(e); }
    // A class-level handle to the live instance, shown as its object's name; only the
    // class itself sets it, so `set` is refused.
    template <class T>
    void addInstance(const std::string& name, const Handle<T>* field) {
        entries_[name] = {[field] { return FieldCodec<Handle<T>>::toJson(*field); },
                          [name](const nlohmann::json&) {
                              throw InvalidArgument(name + " is set by the component itself");
                          }};
    }
    const std::map<std::string, Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }

  private:
    // Class-level plain values hold no references: this resolver answers nothing.
    static const RefResolver& noReferences();

    std::map<std::string, Entry> entries_;
};

}  // namespace platform
