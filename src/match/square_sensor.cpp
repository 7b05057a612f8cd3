/*
 * Keeps one named string per piece in the engine's class-level values. A sensor sets it to "none"
 * at scene start and overwrites it on entering a tagged square; turn resolution reads and resets
 * the same string through squareRecord.
 */
#include "match/square_sensor.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/reflect/static_fields.h"

namespace match {

namespace {

const std::array<std::string, 4> kNumberWords{"One", "Two", "Three", "Four"};

}  // namespace

std::string& squareRecord(platform::Services& services, Colour c, int piece) {
    // Checked before the names are built, so a bad number raises the platform's error, not the
    // std::out_of_range of kNumberWords.at.
    if (piece < 0 || piece >= kPiecesPerColour)
        throw platform::IndexOutOfRange("piece " + std::to_string(piece) + " of a colour");
    return services.statics.value<std::string>(sensorClassName(c, piece) + "." +
                                               squareRecordName(c, piece));
}

std::string sensorClassName(Colour c, int piece) {
    return capitalWord(c) + "Player" + kNumberWords.at(piece);
}

std::string squareRecordName(Colour c, int piece) {
    return lowerWord(c) + "Player" + kNumberWords.at(piece) + "ColName";
}

void SquareSensor::start() {
    squareRecord(services(), colour_, piece_) = kNoSquare;
}

void SquareSensor::onTriggerEnter(platform::GameObject& other) {
    if (other.tag() == kSquareTag) squareRecord(services(), colour_, piece_) = other.name();
}

}  // namespace match
