// The component types that scene files can name, by type name, and the class-level
// fields those types declare (static_fields.h). A registry is filled once and may serve
// any number of engines, each of which must not outlive it; it is not changed while they
// run.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/reflect/type_info.h"

namespace platform {

class StaticFieldDeclarations;

class TypeRegistry {
  public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(TypeRegistry&&) noexcept;
    TypeRegistry& operator=(TypeRegistry&&) noexcept;

    void add(const TypeInfo& t) { types_[t.name()] = &t; }
    // nullptr when no type has that name.
    const TypeInfo* find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*>& all() const { return types_; }

    // The class-level fields of the types, of which each engine makes its own values.
    StaticFieldDeclarations& statics() { return *statics_; }
    const StaticFieldDeclarations& statics() const { return *statics_; }

  private:
    std::map<std::string, const TypeInfo*> types_;
    std::unique_ptr<StaticFieldDeclarations> statics_;
};

}  // namespace platform
