/*
 * Builds JSON snapshots of engine state by reading it through the reflection data, so a newly
 * registered field shows up without a change here. The engine dump walks the object graph and uses
 * the object dump for each node, then adds the static fields and the platform's record.
 * Preferences are dumped separately, from their store alone.
 */
#include "app/scene_dump.h"

#include "platform/core/component.h"
#include "platform/reflect/json.h"
#include "platform/reflect/static_fields.h"
#include "platform/reflect/type_info.h"

namespace app {

using nlohmann::json;

json dumpObject(platform::GameObject& obj) {
    json o;
    o["name"] = obj.name();
    o["tag"] = obj.tag();
    o["active"] = obj.activeSelf();
    o["shown"] = obj.shown();
    const auto p = obj.position();
    o["position"] = {p.x, p.y, p.z};
    json comps = json::object();
    for (auto& c : obj.components()) {
        if (c->isDestroyed()) continue;
        std::string key = c->type().name();
        // JSON keys are unique, so repeated component types get a number: three of type T become
        // "T", "T#2" and "T#3". Without it the later ones would overwrite the first.
        for (int n = 2; comps.contains(key); ++n) key = c->type().name() + "#" + std::to_string(n);
        json fields = json::object();
        for (auto& f : c->type().fields()) {
            try {
                // A getter that throws costs only its own field, whose value becomes the error
                // text; the rest of the object is still dumped.
                fields[f.name] = f.get(*c);
            } catch (const std::exception& e) {
                fields[f.name] = std::string("unreadable: ") + e.what();
            }
        }
        comps[key] = fields;
    }
    o["components"] = comps;
    return o;
}

json dumpEngine(platform::Engine& engine) {
    json d;
    d["scene"] = engine.scenes().activeSceneName();
    json objects = json::array();
    engine.graph().walk([&](platform::GameObject& o) { objects.push_back(dumpObject(o)); });
    d["objects"] = objects;
    json statics = json::object();
    for (auto& [name, entry] : engine.statics().entries()) statics[name] = entry.get();
    d["statics"] = statics;
    d["platform"] = engine.platformRecord();
    return d;
}

json dumpPrefs(const platform::PrefsStore& prefs) {
    // Starts as an object so that an empty store gives {} and not null. The visit then stores each
    // value as the type it holds, so numbers and strings stay distinct in the JSON.
    json j = json::object();
    // Not a structured binding: a lambda may not capture one before C++20's amendment,
    // which clang 14 does not implement.
    for (auto& entry : prefs.all()) std::visit([&](auto&& v) { j[entry.first] = v; }, entry.second);
    return j;
}

}  // namespace app
