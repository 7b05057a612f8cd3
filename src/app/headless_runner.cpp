/*
 * Plays a script against the engine one line at a time: each line is split into words, the first
 * word picks a Runner method from a table, and that method acts on the engine and its services.
 * Commands such as `call`, `type`, `set`, `die` and `random` step no frame of their own, so
 * whatever they cause in later frames shows only after a `wait`, `frames` or another stepping
 * command. Commands report failure by throwing; runScript catches the exception, prints the line
 * number and ends the run, so no line after a failed one is executed.
 */
#include "app/headless_runner.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/match_seating.h"
#include "app/object_lookup.h"
#include "app/online_commands.h"
#include "app/scene_dump.h"
#include "app/script_line.h"
#include "match/resume_offer.h"
#include "menu/custom_match.h"
#include "platform/core/callback_boundary.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/reflect/json.h"
#include "platform/reflect/static_fields.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "shared/shared_names.h"

namespace app {

using platform::Engine;
using platform::GameObject;
using platform::Handle;

namespace {

// A command's complaint about its own words. Other exceptions, such as the std::invalid_argument
// of parseMatchSeating, end the run the same way, because runScript catches std::exception.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Words = std::vector<std::string>;

// One line of JSON. Text that is not valid UTF-8 (a value stored by an older version, a
// name from a scene) is printed with U+FFFD for each bad byte instead of stopping the print.
std::string printed(const nlohmann::json& j) {
    // An indent of -1 keeps the value on one line, and `false` leaves valid non-ASCII text
    // unescaped.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// True only when the whole word is an integer that fits: "12" and "-3" pass, while "", "+5", "12x"
// and an overflowing number fail. `out` may already hold 12 after "12x", so it counts only when
// the result is true.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

double toSeconds(const std::string& s) {
    try {
        size_t used = 0;
        const double v = std::stod(s, &used);
        // std::stod stops at the first character it cannot use and also accepts "nan" and "inf",
        // hence the checks: "2.5s" uses 3 of its 4 characters and is refused. The throw lands in
        // the catch just below, so each kind of bad input gives the same message.
        if (used != s.size() || !std::isfinite(v) || v < 0 || v > 86400)
            throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw ScriptError("\"" + s + "\" is not a number of seconds (0 to 86400)");
    }
}

// Zero is allowed and makes `frames 0` run no frame at all.
int toCount(const std::string& s) {
    int n = 0;
    if (!toInt(s, n) || n < 0 || n > 10'000'000)
        throw ScriptError("\"" + s + "\" is not a frame count");
    return n;
}

// The limits count the command word too, so a command with exactly one argument passes 2 and 2.
void expectWords(const Words& w, size_t min, size_t max, const char* form) {
    if (w.size() < min || w.size() > max) throw ScriptError(std::string("usage: ") + form);
}

// References in `set` values name objects as the runner does.
class ScriptResolver : public platform::RefResolver {
  public:
    explicit ScriptResolver(Engine& e) : engine_(e) {}
    // The reason for a miss is dropped here; the field's setter receives the empty handle.
    Handle<GameObject> resolve(const std::string& key) const override {
        std::string ignored;
        return lookUpObject(engine_, key, ignored);
    }

  private:
    Engine& engine_;
};

class Runner {
  public:
    Runner(Engine& e, std::ostream& out) : engine_(e), out_(out) {}
    // The observer set by `report` captures this Runner but is kept in the engine's services,
    // which outlive it. Without this reset, a save after the script's end would call into a
    // destroyed object. Copying is barred for the same reason: a copy's destructor would remove
    // the observer of the original.
    ~Runner() { match::savedMatchObserver(engine_.services()) = nullptr; }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // `w` must hold at least one word; runScript skips blank lines before calling this.
    void run(const Words& w) {
        const std::string& cmd = w[0];
        auto it = commands().find(cmd);
        if (it == commands().end()) throw ScriptError("unknown command \"" + cmd + "\"");
        (this->*(it->second))(w);
    }

  private:
    using Command = void (Runner::*)(const Words&);
    // Built once, on first use. A new command needs an entry here as well as its method, since
    // run() finds commands only through this table.
    static const std::map<std::string, Command>& commands() {
        static const std::map<std::string, Command> table{
            {"wait", &Runner::wait},      {"frames", &Runner::frames},
            {"click", &Runner::click},    {"call", &Runner::call},
            {"key", &Runner::key},        {"type", &Runner::type},
            {"dump", &Runner::dump},      {"prefs", &Runner::prefs},
            {"log", &Runner::log},        {"autoplay", &Runner::autoplayCmd},
            {"set", &Runner::set},        {"die", &Runner::die},
            {"random", &Runner::random},  {"scene", &Runner::scene},
            {"match", &Runner::matchCmd}, {"resume", &Runner::resumeCmd},
            {"report", &Runner::report},  {"online", &Runner::onlineCmd},
        };
        return table;
    }

    // Steps by the clock's fixed frame rather than by measured time, so a script covers the same
    // game time on a slow machine as on a fast one.
    void frame() { engine_.step(engine_.clock().fixedFrame()); }

    // Turns a failed lookup into a script error, so callers can use the reference without a check.
    GameObject& object(const std::string& key) {
        std::string error;
        auto h = lookUpObject(engine_, key, error);
        if (!h) throw ScriptError(error);
        return *h;
    }

    void wait(const Words& w) {
        expectWords(w, 2, 2, "wait SECONDS");
        // The end is fixed before the first frame. The 1e-9 in the loop absorbs rounding in the
        // summed frame times: with frames of 1/60 s, `wait 0.5` needs 30, and a clock standing a
        // hair under the end after the 30th must not cost a 31st.
        const double end = engine_.clock().time + toSeconds(w[1]);
        // Frames of 1 / target frame rate; the last frame may end a little past `end`.
        while (engine_.clock().time < end - 1e-9) frame();
    }
    void frames(const Words& w) {
        expectWords(w, 2, 2, "frames N");
        for (int i = toCount(w[1]); i > 0; --i) frame();
    }
    void click(const Words& w) {
        expectWords(w, 2, 2, "click OBJECT");
        GameObject& o = object(w[1]);
        const auto p = o.position();
        // The click is queued for a place on the screen, not handed to the object; the frame that
        // follows lets the engine take it from the queue.
        engine_.input().queueClick({p.x, p.y});
        frame();
    }
    void call(const Words& w) {
        expectWords(w, 3, 4, "call OBJECT OPERATION [ARG]");
        GameObject& o = object(w[1]);
        const std::string& op = w[2];
        for (auto& c : o.components()) {
            // The first live component with the operation decides the outcome: a wrong argument is
            // an error there, and later components are not tried.
            if (c->isDestroyed()) continue;
            const platform::OperationInfo* info = c->type().findOp(op);
            if (!info) continue;
            // Stays empty for an operation that takes no argument. The operation's kind decides
            // how the word is read: "3" becomes the number 3 for an Int operation and remains text
            // for a String one.
            platform::Arg arg;
            if (info->kind == platform::ArgKind::Int) {
                int n = 0;
                if (w.size() < 4 || !toInt(w[3], n))
                    throw ScriptError(c->type().name() + "." + op + " needs an integer argument");
                arg = n;
            } else if (info->kind == platform::ArgKind::String) {
                if (w.size() < 4)
                    throw ScriptError(c->type().name() + "." + op + " needs a text argument");
                arg = w[3];
            } else if (w.size() > 3) {
                throw ScriptError(c->type().name() + "." + op + " takes no argument");
            }
            platform::callOperation(*c, op, arg);
            return;
        }
        throw ScriptError("no component of \"" + o.name() + "\" has an operation \"" + op + "\"");
    }
    void key(const Words& w) {
        expectWords(w, 2, 2, "key escape|tab|shift-tab|left|right|up|down|enter");
        const std::string& k = w[1];
        if (k == "escape" || k == "back") {
            engine_.input().queueBackKey();
        } else if (k == "tab" || k == "shift-tab") {
            engine_.focusNext(k == "shift-tab");
        } else if (k == "left" || k == "right" || k == "up" || k == "down") {
            // Screen directions: y grows downwards, so "up" is -1.
            engine_.focusToward(k == "left"    ? platform::Vec2{-1, 0}
                                : k == "right" ? platform::Vec2{1, 0}
                                : k == "up"    ? platform::Vec2{0, -1}
                                               : platform::Vec2{0, 1});
        } else if (k == "enter") {
            engine_.clickFocused();
        } else {
            throw ScriptError("unknown key \"" + k +
                              "\" (escape, tab, shift-tab, left, right, up, down, enter)");
        }
        // Shared by the keys above, so the effect of a key is in place when the next script line
        // runs.
        frame();
    }
    void type(const Words& w) {
        expectWords(w, 3, 3, "type OBJECT TEXT");
        GameObject& o = object(w[1]);
        auto* input = o.getComponent<platform::TextInput>();
        if (!input) throw ScriptError("\"" + o.name() + "\" is not a text input");
        // The text arrives as one submit, not key by key, and no frame is stepped afterwards.
        platform::runGuarded(engine_.log(), "text input", [&] { input->submit(w[2]); });
    }
    void dump(const Words& w) {
        expectWords(w, 1, 2, "dump [OBJECT]");
        if (w.size() == 2)
            out_ << printed(dumpObject(object(w[1]))) << "\n";
        else
            out_ << printed(dumpEngine(engine_)) << "\n";
    }
    void prefs(const Words& w) {
        expectWords(w, 1, 1, "prefs");
        // Flushed at once: a watcher sees what was stored as soon as it is, even when the
        // run is killed right after.
        out_ << printed(dumpPrefs(engine_.prefs())) << std::endl;
    }
    void log(const Words& w) {
        expectWords(w, 1, 1, "log");
        for (auto& line : engine_.log().takeNew()) out_ << line << "\n";
    }
    void autoplayCmd(const Words& w) {
        expectWords(w, 2, 2, "autoplay SECONDS");
        autoplay(engine_, toSeconds(w[1]), out_);
    }
    void set(const Words& w) {
        expectWords(w, 5, 5, "set OBJECT Type field VALUE");
        nlohmann::json value;
        try {
            // The value is read as JSON first: 5 is a number and true a boolean, while red does
            // not parse and falls through to the string case.
            value = nlohmann::json::parse(w[4]);
        } catch (const nlohmann::json::exception&) {
            value = w[4];  // a bare word is a string
        }
        // In place of an object, the word "static" selects a class-level field, looked up as
        // "Type.field".
        if (w[1] == "static") {
            auto* entry = engine_.statics().find(w[2] + "." + w[3]);
            if (!entry) throw ScriptError("no class-level field " + w[2] + "." + w[3]);
            try {
                entry->set(value);
            } catch (const std::exception& e) {
                throw ScriptError(w[2] + "." + w[3] + ": " + e.what());
            }
            return;
        }
        GameObject& o = object(w[1]);
        for (auto& c : o.components()) {
            // The type name must match exactly, and the first live component of that type is the
            // one changed.
            if (c->isDestroyed() || c->type().name() != w[2]) continue;
            const platform::FieldInfo* f = c->type().findField(w[3]);
            if (!f) throw ScriptError(w[2] + " has no field \"" + w[3] + "\"");
            try {
                // The resolver lets a value that refers to an object use the same forms as the
                // commands do, such as "@Type".
                f->set(*c, value, ScriptResolver(engine_));
            } catch (const std::exception& e) {
                throw ScriptError(w[2] + "." + w[3] + ": " + e.what());
            }
            return;
        }
        throw ScriptError("\"" + o.name() + "\" has no component " + w[2]);
    }
    // Converts all the words before the caller uses any of them, so a word that is not an integer
    // leaves the random queue untouched.
    std::vector<int> values(const Words& w, const char* form) {
        if (w.size() < 2) throw ScriptError(std::string("usage: ") + form);
        std::vector<int> v;
        for (size_t i = 1; i < w.size(); ++i) {
            int n = 0;
            if (!toInt(w[i], n)) throw ScriptError("\"" + w[i] + "\" is not an integer");
            v.push_back(n);
        }
        return v;
    }
    void die(const Words& w) {
        for (int v : values(w, "die V [V...]")) {
            // The range is checked value by value: in `die 3 9` the 3 is already queued when the 9
            // stops the run.
            if (v < 1 || v > 6) throw ScriptError("a die shows 1 to 6, not " + std::to_string(v));
            engine_.random().queueDie(v);
        }
    }
    void random(const Words& w) {
        // Queues the integers as given, without the 1 to 6 check that `die` makes.
        for (int v : values(w, "random V [V...]")) engine_.random().queue(v);
    }
    void scene(const Words& w) {
        expectWords(w, 2, 2, "scene NAME");
        engine_.scenes().load(w[1]);
        frame();
    }

    void matchCmd(const Words& w) {
        if (w.size() < 2) throw ScriptError("usage: match MODE [COLOUR=KIND ...]");
        // Parsed before anything is changed, so a bad word stops the run before a scene is loaded
        // or a seat written.
        const MatchSeating seating = parseMatchSeating(w);
        menuManagerPresent();
        menu::seatCustomMatch(engine_.services(), seating.mode, seating.kinds);
        enterMatch();
    }
    void resumeCmd(const Words& w) {
        expectWords(w, 1, 1, "resume");
        std::string refusal;
        // An empty result has two meanings, told apart by `refusal`: it stays empty when there is
        // no save and holds the reason when a save was rejected.
        const auto saved = match::readSavedMatch(engine_.services(), &refusal);
        if (!saved)
            throw ScriptError(refusal.empty() ? "no saved match to resume"
                                              : "the saved match was refused: " + refusal);
        menuManagerPresent();
        match::prepareResume(engine_.services(), *saved);
        enterMatch();
    }
    void report(const Words& w) {
        expectWords(w, 2, 2, "report saves");
        if (w[1] != "saves") throw ScriptError("unknown report \"" + w[1] + "\" (saves)");
        // One line per save, flushed at once: a run killed later still shows the last.
        match::savedMatchObserver(engine_.services()) = [this](const std::string& record) {
            out_ << "saved " << record << std::endl;
        };
    }
    void onlineCmd(const Words& w) {
        try {
            // The online commands get frame() as their step, so their waits advance the engine
            // exactly as the other commands do.
            runOnlineCommand(engine_, w, out_, [this] { frame(); });
        } catch (const std::runtime_error& e) {
            throw ScriptError(e.what());
        }
    }
    // The match start needs the menu's manager carried along, as from the menu.
    void menuManagerPresent() {
        // A manager already in the graph is kept, and the menu is not loaded again. Otherwise the
        // frame after the load is needed, because a requested scene arrives only at the end of a
        // frame.
        if (engine_.graph().find(kMenuManagerName)) return;
        engine_.scenes().load(shared::kMenuScene);
        frame();
    }
    void enterMatch() {
        engine_.scenes().load(shared::kMatchScene);
        frame();  // the load happens at the end of this frame
        frame();  // the match starts
    }

    Engine& engine_;
    std::ostream& out_;
};

}  // namespace

int runScript(Engine& engine, std::istream& script, std::ostream& out, std::ostream& err) {
    Runner runner(engine, out);
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string error;
        auto words = splitScriptLine(line, error);
        try {
            // No words at all means the line could not be split, with the reason in `error`; an
            // empty list is a line with nothing to run.
            if (!words) throw ScriptError(error);
            if (words->empty()) continue;
            runner.run(*words);
        } catch (const std::exception& e) {
            err << "line " << number << ": " << e.what() << "\n";
            // Output of the commands before the failure is pushed out before the early return,
            // since `dump` and `log` do not flush.
            out.flush();
            return 2;
        }
    }
    out.flush();
    return 0;
}

}  // namespace app
