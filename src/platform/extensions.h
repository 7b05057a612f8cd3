// Facilities that back ends and later layers plug into the engine by type (audio
// output, the ads SDK layer, the share layer, screen capture). get<T>() throws
// MissingReference when none was installed.
#pragma once

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/errors.h"

namespace platform {

class Extensions {
  public:
    template <class T>
    void install(std::shared_ptr<T> facility) {
        items_[std::type_index(typeid(T))] = std::move(facility);
    }
    template <class T>
    T* find() const {
        auto it = items_.find(std::type_index(typeid(T)));
        if (it == items_.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(it->second).get();
    }
    template <class T>
    T& get() const {
        if (T* t = find<T>()) return *t;
        throw MissingReference(std::string("no platform facility installed: ") + typeid(T).name());
    }

  private:
    std::unordered_map<std::type_index, std::any> items_;
};

}  // namespace platform
