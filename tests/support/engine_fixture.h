// An engine over the fixture scenes in tests/platform/engine/fixtures, with the Probe type.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/reflect/type_registry.h"
#include "support/probe_component.h"

namespace testing_support {

inline platform::TypeRegistry& fixtureTypes() {
    // The registry is built once, on the first call, and the engines of all tests refer to that
    // same object.
    static platform::TypeRegistry r = [] {
        platform::TypeRegistry t;
        platform::registerPlatformTypes(t);
        t.add(Probe::typeInfo());
        return t;
    }();
    return r;
}

class EngineTest : public ::testing::Test {
  protected:
    EngineTest()
        : engine(fixtureTypes(), std::make_unique<platform::MemoryPrefsStore>(),
                 std::string(LUDO_CONTENT_ROOT_FOR_TESTS) + "/tests/platform/engine/fixtures") {}

    // A shown object with a Probe, woken and bound to the engine.
    Probe& probeOn(const std::string& name, platform::GameObject* parent = nullptr) {
        // The component is added before the object is adopted and woken, so both steps include the
        // Probe.
        auto& obj = engine.graph().createObject(name, parent);
        auto& p = obj.addComponent<Probe>();
        engine.adopt(obj);
        engine.wakeShown();
        return p;
    }
    void frame(double dt = 1.0 / 30) { engine.step(dt); }
    void runFor(double seconds, double dt = 1.0 / 30) {
        // Runs whole steps until the end time is reached, so 0.05 seconds at the default rate
        // takes two steps and ends near 0.067. The small tolerance in the loop stops rounding in
        // the summed time from adding an extra step.
        const double end = engine.clock().time + seconds;
        while (engine.clock().time < end - 1e-9) engine.step(dt);
    }

    platform::Engine engine;
};

}  // namespace testing_support
