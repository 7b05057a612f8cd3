/*
 * Checks how scenes are loaded from files and swapped. loadNow() acts at once and returns a result
 * with an error text, while load() only notes the wish, which the end of the next frame carries
 * out. The tests load small scenes by name, then look at the active name, the objects in the
 * graph, the probes' fields and the log. Throughout, a load that fails must leave the current
 * scene as it was.
 */
#include <gtest/gtest.h>

#include "platform/reflect/json.h"
#include "platform/ui/ui_widgets.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;
using testing_support::Probe;

namespace {

// Gives null when there is no object of that name, so tests can assert on the pointer before using
// it.
Probe* probeNamed(platform::Engine& e, const std::string& name) {
    auto h = e.graph().findAny(name);
    return h ? h->getComponent<Probe>() : nullptr;
}

// Looks for a part of a line, so the tests need not repeat the prefix or the rest of a message.
bool logHas(platform::Engine& e, const std::string& part) {
    for (auto& l : e.log().lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(EngineTest, LoadsAFileWithReferencesAndBindings) {
    ASSERT_TRUE(engine.scenes().loadNow("First").ok());
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    Probe* keeper = probeNamed(engine, "Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->label, "kept");
    // References are written as ids in the file and must be resolved to live objects by the time
    // loadNow returns.
    EXPECT_EQ(keeper->target->name(), "Plain");
    ASSERT_EQ(keeper->targets.size(), 2u);
    EXPECT_EQ(keeper->button->object().name(), "Go");  // a component reference pointing forward
    // Loading wakes the components without a frame; start is still to come.
    EXPECT_EQ(keeper->events, (std::vector<std::string>{"wake"}));
    // The drop-in file of the scene adds its objects, with references into the main file.
    Probe* added = probeNamed(engine, "Added By Drop-In");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->target->name(), "Plain");
    EXPECT_EQ(added->object().parent()->name(), "Keeper");
    auto* button = engine.graph().find("Go")->getComponent<platform::Button>();
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_EQ(button->onClick[0].op, "Count");
}

TEST_F(EngineTest, SceneLoadIsDeferredToTheEndOfTheFrameAndCarriesSurvivors) {
    ASSERT_TRUE(engine.scenes().loadNow("First").ok());
    frame();
    // Only a request: the two checks below still see the old scene, which keeps running until the
    // frame ends.
    engine.scenes().load("Second");
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    EXPECT_TRUE(engine.graph().find("Plain"));
    frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
    EXPECT_FALSE(engine.graph().find("Plain"));  // the old scene is gone
    EXPECT_TRUE(engine.graph().find("Keeper"));  // marked to survive
    EXPECT_TRUE(engine.graph().find("Only In Second"));
    // Looked up afresh in the new scene, so this shows that the survivor can be found there. A
    // single "wake" proves that it was carried over and not woken again.
    Probe* keeper = probeNamed(engine, "Keeper");
    EXPECT_EQ(std::count(keeper->events.begin(), keeper->events.end(), "wake"), 1);
}

TEST_F(EngineTest, ALoadsParsedFilesAreReleasedTwoFramesLater) {
    ASSERT_TRUE(engine.scenes().loadNow("First").ok());
    EXPECT_TRUE(engine.scenes().keepsParsedFiles());
    frame();
    // One frame after the load the files are still held; the second frame lets them go.
    EXPECT_TRUE(engine.scenes().keepsParsedFiles());
    frame();
    EXPECT_FALSE(engine.scenes().keepsParsedFiles());
    // A load at the end of a frame keeps its own in the same way.
    engine.scenes().load("First");
    // The load happens at the end of this frame, so the frame itself does not count towards the
    // two that follow.
    frame();
    EXPECT_TRUE(engine.scenes().keepsParsedFiles());
    frame();
    frame();
    EXPECT_FALSE(engine.scenes().keepsParsedFiles());
}

TEST_F(EngineTest, UnknownSceneNameIsLoggedAndTheSceneStays) {
    ASSERT_TRUE(engine.scenes().loadNow("First").ok());
    engine.scenes().load("Nowhere");
    // The unknown name comes to light only here, when the request is carried out, so the result is
    // a log line rather than a return value.
    frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    EXPECT_TRUE(engine.graph().find("Plain"));
    EXPECT_TRUE(logHas(engine, "Scene \"Nowhere\" cannot be loaded"));
}

TEST_F(EngineTest, BadSceneFilesAreReportedWithFileAndPlaceAndTheSceneStays) {
    struct Case {
        const char* scene;
        const char* expected;
    };
    // Each expected text is a part of the message that leads to the fault: the file, the index and
    // name of the object, and the field. "Huge Number" fails while the JSON is being read, whereas
    // "Float Out Of Range" holds a number that can be read but does not fit its field.
    const Case cases[] = {
        {"Broken Syntax", "Assets/Scenes/Broken Syntax.json: not valid JSON at line 3, column"},
        {"Unknown Type", "objects[0] \"Thing\": unknown component type \"NoSuchType\""},
        {"Bad Field", "objects[0] \"Thing\": Probe.number: expected an integer"},
        {"Bad Reference", "objects[0] \"Thing\": Probe.target: no object 'ghost'"},
        {"Duplicate Id", "the id \"x\" is used twice"},
        // Numbers: past a double, past the field's type, or of the wrong kind.
        {"Huge Number", "Assets/Scenes/Huge Number.json: not readable JSON: number overflow"},
        {"Position Out Of Range", "objects[0] \"Thing\": \"position\": out of range"},
        {"Integer Out Of Range",
         "Integer Out Of Range.json: objects[0] \"Thing\": Probe.number: out of range"},
        {"Float Out Of Range", "objects[0] \"Thing\": Probe.weight: out of range"},
        {"Integer With Fraction", "objects[0] \"Thing\": Probe.number: expected an integer"},
    };
    ASSERT_TRUE(engine.scenes().loadNow("First").ok());
    // Counted once before all the cases, so an object left behind by one failed load would also
    // upset the checks of the cases after it.
    const size_t before = engine.graph().objectCount();
    for (const Case& c : cases) {
        auto r = engine.scenes().loadNow(c.scene);
        EXPECT_FALSE(r.ok()) << c.scene;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_EQ(engine.scenes().activeSceneName(), "First");
        // The name alone would not reveal a load that stopped halfway; the unchanged count shows
        // that nothing was added or removed.
        EXPECT_EQ(engine.graph().objectCount(), before) << c.scene;
    }
}
