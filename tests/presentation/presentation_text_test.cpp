// The words and pips the presentation shows: the places on the match-over screen, the
// radio's track titles and the faces of the tumbling die.
#include <gtest/gtest.h>

#include "presentation/die_tumble.h"
#include "presentation/match_presentation.h"
#include "presentation/radio_display.h"

namespace presentation {
namespace {

using match::Colour;

TEST(PresentationText, PlacesNameEachColourInItsOrder) {
    EXPECT_EQ(placesText({}), "");
    // Places are joined by line breaks with none after the last, and a shorter order simply gives
    // fewer lines.
    EXPECT_EQ(placesText({Colour::Green, Colour::Red}), "1st Green\n2nd Red");
    EXPECT_EQ(placesText({Colour::Blue, Colour::Yellow, Colour::Red, Colour::Green}),
              "1st Blue\n2nd Yellow\n3rd Red\n4th Green");
}

TEST(PresentationText, TrackTitlesAreTheWordsOfTheFileName) {
    // Folder and extension are dropped, "_" and "-" become spaces, and a capital after a small
    // letter starts a new word, so "UFO" stays whole. In ".ogg" the dot leads the name and is not
    // taken as an extension, which would leave nothing.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"Assets/Music/SunnyCourtyard.ogg", "Sunny Courtyard"},
        {"Assets/Music/EveningTea.ogg", "Evening Tea"},
        {"MarbleRace", "Marble Race"},
        {"Assets/Music/my_old-song.ogg", "my old song"},
        {"Assets/Music/UFO.ogg", "UFO"},
        {"", ""},
        {"Assets/Music/.ogg", ".ogg"},
    };
    for (const auto& c : cases) EXPECT_EQ(trackTitle(c.path), c.title) << c.path;
}

TEST(PresentationText, EachDieFaceHasItsNumberOfPipsSymmetricAboutTheCentre) {
    for (int value = 1; value <= 6; ++value) {
        const auto cells = pipCells(value);
        EXPECT_EQ(cells.size(), static_cast<size_t>(value));
        for (int cell : cells) {
            // Cells run from 0 to 8, so 8 - cell is the opposite one: 0 pairs with 8, and the
            // centre 4 with itself.
            EXPECT_NE(std::find(cells.begin(), cells.end(), 8 - cell), cells.end())
                << "face " << value << " cell " << cell;
        }
    }
    // Values off the die give no pips instead of an error.
    EXPECT_TRUE(pipCells(0).empty());
    EXPECT_TRUE(pipCells(7).empty());
}

}  // namespace
}  // namespace presentation
