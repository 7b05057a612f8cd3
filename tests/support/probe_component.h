// A small component for engine tests: records what the engine asked of it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reflect/field_codec.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace testing_support {

// Registers itself through typeInfo() so that tests can reach its operations and fields by name.
// The two recording lists and the update counter are left out of that table, so tests read them
// straight from the object.
class Probe : public platform::Component {
  public:
    // Built on the first call and shared by all probes after that. It is static so that code
    // without an instance can use it.
    static const platform::TypeInfo& typeInfo() {
        static const platform::TypeInfo info = platform::TypeInfo::of<Probe>("Probe")
                                                   .op("Ping", &Probe::Ping)
                                                   .op("Count", &Probe::Count)
                                                   .op("Say", &Probe::Say)
                                                   .op("Fail", &Probe::Fail)
                                                   .field("label", &Probe::label)
                                                   .field("number", &Probe::number)
                                                   .field("weight", &Probe::weight)
                                                   .field("target", &Probe::target)
                                                   .field("targets", &Probe::targets)
                                                   .field("button", &Probe::button);
        return info;
    }
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void wake() override { events.push_back("wake"); }
    void start() override { events.push_back("start"); }
    // Counted rather than logged, so the order of the other events stays readable however many
    // updates run.
    void update() override { ++updates; }
    // Keeps the name, not a reference, so the record still reads well once the other object is
    // gone.
    void onTriggerEnter(platform::GameObject& other) override {
        contacts.push_back(other.name());
        events.push_back("enter " + other.name());
    }
    void onDestroy() override { events.push_back("destroy"); }

    void Ping() { events.push_back("Ping"); }
    void Count(int n) { events.push_back("Count " + std::to_string(n)); }
    void Say(std::string s) { events.push_back("Say " + s); }
    // Logs before throwing, so a test can tell a call that failed from one that never arrived.
    void Fail() {
        events.push_back("Fail-before");
        throw std::runtime_error("deliberate failure");
    }

    std::string label;
    int number = 0;
    float weight = 0;
    platform::Handle<platform::GameObject> target;
    std::vector<platform::Handle<platform::GameObject>> targets;
    platform::Handle<platform::Button> button;  // a component listed later in the file

    // One list for callbacks and operations alike, so their relative order can be checked: wake,
    // start and Count(3) give "wake", "start", "Count 3".
    std::vector<std::string> events;
    std::vector<std::string> contacts;
    int updates = 0;
};

}  // namespace testing_support
