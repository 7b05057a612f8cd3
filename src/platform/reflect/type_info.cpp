/*
 * Finds a type's operations and fields by name and runs operations on components. Both
 * callOperation forms look the operation up through the component's own type and pass it to runOp,
 * which fits the argument to the operation's kind before calling it under runGuarded. The last two
 * functions serve the field codecs, for refusing a JSON value of the wrong kind and for writing a
 * component reference.
 */
#include "platform/reflect/type_info.h"

#include "platform/core/callback_boundary.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/reflect/json.h"

namespace platform {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// Scans in registration order, so the first of two operations with one name wins. The pointer
// leads into ops_ and goes stale if another operation is added.
const OperationInfo* TypeInfo::findOp(const std::string& name) const {
    for (auto& o : ops_)
        if (o.name == name) return &o;
    return nullptr;
}

const FieldInfo* TypeInfo::findField(const std::string& name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {

// Runs one operation in the boundary; a missing argument of an int/string operation
// counts as 0 / "" (as a binding without a value would pass).
void runOp(Component& c, const OperationInfo& op, const Arg& arg) {
    Arg a = arg;
    if (kindOf(a) != op.kind) {
        // Only an absent argument is filled in. A string for an int operation, or an int for one
        // taking none, is logged and dropped, because the registered call reads its argument with
        // std::get for exactly its own kind.
        if (kindOf(a) != ArgKind::None) {
            c.services().log.error("Operation " + c.type().name() + "." + op.name + " takes " +
                                   argKindName(op.kind) + ", not " + argKindName(kindOf(a)));
            return;
        }
        if (op.kind == ArgKind::Int) a = 0;
        if (op.kind == ArgKind::String) a = std::string();
    }
    runGuarded(
        c.services().log, [&] { return c.type().name() + "." + op.name; }, [&] { op.call(c, a); });
}

}  // namespace

bool callOperation(Component& target, const std::string& op, const Arg& arg) {
    const OperationInfo* info = target.type().findOp(op);
    if (!info) {
        target.services().log.warning("Trying to Invoke method: " + target.type().name() + "." +
                                      op + " couldn't be called.");
        return false;
    }
    runOp(target, *info, arg);
    return true;
}

int callOperation(GameObject& target, const std::string& op, const Arg& arg) {
    int called = 0;
    Services* services = nullptr;
    auto comps = target.components();  // a call may add components
    for (auto& c : comps) {
        // Checked on each turn, since an earlier operation in this loop may have destroyed a later
        // component.
        if (c->isDestroyed()) continue;
        try {
            services = &c->services();
        } catch (const MissingReference&) {
            continue;
        }
        if (const OperationInfo* info = c->type().findOp(op)) {
            runOp(*c, *info, arg);
            ++called;
        }
    }
    // If no component could give its services there is no log to write to, so 0 is returned
    // silently.
    if (called == 0 && services)
        services->log.warning("No component of '" + target.name() + "' has an operation '" + op +
                              "'");
    return called;
}

[[noreturn]] void throwFieldType(const char* expected, const nlohmann::json& got) {
    throw InvalidArgument(std::string("expected ") + expected + ", got " + got.dump());
}

nlohmann::json componentObjectName(const Component& c) {
    auto obj = c.objectHandle();
    // Null reads back through the handle codec as an empty reference.
    if (!obj) return nullptr;
    return obj->name();
}

}  // namespace platform
