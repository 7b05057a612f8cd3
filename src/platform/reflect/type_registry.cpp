/*
 * Defines the registry's special members here because destroying the owned StaticFieldDeclarations
 * through unique_ptr needs its complete type.
 */
#include "platform/reflect/type_registry.h"

#include "platform/reflect/static_fields.h"

namespace platform {

TypeRegistry::TypeRegistry() : statics_(std::make_unique<StaticFieldDeclarations>()) {}
TypeRegistry::~TypeRegistry() = default;
TypeRegistry::TypeRegistry(TypeRegistry&&) noexcept = default;
TypeRegistry& TypeRegistry::operator=(TypeRegistry&&) noexcept = default;

}  // namespace platform
