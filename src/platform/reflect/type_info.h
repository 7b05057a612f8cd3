// Operations and fields of a component type, registered by name once per type. Scene
// files, button bindings, delayed and repeating calls, tween completions and the
// headless runner reach components only through this description.
//
// A component type describes itself in one written-out function:
//
//   const TypeInfo& GameManager::typeInfo() {
//       static const TypeInfo info = TypeInfo::of<GameManager>("GameManager")
//           .op("DiceRoll", &GameManager::DiceRoll)
//           .field("playerTurn", &GameManager::playerTurn);
//       return info;
//   }
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/component.h"
#include "platform/reflect/field_codec_fwd.h"

namespace platform {

struct OperationInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct FieldInfo {
    std::string name;
    std::function<nlohmann::json(const Component&)> get;
    // Throws InvalidArgument when the value does not fit the field.
    std::function<void(Component&, const nlohmann::json&, const RefResolver&)> set;
};

class TypeInfo {
  public:
    template <class C>
    static TypeInfo of(std::string name) {
        TypeInfo t(std::move(name));
        if constexpr (std::is_default_constructible_v<C>)
            t.create_ = [] { return std::static_pointer_cast<Component>(std::make_shared<C>()); };
        // A type that does not declare update() (nor a base between it and Component)
        // needs no every-frame call.
        t.updates_ = !std::is_same_v<decltype(&C::update), void (Component::*)()>;
        return t;
    }

    const std::string& name() const { return name_; }
    // Whether the type has an every-frame callback of its own.
    bool updates() const { return updates_; }
    // A new component of this type, or nullptr when the type cannot be made from a file.
    std::shared_ptr<Component> create() const { return create_ ? create_() : nullptr; }

    template <class C>
    TypeInfo&& op(std::string name, void (C::*fn)()) && {
        ops_.push_back({std::move(name), ArgKind::None,
                        [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); }});
        return std::move(*this);
    }
    template <class C>
    TypeInfo&& op(std::string name, void (C::*fn)(int)) && {
        ops_.push_back({std::move(name), ArgKind::Int, [fn](Component& c, const Arg& a) {
                            (static_cast<C&>(c).*fn)(std::get<int>(a));
                        }});
        return std::move(*this);
    }
    template <class C>
    TypeInfo&& op(std::string name, void (C::*fn)(std::string)) && {
        ops_.push_back({std::move(name), ArgKind::String, [fn](Component& c, const Arg& a) {
                            (static_cast<C&>(c).*fn)(std::get<std::string>(a));
                        }});
        return std::move(*this);
    }
    // A class-wide operation reached through any instance's name.
    // A class-level operation: given the services of the engine of the component it is
    // called on.
    TypeInfo&& staticOp(std::string name, void (*fn)(Services&, std::string)) && {
        ops_.push_back({std::move(name), ArgKind::String, [fn](Component& c, const Arg& a) {
                            fn(c.services(), std::get<std::string>(a));
                        }});
        return std::move(*this);
    }

    template <class C, class T>
    TypeInfo&& field(std::string name, T C::*member) && {
        fields_.push_back({std::move(name),
                           [member](const Component& c) {
                               return FieldCodec<T>::toJson(static_cast<const C&>(c).*member);
                           },
                           [member](Component& c, const nlohmann::json& j, const RefResolver& r) {
                               FieldCodec<T>::fromJson(static_cast<C&>(c).*member, j, r);
                           }});
        return std::move(*this);
    }
    // A field read and written through functions (for values kept elsewhere).
    TypeInfo&& property(
        std::string name, std::function<nlohmann::json(const Component&)> get,
        std::function<void(Component&, const nlohmann::json&, const RefResolver&)> set) && {
        fields_.push_back({std::move(name), std::move(get), std::move(set)});
        return std::move(*this);
    }

    const OperationInfo* findOp(const std::string& name) const;
    const FieldInfo* findField(const std::string& name) const;
    const std::vector<OperationInfo>& ops() const { return ops_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }

    TypeInfo(TypeInfo&&) = default;
    TypeInfo& operator=(TypeInfo&&) = default;

  private:
    explicit TypeInfo(std::string name) : name_(std::move(name)) {}
    std::string name_;
    bool updates_ = true;
    std::function<std::shared_ptr<Component>()> create_;
    std::vector<OperationInfo> ops_;
    std::vector<FieldInfo> fields_;
};

// Calls `op` on every live, enabled component of `target` whose type declares it,
// inside the callback boundary. Logs and returns 0 when no component declares it, or the
// argument kind does not match.
int callOperation(GameObject& target, const std::string& op, const Arg& arg);
// Calls `op` on one component. Logs and returns false when its type does not declare it.
bool callOperation(Component& target, const std::string& op, const Arg& arg);

}  // namespace platform
