// The "Dice" panel of the match: what the die has rolled, for this match or for all
// matches of the profile, each colour's count of every face and share of sixes, and how
// well the counts fit a fair die. Opened by the match's Dice button and the match-over
// card's, never by itself.
#pragma once

#include <vector>

#include "match/dice_tally.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace match {

class GameManager;

class DicePanel : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::GameObject> panel;
    platform::Handle<platform::GameObject> gameManager;
    // Seven cells per colour (red, green, blue, yellow): the six faces, then the share
    // of sixes.
    std::vector<platform::Handle<platform::Label>> cells;
    platform::Handle<platform::Label> fitFigures;   // the rolls and the p-value in words
    platform::Handle<platform::Label> fitSentence;  // the plain sentence
    platform::Handle<platform::Image> thisMatchTab;
    platform::Handle<platform::Image> allMatchesTab;

    void OpenDice();
    void CloseDice();
    void ShowThisMatch();
    void ShowAllMatches();

    // The back key closes the panel while it is open.
    void start() override;
    // Follows the rolls while the panel is open.
    void update() override;

  private:
    void refresh();
    const GameManager* game() const;

    bool allMatches_ = false;
    int shownRolls_ = -1;  // this match's rolls when the cells were last written
};

}  // namespace match
