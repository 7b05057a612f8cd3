/*
 * Finds objects by walking the scene graph. lookUpObject picks the search from the key's prefix,
 * testing "@op:" before the general "@", which would otherwise read it as a type name, and leaves
 * bound buttons to buttonBoundTo.
 */
#include "app/object_lookup.h"

#include "platform/core/component.h"
#include "platform/reflect/type_info.h"

namespace app {

using platform::Button;
using platform::GameObject;
using platform::Handle;

Button* buttonBoundTo(platform::Engine& engine, const std::string& op, bool acceptingOnly,
                      bool opIsSuffix) {
    Button* found = nullptr;
    engine.graph().walk([&](GameObject& o) {
        // The callback cannot end the walk, so once a button is found the remaining visits return
        // at once and the first match stands.
        if (found || !o.shown()) return;
        auto* b = o.getComponent<Button>();
        if (!b || (acceptingOnly && !b->acceptsClicks())) return;
        for (auto& binding : b->onClick) {
            // As a suffix, "Roll" matches a binding to "StartRoll"; otherwise the names must be
            // equal.
            const bool match = opIsSuffix ? binding.op.ends_with(op) : binding.op == op;
            if (match) {
                found = b;
                return;
            }
        }
    });
    return found;
}

Handle<GameObject> lookUpObject(platform::Engine& engine, const std::string& key,
                                std::string& error) {
    if (key.starts_with("@op:")) {
        if (Button* b = buttonBoundTo(engine, key.substr(4), false)) return b->objectHandle();
        error = "no shown button is bound to the operation " + key.substr(4);
        return {};
    }
    // A lone "@" names no type and falls through to the search by object name.
    if (key.starts_with("@") && key.size() > 1) {
        const std::string type = key.substr(1);
        Handle<GameObject> found;
        engine.graph().walk([&](GameObject& o) {
            if (found) return;
            // Components already destroyed but still listed are passed over, so they cannot make
            // their object match.
            for (auto& c : o.components())
                if (!c->isDestroyed() && c->type().name() == type) {
                    found = o.handle();
                    return;
                }
        });
        if (!found) error = "no object carries a component of type " + type;
        return found;
    }
    // A shown object first, then any object of that name.
    if (auto h = engine.graph().find(key)) return h;
    if (auto h = engine.graph().findAny(key)) return h;
    error = "no object named \"" + key + "\"";
    return {};
}

}  // namespace app
