// The rules' standard board is the board of the real match scene: the board the match
// builds from Assets/Scenes/Ludo.json (its four movement paths, squares told apart by
// object, "Star" squares safe) equals rules::standardBoard() square by square, up to how
// the cells are numbered.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "match_scenario.h"
#include "rules/rules.h"

namespace match_scenario {
namespace {

TEST(BoardFromSceneTest, TheScenesBoardIsTheRulesStandardBoard) {
    MatchScenario s;
    s.startMatch("4 Players");
    const rules::Board& scene = s.game()->rulesBoard();
    const rules::Board& standard = rules::standardBoard();
    ASSERT_EQ(scene.cellCount(), standard.cellCount());
    std::map<int, int> standardOf;  // scene cell -> standard cell
    std::set<int> taken;
    for (rules::Colour c : rules::kColours) {
        const auto& path = s.game()->movementPath(static_cast<match::Colour>(c));
        ASSERT_EQ(scene.length(c), standard.length(c)) << rules::colourWord(c);
        for (int steps = 1; steps <= standard.length(c); ++steps) {
            const int from = scene.cellAt(c, steps), to = standard.cellAt(c, steps);
            const auto [it, added] = standardOf.emplace(from, to);
            if (added) {
                EXPECT_TRUE(taken.insert(to).second)
                    << rules::colourWord(c) << " step " << steps << ": two squares, one cell";
            }
            EXPECT_EQ(it->second, to) << rules::colourWord(c) << " step " << steps;
            EXPECT_EQ(scene.safe(from), standard.safe(to))
                << rules::colourWord(c) << " step " << steps;
            // The match tells squares apart by name: only safe squares share one.
            const std::string& name = path[static_cast<size_t>(steps - 1)]->name();
            EXPECT_EQ(name == "Star", standard.safe(to)) << name;
        }
    }
    // Names: every square that is not safe has a name no other square has.
    std::map<std::string, std::set<int>> cellsOfName;
    for (rules::Colour c : rules::kColours) {
        const auto& path = s.game()->movementPath(static_cast<match::Colour>(c));
        for (int steps = 1; steps <= scene.length(c); ++steps)
            cellsOfName[path[static_cast<size_t>(steps - 1)]->name()].insert(
                scene.cellAt(c, steps));
    }
    for (const auto& [name, cells] : cellsOfName) {
        if (name != "Star") {
            EXPECT_EQ(cells.size(), 1u) << name;
        }
    }
}

}  // namespace
}  // namespace match_scenario
