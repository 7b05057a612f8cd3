// Facilities that back ends and later layers plug into the engine by type (audio
// output, the ads SDK layer, the share layer, screen capture). This is the one way a
// component reaches them: services().facilities.get<T>() or find<T>(). The engine owns
// the facilities (shared: an installer may keep its own reference) and drops them when
// it is destroyed, after its objects.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/errors.h"

namespace platform {

// The C++ name of a type as written in code ("platform::ShareLayer"), for messages.
std::string readableTypeName(const std::type_info& type);

class Facilities {
  public:
    // Installs (or replaces) the facility of type T. A pointer from find<T> or get<T> to a
    // replaced facility dangles once nothing else holds it.
    template <class T>
    void install(std::shared_ptr<T> facility) {
        items_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(facility));
    }
    // The installed facility of type T, or nullptr. Valid while the engine lives.
    template <class T>
    T* find() const {
        auto it = items_.find(std::type_index(typeid(T)));
        return it == items_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The installed facility of type T; throws MissingReference naming T when none is.
    template <class T>
    T& get() const {
        if (T* t = find<T>()) return *t;
        throw MissingReference("no platform facility installed: " + readableTypeName(typeid(T)));
    }

    // The engine's one T, made (default-constructed) the first time it is asked for: state
    // of a game folder that belongs to one engine (the chosen seats, a pending resume),
    // never to the process. Valid while the engine lives.
    template <class T>
    T& state() {
        if (T* t = find<T>()) return *t;
        auto made = std::make_shared<T>();
        T& ref = *made;
        install<T>(std::move(made));
        return ref;
    }

  private:
    // Keyed by the exact type installed, so the void pointer is always cast back to it.
    std::unordered_map<std::type_index, std::shared_ptr<void>> items_;
};

}  // namespace platform
