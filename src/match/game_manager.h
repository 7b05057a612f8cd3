// GameManager: the state and rules of one match on the match scene. It owns whose turn
// it is, how far each of the sixteen pieces has come along its colour's movement path,
// the die and the scene objects that show all this. Its operations are reached by name:
// the die button calls DiceRoll, each piece button its movement operation
// (RedPlayer1Movement ... YellowPlayer4Movement), the end of a move animation
// InitializeDice, the dialogs' buttons ExitMethod ... NoGameCompleted.
//
// The rules themselves are the rules core's (src/rules/, docs/architecture.md lists
// which function holds which); the match asks it and shows what it decided, one file
// each: match_setup.cpp (creation and match start), dice_roll.cpp (roll and move
// options), turn_resolution.cpp (wins, captures, whose turn), piece_movement.cpp (the
// sixteen moves), computer_opponent.cpp,
// match_end.cpp (the leave dialog and the match-over screen), computer_seats.cpp (the
// seats of a custom match that the computer plays, with the levels in levels/),
// match_saving.cpp (the saved match, written at every roll, move and turn resolution,
// and its restoring) and network_seats.cpp (an online match: the room server's rolls and
// moves shown, taps sent to it; remote_play.h).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/colours.h"
#include "match/dice_tally.h"
#include "match/remote_play.h"
#include "match/saved_match.h"
#include "match/square_sensor.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/vec.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "rules/rules.h"
#include "shared/seats.h"
#include "shared/shared_names.h"

namespace menu {
class MainMenuManager;
}

namespace match {

using shared::kIsAiKey;
using shared::kMatchScene;
using shared::kMenuScene;

inline const std::string kMenuManagerObject = "Main Menu Manager";
// Seconds between a roll and the move options; between a three- or four-colour decision
// and the match-over screen; between a two-colour decision and that screen.
inline constexpr double kDieSettleSeconds = 1.0;
inline constexpr double kMatchOverDelaySeconds = 1.5;
inline constexpr double kTwoColourMatchOverDelaySeconds = 1.0;
// Speed of a piece on the board, scene units per second.
inline constexpr float kPieceSpeed = 125.f;

class GameManager : public platform::Component {
  public:
    GameManager() = default;  // creation defaults: "RED" to play, nothing moved yet
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // Match start: profile panels, "isAi", frame rate, die generator, home positions,
    // highlights and screens hidden, the mode's colours, opponents' avatars.
    void start() override;

    // Match end and leave dialogs.
    void ExitMethod();
    void NoMethod();
    void YesMethod();
    void YesGameCompleted();
    void NoGameCompleted();
    void GameCompleted();

    // The die button: draws 1..6, shows its face, offers the moves one second later.
    void DiceRoll();

    // The sixteen piece buttons.
    void RedPlayer1Movement() { movePiece(Colour::Red, 0); }
    void RedPlayer2Movement() { movePiece(Colour::Red, 1); }
    void RedPlayer3Movement() { movePiece(Colour::Red, 2); }
    void RedPlayer4Movement() { movePiece(Colour::Red, 3); }
    void GreenPlayer1Movement() { movePiece(Colour::Green, 0); }
    void GreenPlayer2Movement() { movePiece(Colour::Green, 1); }
    void GreenPlayer3Movement() { movePiece(Colour::Green, 2); }
    void GreenPlayer4Movement() { movePiece(Colour::Green, 3); }
    void BluePlayer1Movement() { movePiece(Colour::Blue, 0); }
    void BluePlayer2Movement() { movePiece(Colour::Blue, 1); }
    void BluePlayer3Movement() { movePiece(Colour::Blue, 2); }
    void BluePlayer4Movement() { movePiece(Colour::Blue, 3); }
    void YellowPlayer1Movement() { movePiece(Colour::Yellow, 0); }
    void YellowPlayer2Movement() { movePiece(Colour::Yellow, 1); }
    void YellowPlayer3Movement() { movePiece(Colour::Yellow, 2); }
    void YellowPlayer4Movement() { movePiece(Colour::Yellow, 3); }

    // The computer's pick for green (when "isAi" was 1 at match start).
    void chooseGreenPlayerMovement();

