// Engines share nothing: two matches played in one process, each with its own seed and
// seats, their frames taken in turn, give exactly the transcript and the dump that each
// gives when it runs alone (the die queue, the seats, the mode, the square records, the
// live shell and ads component, the pending resume are each engine's own).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/headless_runner.h"
#include "app/launcher.h"

namespace {

struct PlayedMatch {
    uint64_t seed;
    std::string start;  // runner lines from the first scene to the match
};

const PlayedMatch kTwoPeople{4, "scene \"Main Menu\"\nclick @op:TwoPlayers\nwait 0.5\n"};
const PlayedMatch kSeatedTwo{7,
                             "scene \"Main Menu\"\nmatch 3 red=hard yellow=person\n"
                             "die 6 6 1\nwait 0.5\n"};
constexpr double kLongest = 1800;
const std::string kEnd = "wait 1\ndump\nprefs\n";

std::unique_ptr<platform::Engine> startEngine(const PlayedMatch& m) {
    app::Options options;
    options.headless = true;
    options.memoryPrefs = true;
    options.noAds = true;
    options.seed = m.seed;
    app::LoadedGame game = app::loadGame(options, LUDO_CONTENT_ROOT_FOR_TESTS);
    if (!game.engine) throw std::runtime_error(game.error);
    return std::move(game.engine);
}

void run(platform::Engine& engine, const std::string& script, std::ostream& out) {
    std::istringstream in(script);
    std::ostringstream err;
    ASSERT_EQ(app::runScript(engine, in, out, err), 0) << err.str();
}

std::string alone(const PlayedMatch& m) {
    auto engine = startEngine(m);
    std::ostringstream out;
    run(*engine, m.start + "autoplay " + std::to_string(kLongest) + "\n" + kEnd, out);
    return out.str();
}

TEST(TwoEngines, MatchesPlayedInTurnEndAsEachAlone) {
    const std::string wantA = alone(kTwoPeople), wantB = alone(kSeatedTwo);
    ASSERT_NE(wantA.find("The match is over."), std::string::npos) << wantA;
    ASSERT_NE(wantB.find("The match is over."), std::string::npos) << wantB;

    auto a = startEngine(kTwoPeople);
    auto b = startEngine(kSeatedTwo);
    std::ostringstream outA, outB;
    run(*a, kTwoPeople.start, outA);
    run(*b, kSeatedTwo.start, outB);
    app::Autoplay playA(*a, kLongest, outA), playB(*b, kLongest, outB);
    for (bool more = true; more;) {
        const bool movedA = playA.frame();
        const bool movedB = playB.frame();
        more = movedA || movedB;
    }
    run(*a, kEnd, outA);
    run(*b, kEnd, outB);
    EXPECT_EQ(outA.str(), wantA);
    EXPECT_EQ(outB.str(), wantB);
}

}  // namespace
