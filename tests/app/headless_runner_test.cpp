/*
 * Feeds short scripts to app::runScript on a live engine and checks the status, the printed text
 * and the error text. The fixture loads the scene "First" and registers one static field; its
 * run() then plays a script and captures both streams. What a script changed is read back from the
 * dumped JSON, from the engine's objects or from the static field. The engine lives for a whole
 * test, so a later script in the same test sees what an earlier one did, while the captured text
 * starts empty on each run.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/script_line.h"
#include "platform/core/random.h"
#include "platform/reflect/json.h"
#include "platform/reflect/static_fields.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;

namespace {
int probeLevel = 0;  // a class-level field for `set static`
}  // namespace

class RunnerTest : public EngineTest {
  protected:
    void SetUp() override {
        // Registers the variable's address under the class and field names that `set static Probe
        // level` gives, so an accepted value lands in probeLevel itself.
        engine.statics().add("Probe.level", &probeLevel);
        ASSERT_TRUE(engine.scenes().loadNow("First").ok());
    }
    // Returns the runner's status: 0 when the script ran through, 2 when a line was refused. The
    // captured text stays readable until the next call.
    int run(const std::string& script) {
        out.str("");
        err.str("");
        std::istringstream in(script);
        return app::runScript(engine, in, out, err);
    }
    std::ostringstream out, err;
};

TEST(ScriptLineTest, BlanksSeparateAndQuotesGroup) {
    std::string error;
    // Two blanks separate like one and a tab separates too, while an empty pair of quotes still
    // makes a word, here the fourth.
    auto w = app::splitScriptLine("click  \"Main Menu Manager\" x\t\"\"", error);
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, (std::vector<std::string>{"click", "Main Menu Manager", "x", ""}));
    // A comment is a valid line with no words, whereas an unclosed quote gives no result at all.
    EXPECT_TRUE(app::splitScriptLine("# a comment", error)->empty());
    EXPECT_FALSE(app::splitScriptLine("click \"open", error));
}

TEST_F(RunnerTest, BadLinesStopWithTheirLineNumberAndStatusTwo) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // The numbers sit at the edges of their types: 2147483648 is one above the largest 32-bit int,
    // 4294967297 would wrap to 1 if it were cut to 32 bits, and 1e39 is beyond the largest float.
    // A fraction such as 2.9 is refused, not rounded.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"wait soon", "\"soon\" is not a number of seconds"},
        {"click Nobody", "no object named \"Nobody\""},
        {"call Keeper NoSuchOp", "has an operation \"NoSuchOp\""},
        {"call Keeper Count many", "needs an integer argument"},
        {"die 7", "a die shows 1 to 6"},
        {"set Keeper Probe number \"x\"", "expected an integer"},
        // Numbers are checked for kind and range against the field's type.
        {"set Keeper Probe number 18446744073709551615", "Probe.number: out of range"},
        {"set Keeper Probe number 2147483648", "Probe.number: out of range"},
        {"set Keeper Probe number 2.9", "Probe.number: expected an integer, got 2.9"},
        {"set Keeper Probe weight 1e39", "Probe.weight: out of range"},
        {"set static Probe level 1e300", "Probe.level: expected an integer"},
        {"set static Probe level 2.9", "Probe.level: expected an integer"},
        {"set static Probe level 4294967297", "Probe.level: out of range"},
        {"set static Probe level \"two\"", "Probe.level: expected an integer"},
        {"click @op:Nothing", "no shown button is bound to the operation Nothing"},
        {"key space", "unknown key"},
        {"type Keeper hello", "is not a text input"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run("frames 1\n# comment\n\n" + c.line + "\nframes 1\n"), 2) << c.line;
        EXPECT_EQ(err.str().rfind("line 4: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    }
    EXPECT_EQ(probeLevel, 0);  // a refused value leaves the field as it was
    // An accepted value through the same path shows that the refusals above came from the values
    // and not from the field's name.
    EXPECT_EQ(run("set static Probe level -7\n"), 0) << err.str();
    EXPECT_EQ(probeLevel, -7);
}

TEST_F(RunnerTest, CallsClicksSetsAndDumps) {
    // The quoted words reach Say as one argument. The click gives no argument, so the 3 in "Count
    // 3" comes from the button's own binding.
    EXPECT_EQ(run("call Keeper Say \"two words\"\n"
                  "click @op:Count\n"
                  "set Keeper Probe number 42\n"
                  "set Keeper Probe target Go\n"
                  "dump Keeper\n"),
              0)
        << err.str();
    // The whole output parses as one JSON value because `dump Keeper` is the one command here that
    // prints.
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["name"], "Keeper");
    EXPECT_EQ(j["components"]["Probe"]["number"], 42);
    EXPECT_EQ(j["components"]["Probe"]["target"], "Go");
    auto* probe = engine.graph().find("Keeper")->getComponent<testing_support::Probe>();
    EXPECT_NE(std::find(probe->events.begin(), probe->events.end(), "Say two words"),
              probe->events.end());
    EXPECT_NE(std::find(probe->events.begin(), probe->events.end(), "Count 3"),
              probe->events.end());
}

TEST_F(RunnerTest, WholeDumpHasSceneObjectsStaticsAndPlatform) {
    EXPECT_EQ(run("scene Second\nwait 0.5\ndump\nprefs\n"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const auto d = nlohmann::json::parse(first);
    EXPECT_EQ(d["scene"], "Second");
    // The scene "First", which SetUp loaded through loadNow, is not in this list.
    EXPECT_EQ(d["platform"]["sceneLoads"], nlohmann::json::array({"Second"}));
    // The clock reads one frame more than the wait, about 0.533 s.
    EXPECT_NEAR(d["platform"]["time"].get<double>(), 0.5 + 1.0 / 30, 1e-6);
    ASSERT_TRUE(d["statics"].is_object());
    std::vector<std::string> names;
    for (auto& o : d["objects"]) names.push_back(o["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Only In Second", "Keeper", "Added By Drop-In"}));
    // Each printing command writes one line, so the second is the answer to `prefs`: an empty
    // store.
    EXPECT_EQ(second, "{}");
}

TEST_F(RunnerTest, PrefsAndDumpPrintEveryValueAlsoOneWithInvalidUtf8) {
    // An older version stored text as it came; the print shows each bad byte as U+FFFD.
    engine.prefs().setString("PlayerUserName", "Ann\xFF");
    // A sound value beside the damaged ones must still come out unchanged. Keys and object names
    // are damaged as well as values, since nlohmann's dump throws on invalid UTF-8 unless it is
    // told to replace it.
    engine.prefs().setInt("money", 5);
    engine.prefs().setString("bad \xC3 key", "x");
    engine.graph().find("Keeper")->setName("Keeper\xFE");
    EXPECT_EQ(run("prefs\ndump\n"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const auto p = nlohmann::json::parse(first);
    EXPECT_EQ(p["PlayerUserName"], "Ann\xEF\xBF\xBD");
    EXPECT_EQ(p["money"], 5);
    EXPECT_EQ(p["bad \xEF\xBF\xBD key"], "x");
    EXPECT_NE(second.find("Keeper\xEF\xBF\xBD"), std::string::npos) << second;
}

TEST_F(RunnerTest, LogPrintsOnlyNewLines) {
    engine.log().info("before");
    // The second command fails on purpose: what `log` printed before it stays in the output, and
    // the refusal adds nothing there.
    EXPECT_EQ(run("log\ncall Keeper NoSuchThingAtAll\n"), 2);
    EXPECT_EQ(out.str(), "before\n");
}
