/*
 * Runs the real scenes frame by frame for the tests and reads or changes the match through the
 * reflected fields and operations of its GameManager. Clicks travel through the engine's input,
 * while setField(), call() and place() bypass it to set up a position directly. The manager is
 * looked up afresh on each use, so the helpers follow scene changes, but those that touch fields
 * need a match to be loaded. Moves are animated, so a test calls settle() before it checks where
 * pieces ended up.
 */
#include "match_scenario.h"

#include <sstream>

#include "app/register_types.h"
#include "match/name_resolver.h"
#include "match/square_sensor.h"
#include "menu/main_menu_manager.h"
#include "platform/core/random.h"
#include "platform/reflect/json.h"
#include "platform/reflect/type_info.h"

namespace match_scenario {

using match::Colour;
using match_test::NameResolver;
using platform::GameObject;

namespace {

std::string describe(const platform::Vec3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

}  // namespace

// The seed is set before the scene loads, so draws made while loading are reproducible too.
// Preferences live in memory, which keeps one scenario's settings out of the next.
MatchScenario::MatchScenario(uint64_t seed) {
    app::registerAllTypes(types_);
    engine_ = std::make_unique<platform::Engine>(
        types_, std::make_unique<platform::MemoryPrefsStore>(), LUDO_CONTENT_ROOT_FOR_TESTS);
    engine_->random().seed(seed);
    auto r = engine_->scenes().loadNow("Main Menu");
    if (!r.ok()) throw std::runtime_error(r.error);
    frame();
}

MatchScenario::~MatchScenario() = default;

void MatchScenario::run(double seconds) {
    // The small allowance stops rounding in the summed frame times from adding a frame: 0.2 s is
    // meant to be six frames, even if the clock then reads a hair less.
    const double end = engine_->clock().time + seconds - 1e-9;
    while (engine_->clock().time < end) frame();
}

GameObject& MatchScenario::object(const std::string& name) {
    // This lookup also finds hidden objects, which tests need in order to assert that something is
    // not shown; click() uses the stricter one.
    auto h = engine_->graph().findAny(name);
    if (!h) throw std::runtime_error("no object " + name);
    return *h;
}

void MatchScenario::click(const std::string& name) {
    auto h = engine_->graph().find(name);
    if (!h) throw std::runtime_error("no shown object " + name);
    const auto p = h->position();
    // Only a point is queued, and it takes effect during the frame that follows.
    engine_->input().queueClick({p.x, p.y});
    frame();
}

void MatchScenario::startMatch(const std::string& modeButton) {
    click(modeButton);
    // The scene change may take a few frames after the click, so up to five are allowed before it
    // counts as failed.
    for (int i = 0; i < 5 && !game(); ++i) frame();
    if (!game() || engine_->scenes().activeSceneName() != "Ludo")
        throw std::runtime_error("the match did not start");
    frame();
}

match::GameManager* MatchScenario::game() {
    match::GameManager* found = nullptr;
    engine_->graph().walk([&](GameObject& o) {
        // The walk goes on after a match, so this guard keeps the first manager found.
        if (!found) found = o.getComponent<match::GameManager>();
    });
    return found;
}

nlohmann::json MatchScenario::field(const std::string& name) {
    return game()->type().findField(name)->get(*game());
}

void MatchScenario::setField(const std::string& name, const nlohmann::json& value) {
    game()->type().findField(name)->set(*game(), value, NameResolver(engine_->graph()));
}

void MatchScenario::call(const std::string& op) {
    if (!platform::callOperation(*game(), op, platform::Arg{}))
        throw std::runtime_error("no operation " + op);
}

void MatchScenario::settle() {
    // The limit of 600 frames, 20 s of game time, ends the wait even if a tween never finishes.
    // The extra frame afterwards runs even when nothing was moving.
    for (int i = 0; i < 600 && engine_->tweens().active() > 0; ++i) frame();
    frame();
}

// Keeps step count, position and square record in agreement. The in-house counter is not touched,
// so a piece put on the last square would make violation() report a mismatch.
void MatchScenario::place(Colour c, int piece, int steps) {
    setField(match::lowerWord(c) + "Player" + std::to_string(piece + 1) + "Steps", steps);
    GameObject& p = *game()->pieceObject(c, piece);
    if (steps == 0) {
        p.setPosition(game()->homePosition(c, piece));
        match::squareRecord(engine_->services(), c, piece) = match::kNoSquare;
        return;
    }
    auto& square = *game()->movementPath(c).at(static_cast<size_t>(steps - 1));
    p.setPosition(square.position());
    match::squareRecord(engine_->services(), c, piece) = square.name();
}

void MatchScenario::decideMatch() {
    const int mode = match::GameManager::matchMode(engine_->services());
    for (Colour c : match::turnOrder(mode))
        if (c != Colour::Red || mode == 2) setField("total" + match::capitalWord(c) + "InHouse", 4);
    call("InitializeDice");
    for (int i = 0; i < 120 && !object("Match Over").shown(); ++i) frame();
    if (!object("Match Over").shown()) throw std::runtime_error("the match was not decided");
}

std::string MatchScenario::violation() {
    match::GameManager* g = game();
    if (!g) return "";
    const int mode = match::GameManager::matchMode(engine_->services());
    // A moving piece is between squares, so positions are compared only when no tween runs. Step
    // ranges and in-house counters are checked regardless.
    const bool resting = engine_->tweens().active() == 0;
    for (Colour c : match::turnOrder(mode)) {
        const auto& path = g->movementPath(c);
        const int length = static_cast<int>(path.size());
        int home = 0;
        for (int p = 0; p < match::kPiecesPerColour; ++p) {
            const int s = g->stepsOf(c, p);
            const std::string who = match::pieceName(c, p);
            if (s < 0 || s > length) return who + " has step count " + std::to_string(s);
            home += s == length;
            if (!resting) continue;
            const platform::Vec3 expected =
                s == 0 ? g->homePosition(c, p) : path[static_cast<size_t>(s - 1)]->position();
            const platform::Vec3 at = g->pieceObject(c, p)->position();
            if (!(at == expected))
                return who + " at rest stands at " + describe(at) + ", its step count " +
                       std::to_string(s) + " says " + describe(expected);
        }
        if (g->inHouseCount(c) != home)
            return match::capitalWord(c) + " counts " + std::to_string(g->inHouseCount(c)) +
                   " pieces home, " + std::to_string(home) + " are";
    }
    // Tests call this on every frame, so the six faces are looked up by name once and kept until a
    // different manager is seen.
    if (facesOf_ != g) {
        facesOf_ = g;
        faces_.clear();
        for (int n = 1; n <= 6; ++n)
            faces_.push_back(
                object(field("dice" + std::to_string(n) + "RollAnimation").get<std::string>())
                    .handle());
    }
    int faces = 0;
    for (auto& face : faces_) faces += face->shown();
    // No face at all is allowed; only two or more at once break the rule.
    if (faces > 1) return std::to_string(faces) + " die faces are shown";
    return "";
}

}  // namespace match_scenario
