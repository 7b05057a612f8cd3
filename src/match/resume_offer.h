// "Resume match": the control that continues the match saved in the preferences store.
// Its component sits in the app's first scene and in the menu; at start it shows its
// control only when a saved match passes its checks. A record that fails them is
// logged, removed and never offered again; the game starts as without it.
// ResumeMatch (the control's operation) seats the saved match and loads the match
// scene, by way of the menu scene when the menu's manager is not yet there. A stored
// online seat is offered too, and first: its room goes on without the player.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "match/saved_match.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "rules/board.h"

namespace match {

// The saved match, checked against `board` (the match scene's is the standard board);
// nullopt when there is none. A record that fails its checks gets a warning naming the
// fault and is removed from the store; `refusal`, when given, receives that fault. A
// record this engine could not remove is not read.
std::optional<SavedMatch> readSavedMatch(platform::Services& services,
                                         std::string* refusal = nullptr,
                                         const rules::Board& board = rules::standardBoard());
// The saved match "Resume match" may offer: as readSavedMatch, and only while the store
// takes changes (it is rewritten as it is to find out). A match offered on a store that
// takes none could be neither saved nor removed at its end, and so would be offered again
// once decided; it waits, with a warning, until the store takes changes again.
std::optional<SavedMatch> offerableSavedMatch(platform::Services& services,
                                              const rules::Board& board = rules::standardBoard());
// Removes the saved match. When the store refuses (a full disk), the warning says so and
// the record is withdrawn for the rest of the engine's run (withdrawnSavedMatch); never
// throws PrefsError.
void removeSavedMatch(platform::Services& services);
// Seats the next match scene as the saved match was and has it restored at match start.
void prepareResume(platform::Services& services, const SavedMatch& m);

// An online match "Resume match" may go back to, installed as a facility by online play
// (which this folder does not see): whether a seat is stored, and taking it again (the
// match scene follows once the room has answered). Without one, or with no seat stored,
// the control offers the saved match alone, as it always did.
struct OnlineResume {
    std::function<bool()> stored;
    std::function<void()> resume;
};

class ResumeOffer : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void start() override;
    void ResumeMatch();

    // The control (and whatever belongs to it), shown only while a match is saved.
    platform::Handle<platform::GameObject> resumeControl;
};

}  // namespace match