    // Read-only views for other components and tests.
    // "RED" ... of the colour to play, or "none" once the match is decided.
    std::string turnToken() const { return turn_ ? std::string(colourToken(*turn_)) : kNoColour; }
    std::optional<Colour> turn() const { return turn_; }
    // The last value rolled (0 before the first roll) and how many rolls this match has
    // had, so that what shows a roll knows a new one from the same value again.
    int dieValue() const { return dieValue_; }
    int rollsMade() const { return rollsMade_; }
    int stepsOf(Colour c, int piece) const { return piece_(c, piece).steps; }
    int inHouseCount(Colour c) const { return colour_(c).totalInHouse; }
    const std::vector<platform::Handle<platform::GameObject>>& movementPath(Colour c) const {
        return colour_(c).movementBlock;
    }
    platform::Vec3 homePosition(Colour c, int piece) const { return piece_(c, piece).home; }
    platform::Handle<platform::GameObject> pieceObject(Colour c, int piece) const {
        return piece_(c, piece).piece;
    }
    platform::Handle<platform::Button> pieceButton(Colour c, int piece) const {
        return piece_(c, piece).button;
    }
    // How many rolls of this match gave no move, and the colour of the last one.
    int noMoveCount() const { return noMoves_; }
    Colour lastNoMoveColour() const { return noMoveColour_; }
    // One roll's play as the rules decided it: the move, refusal or pass the roll led
    // to, or (`capture`) the pieces the move sent home when it ended.
    struct Play {
        int rollIndex = 0;             // rollsMade() of the roll
        int roll = 0;                  // its value
        std::optional<Colour> roller;  // the colour to play when it was rolled
        bool capture = false;          // the captures of the move before, made as it ended
        rules::Outcome outcome;        // kind, piece, steps from and to, captured, house,
                                       // another roll; nextToRoll as decided at the move's
                                       // start (turn resolution may change it)
    };
    // Every play of this match, in order, for what shows the match and for checks. The
    // list only grows during a match; a reader keeps its own count. Valid until the
    // GameManager is destroyed.
    const std::vector<Play>& plays() const { return plays_; }
    // Every roll of this match, by the colour that rolled it.
    const ColourFaceCounts& rolledThisMatch() const { return rolled_; }
    // The match mode: the menu's howManyPlayers of the engine, read each time.
    static int matchMode(platform::Services& services);
    int matchMode() const { return matchMode(services()); }
    // The square record of a piece in this engine (square_sensor.h).
    std::string& squareRecord(Colour c, int piece) const {
        return match::squareRecord(services(), c, piece);
    }
    // Whether the computer plays colour c by a seat of a custom match (the computer-played
    // green of "Play vs Computer" is not a seat).
    bool computerSeat(Colour c) const;
    // The position as the rules and the computer levels see it, with `c` to roll: the
    // mode's colours, every piece's steps (held within 0..255), the last mover.
    rules::Position snapshotFor(std::optional<Colour> c) const;
    // The rules' board made from the scene's movement paths (squares told apart by
    // object, "Star" squares safe); made at its first use, kept for the match. Throws
    // platform::InvalidArgument naming the path when the rules cannot take it.
    const rules::Board& rulesBoard();

    // An online match (network_seats.cpp): every seat is played over the network
    // (shared::SeatKind::Network, this player's own too) and the room server decides
    // every roll and move. The board then rolls and decides nothing itself: taps of the
    // die and of the pieces go to `taps`, and whoever holds the room shows the server's
    // news with the calls below, each once networkBusy() is false, in the server's order.
    // Nothing of an online match is saved for "Resume match".
    bool overNetwork() const;
    // Set once the match has started (started()); before it, taps do nothing.
    void playOverNetwork(RemotePlay taps);
    // A roll settling (the die shown, its move options to come) or a piece on its way.
    bool networkBusy() const { return networkSettling_ || networkMoving_; }
    // Colour c rolled `value`: the die tumbles, and a moment later the pieces the server
    // named are highlighted (tappable when `mayTap`), or "No move" shows.
    void showNetworkRoll(Colour c, int value, rules::PieceSet movable, bool mayTap);
    // A piece moves as the server said. False, with nothing changed, when this board
    // cannot play it (the piece is not where the server says it left, or the roll shown
    // does not take it there): the board is out of step and must be set again.
    bool showNetworkMove(const NetworkMove& m);
    // Colour c is to roll; the die may be tapped when `mayTap`.
    void showNetworkTurn(Colour c, bool mayTap);
    // The board put where the room is, at once, without animations (a match joined or
    // resumed, a board that fell behind). False, with a log line, when the room's paths
    // are not this board's.
    bool setNetworkPosition(const NetworkPosition& p);

  private:
    struct PieceSlot {
        platform::Handle<platform::GameObject> piece;   // redPlayer1
        platform::Handle<platform::GameObject> border;  // redPlayer1Border
        platform::Handle<platform::Button> button;      // redPlayer1Button
        platform::Vec3 home;                            // redPlayer1Pos
        int steps = 0;                                  // redPlayer1Steps
    };
    struct ColourSlot {
        int totalInHouse = 0;                                               // totalRedInHouse
        platform::Handle<platform::GameObject> frame;                       // frameRed
        platform::Handle<platform::GameObject> diceAnchor;                  // redDiceRoll
        platform::Handle<platform::GameObject> screen;                      // redScreen
        platform::Handle<platform::GameObject> profile;                     // redPlayerProfile
        std::vector<platform::Handle<platform::GameObject>> movementBlock;  // redMovementBlock
        std::array<PieceSlot, kPiecesPerColour> pieces;
    };

