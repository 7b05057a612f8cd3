// MatchPresentation: how a match looks and sounds beyond its rules. Every frame it
// answers what the rules decided since the frame before (the match's plays: each move
// and capture as the rules' outcome) and what the match shows: a roll (the die's sound
// and tumble), a piece leaving its yard, stepping along its path, reaching its house
// (sounds and sparks), a capture (the captured piece seen flying back to its yard,
// sparks, a sound), whose turn it is (the lit panel), a win (fanfare,
// confetti, the places on the match-over screen) and a decided match (the die greyed
// out). It only reads the match: no field of the GameManager, no turn, no timing
// and no random draw of the game changes because of it; it moves, shows and colours
// only objects of its own, and makes the real piece see-through while its flight is on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/colours.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/texture.h"
#include "platform/core/vec.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace match {
class GameManager;
}

namespace presentation {

class SoundEffects;

class MatchPresentation : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // Supplied by the scene. Lists by colour are in the order red, green, blue, yellow.
    platform::Handle<platform::GameObject> gameManager;              // carries the GameManager
    platform::Handle<platform::GameObject> tumble;                   // carries the DieTumble
    platform::Handle<platform::GameObject> bursts;                   // carries the Bursts
    std::vector<platform::Handle<platform::GameObject>> ghosts;      // flying pawns
    std::vector<platform::Handle<platform::GameObject>> turnLights;  // one per colour
    std::vector<platform::Handle<platform::GameObject>> winScreens;  // one per colour
    std::vector<platform::Handle<platform::GameObject>> moveMarks;   // bob while shown
    // For each mark, when given: the object it marks (a piece's highlight). The mark is
    // then shown exactly while that object is, at its place in the scene taken as an
    // offset from it, so that a mark kept apart from the pieces draws over all of them.
    std::vector<platform::Handle<platform::GameObject>> markOwners;
    platform::Handle<platform::GameObject> dieLock;      // greys the die once decided
    platform::Handle<platform::GameObject> matchOver;    // the match-over screen
    platform::Handle<platform::Label> places;            // the places on that screen
    platform::Handle<platform::GameObject> celebration;  // its confetti's Bursts (unset: bursts)
    // One per colour: "No move" on the panel of a colour whose roll gave no move.
    std::vector<platform::Handle<platform::GameObject>> noMoveBadges;
    float noMoveSeconds = 1.2f;   // how long it shows
    float flightSeconds = 0.65f;  // a captured piece's way back to its yard

    void update() override;

  private:
    static constexpr int kPieces = 16;
    struct Piece {
        platform::Vec3 lastPosition;
        std::vector<platform::Vec3> route;  // squares still ahead on the current move
        std::vector<float> routeAt;         // distance along the move of each of them
        float travelled = 0;
        bool toHouse = false;
    };
    struct Flight {
        int piece = -1;  // -1: free
        platform::Vec3 from, to;
        float age = 0;
        platform::Rgba fill, outline;  // the real piece's colours, given back on landing
    };

    bool begin(match::GameManager& gm);
    void watchRoll(match::GameManager& gm);
    void watchPieces(match::GameManager& gm);
    void followMove(Piece& p, platform::GameObject& piece);
    void startMove(match::GameManager& gm, match::Colour c, int n, int from, int to, bool toHouse);
    void startFlight(int index, platform::GameObject& piece, platform::Vec3 from);
    void advanceFlights();
    void showTurn(match::GameManager& gm);
    void watchNoMoves(match::GameManager& gm);
    void watchWins(match::GameManager& gm);
    void bobMarks();
    void sound(const char* effect);
    void sparks(platform::Vec3 at, int kind);
    void sparksFrom(const platform::Handle<platform::GameObject>& pool, platform::Vec3 at,
                    int kind);

    bool begun_ = false;
    int rolls_ = 0;
    size_t playsSeen_ = 0;  // of the match's plays, those answered
    std::array<Piece, kPieces> pieces_{};
    std::vector<Flight> flights_;
    int mover_ = -1;  // colour index of the piece on its way, -1 when none
    std::array<bool, 4> won_{};
    std::vector<match::Colour> finished_;  // colours in the order they won
    bool matchOverShown_ = false;
    float celebrateIn_ = 0;  // seconds to the next confetti
    float side_ = 1;
    std::vector<platform::Vec3> markBase_;
    int noMoves_ = 0;
    float noMoveLeft_ = 0;  // seconds the badge still shows
};

// "1st Red\n2nd Blue\n3rd Yellow": the colours of the match in the order given, one
// place a line.
std::string placesText(const std::vector<match::Colour>& order);

}  // namespace presentation
