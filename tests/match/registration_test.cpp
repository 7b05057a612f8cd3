// What scene files, the runner's dump and scripts see: every GameManager field and
// operation by name, the sixteen sensor classes and the class-level records.
#include <gtest/gtest.h>

#include "app/register_types.h"
#include "match/game_manager.h"
#include "match/square_sensor.h"
#include "platform/engine/engine.h"
#include "platform/reflect/static_fields.h"

namespace match_test {
namespace {

using match::Colour;

// Pins the field count, a few positions and a sample of names. The size check is an ASSERT because
// fields[4] and fields[7] below would read past the end of a shorter list.
TEST(RegistrationTest, GameManagerDeclaresAllItsFieldsInOrder) {
    const auto& fields = match::GameManager::typeInfo().fields();
    ASSERT_EQ(fields.size(), 120u);
    EXPECT_EQ(fields.front().name, "totalRedInHouse");
    EXPECT_EQ(fields[4].name, "frameRed");
    EXPECT_EQ(fields[7].name, "frameBlue");
    EXPECT_EQ(fields.back().name, "isAi");
    // These names are looked up without regard to position, and the name is printed so that a
    // failure tells which one is gone.
    for (const char* name : {"yellowPlayer4Border",
                             "greenPlayer2Pos",
                             "diceRoll",
                             "blueDiceRoll",
                             "diceRollButton",
                             "redPlayer3Button",
                             "blueScreen",
                             "playerTurn",
                             "currentPlayer",
                             "currentPlayerName",
                             "greenPlayer4",
                             "yellowPlayer1Steps",
                             "selectDiceNumAnimation",
                             "dice6RollAnimation",
                             "blueMovementBlock",
                             "confirmScreen",
                             "gameCompletedScreen",
                             "randNo",
                             "redPlayerProfile",
                             "totalYellowInHouse"})
        EXPECT_NE(match::GameManager::typeInfo().findField(name), nullptr) << name;
}

// Looks each operation up without running it, so this proves the name is registered and nothing
// about its effect.
TEST(RegistrationTest, GameManagerOperationsAreReachableByName) {
    const auto& t = match::GameManager::typeInfo();
    for (const char* op : {"ExitMethod", "NoMethod", "YesMethod", "GameCompletedCoroutine",
                           "YesGameCompleted", "NoGameCompleted", "GameCompleted", "InitializeDice",
                           "DiceRoll", "PlayersNotInitialized", "chooseGreenPlayerMovement"})
        EXPECT_NE(t.findOp(op), nullptr) << op;
    // Piece numbers in operation names start at 1, unlike the 0-based piece index that the sensor
    // helpers take. Red with p = 2 gives "RedPlayer2Movement".
    for (Colour c : match::kColours)
        for (int p = 1; p <= 4; ++p) {
            const std::string op =
                match::capitalWord(c) + "Player" + std::to_string(p) + "Movement";
            EXPECT_NE(t.findOp(op), nullptr) << op;
        }
}

// Two engines share one type registry, so a record kept per type instead of per engine would show
// up as a write in the first engine reaching the second. The registry is declared first and
// therefore outlives both.
TEST(RegistrationTest, SixteenSensorClassesEachWithItsOwnRecord) {
    platform::TypeRegistry types;
    app::registerAllTypes(types);
    platform::Engine engine(types, nullptr, LUDO_CONTENT_ROOT_FOR_TESTS);
    platform::Engine other(types, nullptr, LUDO_CONTENT_ROOT_FOR_TESTS);
    const auto& statics = engine.statics();
    ASSERT_NE(statics.find("MainMenuManager.howManyPlayers"), nullptr);
    for (Colour c : match::kColours)
        for (int p = 0; p < 4; ++p) {
            const std::string cls = match::sensorClassName(c, p);
            EXPECT_NE(types.find(cls), nullptr) << cls;
            // The key is the class name, a dot and the record name: red with p = 0 gives
            // "RedPlayerOne.redPlayerOneColName".
            const auto* record = statics.find(cls + "." + match::squareRecordName(c, p));
            ASSERT_NE(record, nullptr) << cls;
            // Writes through the typed accessor and reads through the named record, which shows
            // that both reach the same storage.
            match::squareRecord(engine.services(), c, p) = "Track 9";
            EXPECT_EQ(record->get(), "Track 9");
            EXPECT_EQ(match::squareRecord(other.services(), c, p), "none") << "each engine its own";
        }
    // Spelled out in full because the loop builds its keys with the match helpers. If helpers and
    // registration were renamed together the loop would still pass, but these two lines would not.
    EXPECT_NE(statics.find("RedPlayerOne.redPlayerOneColName"), nullptr);
    EXPECT_NE(statics.find("YellowPlayerThree.yellowPlayerThreeColName"), nullptr);
}

}  // namespace
}  // namespace match_test