    // Turn resolution after every move, refusal and passed turn.
    void InitializeDice();
    // The move options, one second after a roll.
    platform::Routine PlayersNotInitialized();
    // The match-over screen, a moment after a three- or four-colour decision.
    platform::Routine GameCompletedCoroutine();
    // The same routines started by their names.
    void startPlayersNotInitialized() { startRoutine(PlayersNotInitialized()); }
    void startGameCompletedCoroutine() { startRoutine(GameCompletedCoroutine()); }

    // One move of one piece, shared by the sixteen movement operations.
    void movePiece(Colour c, int piece);
    void startMoveAnimation(const PieceSlot& p, std::vector<platform::Vec3> route);
    // Keeps a play of the current roll.
    void record(const rules::Outcome& outcome, bool capture = false);
    std::vector<platform::Vec3> routeAlong(Colour c, int from, int count) const;
    // Turn resolution's steps.
    void resolveWins(int mode);
    void resolveCaptures(int mode);
    void showTurn(int mode);
    void announceWinner(Colour c);
    // Highlights off and buttons refusing clicks for one colour.
    void clearHighlights(Colour c);
    void showDieFace(int value);
    void countRoll(int value);
    void moveDieTo(Colour c);
    // The end of match start: takes the chosen seats and the avatars `menu` drew, then
    // restores the match "Resume match" chose (with its avatars), or else clears any
    // saved match and lets a computer that plays the first colour roll. chooseForSeat is
    // a computer seat's choice once the move options are shown.
    void takeSeats(menu::MainMenuManager& menu);
    // A custom match's opponents each show an avatar of their own: one drawn again
    // for another is replaced by the next one free.
    void separateAvatars(menu::MainMenuManager& menu);
    void chooseForSeat(Colour c);
    // Green's rule: on a six a piece drawn at random, else the first movable one.
    void chooseByEasyRule(Colour c);
    // The saved match: written as a roll is made (`rollPending`), as a move starts
    // (`moving`, with the board as before it) and after turn resolution; `alongside` (more
    // changes of the store) lands in the same store change. Returns whether the record
    // was stored: a store that refuses it (a full disk) costs the save only, with a
    // warning. Removed when the match is decided or left. Restoring puts the board back
    // as saved and shows whose turn it is, then goes on with a roll in progress (false,
    // with a log line, when the record does not fit this board).
    bool saveMatch(bool rollPending = false, std::optional<rules::Piece> moving = std::nullopt,
                   const std::function<void()>& alongside = {});
    void clearSavedMatch();
    bool restoreSaved(const SavedMatch& m);
    // The die where `c` rolls, its frame lit, every highlight off.
    void markTurn(Colour c, int mode);

    ColourSlot& colour_(Colour c) { return colours_[indexOf(c)]; }
    const ColourSlot& colour_(Colour c) const { return colours_[indexOf(c)]; }
    PieceSlot& piece_(Colour c, int p) { return colours_[indexOf(c)].pieces.at(p); }
    const PieceSlot& piece_(Colour c, int p) const { return colours_[indexOf(c)].pieces.at(p); }

    std::array<ColourSlot, 4> colours_;
    platform::Handle<platform::GameObject> diceRoll;
    platform::Handle<platform::Button> diceRollButton;
    std::array<platform::Handle<platform::GameObject>, 6> diceFaces_;  // dice1RollAnimation..
    platform::Handle<platform::GameObject> confirmScreen;
    platform::Handle<platform::GameObject> gameCompletedScreen;
    std::optional<Colour> turn_ = Colour::Red;  // playerTurn; nullopt: "none", decided
    std::string currentPlayer = "none";         // the square record of the last mover
    std::optional<rules::Piece> lastMoved_;     // currentPlayerName; nullopt: "none"
    int dieValue_ = 0;                          // selectDiceNumAnimation, 0 before a roll
    std::optional<platform::DieRandom> randNo;  // made at match start
    int rollsMade_ = 0;                         // not a rule's state: counts for the looks
    int noMoves_ = 0;                           // the same: rolls that gave no move
    Colour noMoveColour_ = Colour::Red;
    int isAi = 0;
    // Not registered: a custom match's seats and the computer's view of the paths.
    shared::SeatChoice seats_;
    std::optional<rules::Board> board_;
    std::vector<Play> plays_;
    std::optional<Colour> roller_;  // the colour to play at the last roll
    ColourFaceCounts rolled_{};
    // An online match: where taps go, and what of the server's news is still being shown.
    std::optional<RemotePlay> remote_;
    bool networkSettling_ = false;
    bool networkMoving_ = false;
    rules::PieceSet networkCaptures_;  // sent home when the moving piece arrives
    platform::Routine NetworkMoveOptions(rules::PieceSet movable, bool mayTap);
    void finishNetworkMove();
    void placePiece(Colour c, int piece);
    // The opponents' avatars by colour index, as the menu drew them (or the saved match
    // kept them).
    std::array<int, 4> avatars_{kNoAvatar, kNoAvatar, kNoAvatar, kNoAvatar};
};

}  // namespace match
