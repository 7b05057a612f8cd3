// The "Custom match" screen of the menu: two, three or four colours in play, and for
// each a person or the computer at a level. Its controls call ChooseColourCount(n),
// NextSeatKind(colour) (person, easy, normal, hard, person ...) and PlayCustomMatch,
// which seats the match; the scene then loads the match scene, as for the mode buttons.
// The screen opens on the choice of the last custom match, kept in the store under keys
// of our own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "shared/seats.h"

namespace menu {

inline const std::string kCustomColoursKey = "ludo.customMatch.colours";  // 2, 3 or 4
inline const std::string kCustomSeatsKey = "ludo.customMatch.seats";      // "person,easy,..."

// Seats the coming match as the screen does: sets the mode and the seats and clears the
// "Play vs Computer" mark. `mode` is 2, 3 or 4; colours not in play are ignored.
void seatCustomMatch(platform::Services& services, int mode,
                     const std::array<shared::SeatKind, 4>& kinds);

class CustomMatchScreen : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void start() override;

    void ChooseColourCount(int count);  // 2, 3 or 4; other values are ignored
    void NextSeatKind(int colour);      // 0 red, 1 green, 2 blue, 3 yellow
    void PlayCustomMatch();

    // Scene references, by colour (red, green, blue, yellow): the row of each colour, the
    // caption that names its seat; by colour count (2, 3, 4): the mark of the chosen one.
    std::vector<platform::Handle<platform::GameObject>> seatRows;
    std::vector<platform::Handle<platform::Label>> seatCaptions;
    std::vector<platform::Handle<platform::GameObject>> countMarks;

  private:
    void refresh();
    // The last custom match's choice, when the store holds a sound one.
    void recall();
    void remember();

    int count_ = 4;
    std::array<shared::SeatKind, 4> kinds_{shared::SeatKind::Person, shared::SeatKind::Normal,
                                           shared::SeatKind::Normal, shared::SeatKind::Normal};
};

}  // namespace menu
