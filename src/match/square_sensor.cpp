/*
 * Keeps, for each piece, the name of the last board square it touched. Sensors write the records
 * on trigger contact and reset them at start; turn resolution compares them to find captures, so a
 * stale name could capture a piece wrongly.
 */
#include "match/square_sensor.h"

#include <array>

#include "platform/core/game_object.h"

namespace match {

namespace {

const std::array<std::string, 4> kNumberWords{"One", "Two", "Three", "Four"};

std::array<std::string, 16>& records() {
    static std::array<std::string, 16> r = [] {
        std::array<std::string, 16> init;
        init.fill(kNoSquare);
        return init;
    }();
    return r;
}

}  // namespace

std::string& squareRecord(Colour c, int piece) {
    if (piece < 0 || piece >= kPiecesPerColour)
        throw platform::IndexOutOfRange("piece " + std::to_string(piece) + " of a colour");
    // Colours lie in blocks of four: piece 2 of colour index 1 is record 6.
    return records()[indexOf(c) * kPiecesPerColour + piece];
}

std::string sensorClassName(Colour c, int piece) {
    return capitalWord(c) + "Player" + kNumberWords.at(piece);
}

std::string squareRecordName(Colour c, int piece) {
    return lowerWord(c) + "Player" + kNumberWords.at(piece) + "ColName";
}

void SquareSensor::start() {
    squareRecord(colour_, piece_) = kNoSquare;
}

void SquareSensor::onTriggerEnter(platform::GameObject& other) {
    if (other.tag() == kSquareTag) squareRecord(colour_, piece_) = other.name();
}

}  // namespace match
