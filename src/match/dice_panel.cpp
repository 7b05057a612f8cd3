/*
 * Shows, hides and fills the dice panel from counts kept elsewhere; nothing is counted here.
 * Opening, switching tabs and a changed roll total seen by update() all lead to refresh(), which
 * rewrites every cell and both lines of text. allMatches_ chooses between GameManager's counts and
 * the stored ones, and it survives closing, so the panel reopens on the tab last shown.
 */
#include "match/dice_panel.h"
#include "platform/reflect/field_codec.h"

#include <cmath>

#include "match/game_manager.h"
#include "platform/core/errors.h"
#include "platform/core/services.h"
#include "settings/back_key_closes.h"

namespace match {

namespace {

constexpr int kCellsPerColour = 7;
const platform::Rgba kTabOn{33, 33, 33, 255};
const platform::Rgba kTabOff{95, 99, 104, 255};

}  // namespace

const platform::TypeInfo& DicePanel::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<DicePanel>("DicePanel")
                                               .op("OpenDice", &DicePanel::OpenDice)
                                               .op("CloseDice", &DicePanel::CloseDice)
                                               .op("ShowThisMatch", &DicePanel::ShowThisMatch)
                                               .op("ShowAllMatches", &DicePanel::ShowAllMatches)
                                               .field("panel", &DicePanel::panel)
                                               .field("gameManager", &DicePanel::gameManager)
                                               .field("cells", &DicePanel::cells)
                                               .field("fitFigures", &DicePanel::fitFigures)
                                               .field("fitSentence", &DicePanel::fitSentence)
                                               .field("thisMatchTab", &DicePanel::thisMatchTab)
                                               .field("allMatchesTab", &DicePanel::allMatchesTab);
    return info;
}

// Null when the handle is empty; refresh() then shows this match as having no rolls, and update()
// leaves the cells alone.
const GameManager* DicePanel::game() const {
    const platform::GameObject* o = gameManager.get();
    return o ? o->getComponent<GameManager>() : nullptr;
}

void DicePanel::start() {
    settings::closeWithBackKey(*this, panel);
}

void DicePanel::OpenDice() {
    panel->setActive(true);
    refresh();
}

void DicePanel::CloseDice() {
    panel->setActive(false);
}

void DicePanel::ShowThisMatch() {
    allMatches_ = false;
    refresh();
}

void DicePanel::ShowAllMatches() {
    allMatches_ = true;
    refresh();
}

void DicePanel::update() {
    if (!panel->activeSelf()) return;
    const GameManager* g = game();
    // Compares this match's total on either tab, so the store is read only when a refresh is due.
    if (g && pooled(g->rolledThisMatch()).total() != shownRolls_) refresh();
}

void DicePanel::refresh() {
    // The list is filled from outside as a registered field, so its size is checked before
    // indexing: 4 * 7 = 28.
    if (cells.size() != kColours.size() * kCellsPerColour)
        throw platform::InvalidArgument("DicePanel needs seven cells for each of the four colours");
    const GameManager* g = game();
    const ColourFaceCounts thisMatch = g ? g->rolledThisMatch() : ColourFaceCounts{};
    // Kept from this match even on the other tab, because update() compares with it; a lifetime
    // total here could differ for good and refresh at every update.
    shownRolls_ = pooled(thisMatch).total();
    const ColourFaceCounts counts = allMatches_ ? readLifetimeCounts(services().prefs) : thisMatch;
    const int mode = GameManager::matchMode(services());
    for (Colour c : kColours) {
        const FaceCounts& row = counts[indexOf(c)];
        // This match shows no figures for a colour that takes no part in it.
        const bool blank = !allMatches_ && !inPlay(c, mode);
        for (int k = 0; k < kCellsPerColour; ++k) {
            std::string text = "-";
            if (!blank && k < 6) text = std::to_string(row.faces[k]);
            // 3 sixes in 16 rolls are 18.75, shown as 19 %. Without rolls a dash stands, as
            // sixShare() would give 0 %.
            if (!blank && k == 6)
                text = row.total() == 0 ? "-"
                                        : std::to_string(std::lround(row.sixShare() * 100)) + " %";
            // The colour at index 2 has its sixes in cell 2 * 7 + 5 = 19 and its share in cell 20.
            cells[indexOf(c) * kCellsPerColour + k]->text = text;
        }
    }
    const FairDieFit fit = fitToFairDie(pooled(counts));
    fitFigures->text = fairDieChanceText(fit);
    fitSentence->text = fairDieSentence(fit);
    // A tab image is optional: an empty handle is skipped.
    if (thisMatchTab) thisMatchTab->color = allMatches_ ? kTabOff : kTabOn;
    if (allMatchesTab) allMatchesTab->color = allMatches_ ? kTabOn : kTabOff;
}

}  // namespace match
