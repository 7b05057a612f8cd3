// Class-level fields of the game's components ("MainMenuManager.howManyPlayers", square
// records, the live shell), by name so the runner can dump and set them. Each engine
// holds one value of each, shared by every instance of the class in that engine and by
// nothing in another: the type registry declares the fields once (StaticFieldDeclarations),
// and each engine makes its own table of values from the declarations at its start.
// Used on the engine's thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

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
    StaticFields() = default;
    StaticFields(StaticFields&&) = default;
    StaticFields& operator=(StaticFields&&) = default;
    StaticFields(const StaticFields&) = delete;
    StaticFields& operator=(const StaticFields&) = delete;

    // The value of the declared field `name`, owned by this table and valid while it
    // lives. Throws MissingReference when no field of that name and type was declared.
    template <class T>
    T& value(const std::string& name) {
        auto it = values_.find(name);
        if (it == values_.end() || it->second.type != std::type_index(typeid(T)))
            throw MissingReference("no class-level field " + name + " of that type");
        return *static_cast<T*>(it->second.value.get());
    }

    // A plain value this table does not own (a test's probe), set through its field
    // codec; `field` must outlive the table.
    template <class T>
    void add(const std::string& name, T* field) {
        entries_[name] = plainEntry(field);
    }

    const std::map<std::string, Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }

  private:
    friend class StaticFieldDeclarations;
    struct Slot {
        std::shared_ptr<void> value;
        std::type_index type;
    };

    // Set through the codec: a value of the wrong kind or out of the type's range is
    // refused (InvalidArgument) and the field keeps its value.
    template <class T>
    static Entry plainEntry(T* field) {
        return {[field] { return FieldCodec<T>::toJson(*field); },
                [field](const nlohmann::json& j) {
                    T value{};
                    FieldCodec<T>::fromJson(value, j, noReferences());
                    *field = std::move(value);
                }};
    }
    template <class T>
    T* own(const std::string& name, T initial) {
        auto value = std::make_shared<T>(std::move(initial));
        T* field = value.get();
        values_.insert_or_assign(name, Slot{std::move(value), std::type_index(typeid(T))});
        return field;
    }

    // Class-level plain values hold no references: this resolver answers nothing.
    static const RefResolver& noReferences();

    std::map<std::string, Entry> entries_;
    std::map<std::string, Slot> values_;
};

// The class-level fields of the registered types, declared once; makeTable gives an
// engine its own values.
class StaticFieldDeclarations {
  public:
    // A plain value, starting at `initial`, dumped and set through its field codec.
    template <class T>
    void add(const std::string& name, T initial = T{}) {
        makers_[name] = [name, initial](StaticFields& table) {
            table.entries_[name] = StaticFields::plainEntry(table.own<T>(name, initial));
        };
    }
    // A class-level handle to the live instance, shown as its object's name; only the
    // class itself sets it, so the runner's `set` is refused.
    template <class T>
    void addInstance(const std::string& name) {
        makers_[name] = [name](StaticFields& table) {
            const Handle<T>* field = table.own<Handle<T>>(name, {});
            table.entries_[name] = {
                [field] { return FieldCodec<Handle<T>>::toJson(*field); },
                [name](const nlohmann::json&) {
                    throw InvalidArgument(name + " is set by the component itself");
                }};
        };
    }

    // A table of every declared field at its initial value.
    StaticFields makeTable() const {
        StaticFields table;
        for (const auto& [name, make] : makers_) make(table);
        return table;
    }

  private:
    std::map<std::string, std::function<void(StaticFields&)>> makers_;
};

}  // namespace platform
