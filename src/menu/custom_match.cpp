/*
 * Holds the screen's working choice, a colour count and four seat kinds, and turns it into the
 * settings the coming match starts from. start() loads the stored choice over the defaults, each
 * control changes the choice and redraws the screen from it, and playing stores the choice and
 * then publishes it. Publishing writes the isAi preference, the class-level mode and the chosen
 * seats, the same three places the menu's mode buttons write.
 */
#include "menu/custom_match.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>

#include "menu/main_menu_manager.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"

namespace menu {

namespace {

// What a seat's caption says.
const char* seatCaption(shared::SeatKind k) {
    return k == shared::SeatKind::Network ? "Online" : shared::seatCaption(k, "Person");
}

}  // namespace

void seatCustomMatch(platform::Services& services, int mode,
                     const std::array<shared::SeatKind, 4>& kinds) {
    shared::SeatChoice choice;
    choice.custom = true;
    for (int c : shared::coloursOfMode(mode))
        choice.kinds[static_cast<size_t>(c)] = kinds[static_cast<size_t>(c)];
    // Showing a turn also rolls for green when the mode is 2 and isAi is 1, so a mark left by
    // "Play vs Computer" would play a green seated here as a person.
    services.prefs.setInt(kIsAiKey, 0);
    MainMenuManager::howManyPlayers(services) = mode;
    shared::chosenSeats(services) = choice;
}

const platform::TypeInfo& CustomMatchScreen::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<CustomMatchScreen>("CustomMatchScreen")
            .field("seatRows", &CustomMatchScreen::seatRows)
            .field("seatCaptions", &CustomMatchScreen::seatCaptions)
            .field("countMarks", &CustomMatchScreen::countMarks)
            .op("ChooseColourCount", &CustomMatchScreen::ChooseColourCount)
            .op("NextSeatKind", &CustomMatchScreen::NextSeatKind)
            .op("PlayCustomMatch", &CustomMatchScreen::PlayCustomMatch);
    return info;
}

void CustomMatchScreen::start() {
    recall();
    refresh();
}

void CustomMatchScreen::recall() {
    platform::PrefsStore& prefs = services().prefs;
    if (!prefs.hasKey(kCustomColoursKey) || !prefs.hasKey(kCustomSeatsKey)) return;
    const int count = prefs.getInt(kCustomColoursKey);
    const std::string words = prefs.getString(kCustomSeatsKey);
    const auto kinds = shared::seatKindsOfWords(words);
    if (!kinds || count < 2 || count > 4) {
        services().log.warning("The last custom match's choice (" + std::to_string(count) +
                               " colours, \"" + words + "\") is not one; the screen opens as new");
        return;
    }
    // Assigned only once both values have passed, so a bad count or bad words leave the defaults
    // whole rather than mixing them with half a stored choice.
    count_ = count;
    kinds_ = *kinds;
}

void CustomMatchScreen::remember() {
    const std::string words = shared::seatKindsWords(kinds_);
    // Only a convenience: a store that cannot keep it costs the match nothing.
    try {
        // The pair goes into one transaction because recall checks each value alone: a new count
        // beside old seats would pass as a choice nobody made.
        services().prefs.transaction([&] {
            services().prefs.setInt(kCustomColoursKey, count_);
            services().prefs.setString(kCustomSeatsKey, words);
        });
    } catch (const platform::PrefsError& e) {
        services().log.warning(std::string("The custom match's seats could not be kept: ") +
                               e.what());
    }
}

void CustomMatchScreen::ChooseColourCount(int count) {
    if (count < 2 || count > 4) return;
    // kinds_ is left alone, so going from 4 colours to 2 and back brings the hidden rows' seats
    // back as they were.
    count_ = count;
    refresh();
}

void CustomMatchScreen::NextSeatKind(int colour) {
    if (colour < 0 || colour > 3) return;
    auto& k = kinds_[static_cast<size_t>(colour)];
    // The remainder closes the cycle over four kinds: hard is 3, and (3 + 1) % 4 = 0 is person
    // again.
    k = static_cast<shared::SeatKind>((static_cast<int>(k) + 1) % 4);
    refresh();
}

void CustomMatchScreen::PlayCustomMatch() {
    remember();
    seatCustomMatch(services(), count_, kinds_);
}

void CustomMatchScreen::refresh() {
    const auto inPlay = shared::coloursOfMode(count_);
    for (size_t c = 0; c < seatRows.size() && c < 4; ++c) {
        if (!seatRows[c]) continue;
        seatRows[c]->setActive(std::find(inPlay.begin(), inPlay.end(), static_cast<int>(c)) !=
                               inPlay.end());
    }
    for (size_t c = 0; c < seatCaptions.size() && c < 4; ++c)
        if (seatCaptions[c]) seatCaptions[c]->text = seatCaption(kinds_[c]);
    // Entry n marks n + 2 colours, so a count of 3 lights entry 1.
    for (size_t n = 0; n < countMarks.size(); ++n)
        if (countMarks[n]) countMarks[n]->setActive(static_cast<int>(n) + 2 == count_);
}

}  // namespace menu
