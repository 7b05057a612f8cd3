// Square sensors: each piece carries one, and it keeps in its class-level square record
// the name of the last board square (an object tagged "Blocks") the piece touched, or
// "none". There is one sensor class per piece (RedPlayerOne ... YellowPlayerFour), each
// with its own record; all of them share this one implementation.
#pragma once

#include <string>

#include "match/colours.h"
#include "platform/core/component.h"
#include "platform/core/services.h"
#include "platform/reflect/type_info.h"

namespace match {

inline const std::string kNoSquare = "none";
// The name every safe square bears: no capture happens on it.
inline const std::string kSafeSquareName = "Star";
// The tag every board square carries.
inline const std::string kSquareTag = "Blocks";

// The square record of a piece (pieces 0..3) in an engine. Class-level: one per engine,
// it outlives the match scene and is reset by the piece's sensor when the next match
// scene starts. Throws IndexOutOfRange for another piece number.
std::string& squareRecord(platform::Services& services, Colour c, int piece);
// "RedPlayerOne" ... the sensor class of a piece, and "redPlayerOneColName" its record.
std::string sensorClassName(Colour c, int piece);
std::string squareRecordName(Colour c, int piece);

class SquareSensor : public platform::Component {
  public:
    // A new match scene: the piece has touched no square yet.
    void start() override;
    // Records the name of a board square the piece begins to overlap; anything not
    // tagged "Blocks" (another piece, a border) leaves the record alone.
    void onTriggerEnter(platform::GameObject& other) override;

  protected:
    SquareSensor(Colour colour, int piece) : colour_(colour), piece_(piece) {}

  private:
    Colour colour_;
    int piece_;
};

template <Colour C, int P>
class PieceSensor final : public SquareSensor {
  public:
    PieceSensor() : SquareSensor(C, P) {}
    static const platform::TypeInfo& typeInfo() {
        static const platform::TypeInfo info =
            platform::TypeInfo::of<PieceSensor>(sensorClassName(C, P));
        return info;
    }
    const platform::TypeInfo& type() const override { return typeInfo(); }
};

using RedPlayerOne = PieceSensor<Colour::Red, 0>;
using RedPlayerTwo = PieceSensor<Colour::Red, 1>;
using RedPlayerThree = PieceSensor<Colour::Red, 2>;
using RedPlayerFour = PieceSensor<Colour::Red, 3>;
using GreenPlayerOne = PieceSensor<Colour::Green, 0>;
using GreenPlayerTwo = PieceSensor<Colour::Green, 1>;
using GreenPlayerThree = PieceSensor<Colour::Green, 2>;
using GreenPlayerFour = PieceSensor<Colour::Green, 3>;
using BluePlayerOne = PieceSensor<Colour::Blue, 0>;
using BluePlayerTwo = PieceSensor<Colour::Blue, 1>;
using BluePlayerThree = PieceSensor<Colour::Blue, 2>;
using BluePlayerFour = PieceSensor<Colour::Blue, 3>;
using YellowPlayerOne = PieceSensor<Colour::Yellow, 0>;
using YellowPlayerTwo = PieceSensor<Colour::Yellow, 1>;
using YellowPlayerThree = PieceSensor<Colour::Yellow, 2>;
using YellowPlayerFour = PieceSensor<Colour::Yellow, 3>;

}  // namespace match
