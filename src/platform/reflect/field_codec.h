// How a registered field's value is written to and read from JSON (scene files, the
// runner's `set` and `dump`). References are written as the target object's name (or
// null) and read through a RefResolver (scene object ids in files, names in scripts).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"
#include "platform/reflect/field_codec_fwd.h"
#include "platform/reflect/json.h"

namespace platform {

class Component;

[[noreturn]] void throwFieldType(const char* expected, const nlohmann::json& got);

// Numbers are checked for kind and range against the field's type before they are
// stored, so no value reaches a conversion that cannot hold it: an integer field takes
// a JSON integer (not 2.9, not 1e3) within the 32-bit range; a float field a number
// within the float range; a double field any finite number. Each throws
// InvalidArgument naming what was expected and what came.
int intFromJson(const nlohmann::json& j);
float floatFromJson(const nlohmann::json& j);
double doubleFromJson(const nlohmann::json& j);

template <>
struct FieldCodec<int> {
    static nlohmann::json toJson(int v) { return v; }
    static void fromJson(int& v, const nlohmann::json& j, const RefResolver&) {
        v = intFromJson(j);
    }
};

template <>
struct FieldCodec<float> {
    static nlohmann::json toJson(float v) { return v; }
    static void fromJson(float& v, const nlohmann::json& j, const RefResolver&) {
        v = floatFromJson(j);
    }
};

template <>
struct FieldCodec<double> {
    static nlohmann::json toJson(double v) { return v; }
    static void fromJson(double& v, const nlohmann::json& j, const RefResolver&) {
        v = doubleFromJson(j);
    }
};

template <>
struct FieldCodec<bool> {
    static nlohmann::json toJson(bool v) { return v; }
    static void fromJson(bool& v, const nlohmann::json& j, const RefResolver&) {
        if (!j.is_boolean()) throwFieldType("true or false", j);
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::json toJson(const std::string& v) { return v; }
    static void fromJson(std::string& v, const nlohmann::json& j, const RefResolver&) {
        if (!j.is_string()) throwFieldType("a string", j);
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec3> {
    static nlohmann::json toJson(const Vec3& v) { return {v.x, v.y, v.z}; }
    static void fromJson(Vec3& v, const nlohmann::json& j, const RefResolver&) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) throwFieldType("[x, y] or [x, y, z]", j);
        v = {floatFromJson(j[0]), floatFromJson(j[1]), j.size() > 2 ? floatFromJson(j[2]) : 0.f};
    }
};

// A reference to an object, or to the first component of type T on the named object.
template <class T>
struct FieldCodec<Handle<T>> {
    static nlohmann::json toJson(const Handle<T>& h) {
        T* p = h.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return p->name();
        else {
            auto* c = static_cast<const Component*>(p);
            return objectNameOf(*c);
        }
    }
    static void fromJson(Handle<T>& h, const nlohmann::json& j, const RefResolver& r) {
        if (j.is_null()) {
            h.reset();
            return;
        }
        if (!j.is_string()) throwFieldType("an object name or null", j);
        auto obj = r.resolve(j.get<std::string>());
        if (!obj) throw InvalidArgument("no object '" + j.get<std::string>() + "'");
        if constexpr (std::is_same_v<T, GameObject>)
            h = obj;
        else {
            h = obj->template componentHandle<T>();
            if (!h)
                throw InvalidArgument("object '" + j.get<std::string>() +
                                      "' has no component of the field's type");
        }
    }
    static nlohmann::json objectNameOf(const Component& c);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static nlohmann::json toJson(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::toJson(e));
        return a;
    }
    static void fromJson(std::vector<T>& v, const nlohmann::json& j, const RefResolver& r) {
        if (!j.is_array()) throwFieldType("a list", j);
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::fromJson(out[i], j[i], r);
        v = std::move(out);
    }
};

nlohmann::json componentObjectName(const Component& c);

template <class T>
nlohmann::json FieldCodec<Handle<T>>::objectNameOf(const Component& c) {
    return componentObjectName(c);
}

}  // namespace platform
