// The component types that scene files can name, by type name.
#pragma once

#include <map>
#include <string>

#include "platform/reflect/type_info.h"

namespace platform {

class TypeRegistry {
  public:
    void add(const TypeInfo& t) { types_[t.name()] = &t; }
    // nullptr when no type has that name.
    const TypeInfo* find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*>& all() const { return types_; }

  private:
    std::map<std::string, const TypeInfo*> types_;
};

}  // namespace platform
