// FriendsScreen: "Play with friends" in the menu. Three panels on one screen: the start
// (Create room; a code to Join or Watch; what a refused join or a server out of reach
// says, with Retry), the room's making (colours in play, and for each other colour a
// friend or the computer at a level) and the lobby (the code large, Share invite and Copy,
// each seat's player, avatar and online dot as friends join, the spectators, the host's
// Start, Leave), and on the desktop the room server to use. When the room's match starts
// (the host's Start, or a rematch) the lobby enters it on the board. Reads the room each frame from
// the run's OnlinePlay; every tap answers at once, and a request under way says so until the server
// does.
//
// Engine thread only. The back key goes back one panel (the lobby and the start close the
// screen; the room stays until Leave).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "shared/seats.h"

namespace online {

class OnlinePlay;

class FriendsScreen : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void start() override;
    void update() override;

    void OpenFriends();
    void CloseFriends();
    void ShowCreate();
    void ShowHome();
    void ChooseColourCount(int count);  // 2, 3 or 4; others are ignored
    void NextSeatKind(int colour);      // 1 green, 2 blue, 3 yellow: friend, easy, normal, hard
    void CreateRoom();
    void JoinRoom();
    void WatchRoom();
    void Retry();
    void StartMatch();
    void LeaveRoom();
    void ShareInvite();
    void CopyCode();
    // Stores the room server typed in serverInput (empty: the default again), or says
    // what is wrong with it.
    void SaveServer();

    // Scene references. The panels and their controls:
    platform::Handle<platform::GameObject> screen, home, create, lobby, retry, startControl;
    platform::Handle<platform::TextInput> codeInput, serverInput;
    // The room server's row: shown only where the player chooses the server (not on the
    // page, which plays on its own server, nor under --server).
    platform::Handle<platform::GameObject> serverRow;
    platform::Handle<platform::Label> message, lobbyCode, lobbyMessage, spectators;
    // The making of a room, by colour (red, green, blue, yellow) and by count (2, 3, 4):
    std::vector<platform::Handle<platform::GameObject>> seatRows, countMarks;
    std::vector<platform::Handle<platform::Label>> seatCaptions;
    // The lobby's rows, in the room's turn order:
    std::vector<platform::Handle<platform::GameObject>> lobbyRows;
    std::vector<platform::Handle<platform::Label>> lobbyNames, lobbyStates;
    std::vector<platform::Handle<platform::Image>> lobbyDots, lobbyAvatars;

  private:
    enum class Panel { Home, Create, Lobby };
    void show(Panel p);
    bool shown(Panel p) const;
    void say(const std::string& text);
    void refreshCreate();
    void refreshLobby(OnlinePlay& play);
    bool goBack();
    // Enters the board for the room's match once it is played (once a match).
    void enterTheMatch(OnlinePlay& play);
    // Shows `text` in the lobby's line for a few seconds (or, untilStarted, until the
    // match starts, whichever comes first).
    void tellBriefly(std::string text, bool untilStarted);

    int count_ = 2;
    std::array<shared::SeatKind, 4> kinds_{};
    std::string brief_;
    double briefUntil_ = 0;
    bool asking_ = false;
    int enteredMatch_ = 0;  // the room's match this screen entered the board for
};

}  // namespace online
