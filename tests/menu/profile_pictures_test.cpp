// Avatars: the saved choice in the menu, random opponents' avatars at match start, and
// the descendant look-up that finds a template's picture.
#include <gtest/gtest.h>

#include "menu/descendant_search.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// The absent key also shows that displaying the default picture does not save a choice.
TEST(ProfilePicturesTest, WithoutASavedAvatarTheMenuKeepsTheScenesPicture) {
    MenuFixture f;
    f.load("Main Menu");
    EXPECT_EQ(f.image("Avatar").shape, "circle");
    EXPECT_FALSE(f.engine().prefs().hasKey("ProfileImg"));
}

// The first half goes through setUpProfile, which both stores and shows the choice. The second
// half changes the stored value behind the manager's back, so the new picture can come only from
// reading it when the menu starts.
TEST(ProfilePicturesTest, ChoosingAnAvatarStoresItAndShowsItAtOnceAndNextTime) {
    MenuFixture f;
    f.load("Main Menu");
    f.manager().setUpProfile(3);
    EXPECT_EQ(f.engine().prefs().getInt("ProfileImg"), 3);
    EXPECT_EQ(f.image("Avatar").picture, "Assets/avatar3.png");

    f.engine().prefs().setInt("ProfileImg", 1);
    // Leaving and returning builds a fresh menu scene; without it the picture chosen above would
    // still be on show.
    f.load("Other");
    f.load("Main Menu");  // a new menu scene shows the saved avatar at its start
    EXPECT_EQ(f.image("Avatar").shape, "pawn");
}

// The templates belong to the menu scene, so it is loaded first and its manager is carried into
// "Other". Green's slot lies in a hidden panel: its picture stays as it was and the manager's
// reference to it stays empty.
TEST(ProfilePicturesTest, TheMatchSlotsOfOpponentsGetRandomAvatarsFromTheCarriedTemplates) {
    MenuFixture f;
    f.load("Main Menu");
    f.load("Other");
    // Queued numbers are used up in the order of the draws, yellow before blue. Swapping these two
    // lines, or the draws themselves, would exchange the two pictures.
    f.engine().random().queue(1);  // yellow
    f.engine().random().queue(0);  // blue
    f.manager().setUpProfileImg(1);
    EXPECT_EQ(f.image("profileImgRed").shape, "circle");
    EXPECT_EQ(f.image("profileImgYellow").shape, "roundrect");
    EXPECT_EQ(f.image("profileImgBlue").shape, "ring");
    EXPECT_EQ(f.image("profileImgGreen").shape, "circle") << "its panel is hidden";
    EXPECT_EQ(f.manager().profileImgRed.get(), &f.image("profileImgRed"));
    EXPECT_EQ(f.manager().profileImgBlue.get(), &f.image("profileImgBlue"));
    EXPECT_FALSE(f.manager().profileImgGreen);
}

// The menu has four avatars, so 9 lies past the end and -1 before the start. A new fixture for
// each value keeps the stored choice and the log of one from affecting the other.
TEST(ProfilePicturesTest, ASavedIndexOutsideTheListKeepsThePictureAndIsLogged) {
    for (int saved : {9, -1}) {
        MenuFixture f;
        f.load("Main Menu");
        EXPECT_NO_THROW(f.manager().setUpProfile(saved));
        EXPECT_EQ(f.engine().prefs().getInt("ProfileImg"), saved);  // the stored value stays
        EXPECT_EQ(f.image("Avatar").shape, "circle");
        bool logged = false;
        // The log may hold other lines, so one match anywhere is enough, and the message must
        // include the rejected number.
        for (auto& line : f.engine().log().lines())
            logged |= line.find("The saved avatar " + std::to_string(saved) + " is not one of") !=
                      std::string::npos;
        EXPECT_TRUE(logged);
    }
}

struct LookupCase {
    std::string avatar;
    std::string text;
    std::string found;  // the found object's shape, or "" for none
};

class DescendantLookup : public ::testing::TestWithParam<LookupCase> {};

// The search starts from the named avatar and gives a null pointer when nothing matches. Hits are
// told apart by their shape, since several objects have names containing the same text.
TEST_P(DescendantLookup, FindsTheFirstActiveNameContainingTheText) {
    MenuFixture f;
    f.load("Main Menu");
    auto& root = *f.engine().graph().findAny(GetParam().avatar);
    platform::GameObject* found = menu::UsefulMethods::findDescendant(root, GetParam().text);
    if (GetParam().found.empty()) {
        EXPECT_EQ(found, nullptr);
    } else {
        // ASSERT stops here on a null result, before the pointer is followed to read the shape.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getComponent<platform::Image>()->shape, GetParam().found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescendantLookup,
    ::testing::Values(LookupCase{"Avatar 0", "money (1)", "star"},
                      LookupCase{"Avatar 1", "money (1)", "pawn"},      // a substring
                      LookupCase{"Avatar 0", "Money (1)", ""},          // letter case counts
                      LookupCase{"Avatar 2", "money (1)", "triangle"},  // inactive passed over
                      LookupCase{"money (1)", "money", "star"}));       // the object itself

}  // namespace
}  // namespace menu_test
