// The menu's mode choice, quit-or-back, rating link and the single live menu manager.
#include <gtest/gtest.h>

#include "menu/main_menu_manager.h"
#include "menu_fixture.h"
#include "platform/reflect/static_fields.h"

namespace menu_test {
namespace {

// One row of the table: the operation's registered name, the player count it must leave in the
// manager's static, and the value it must leave in the "isAi" preference.
struct ModeCase {
    std::string op;
    int mode;
    int isAi;
};

class ModeChoice : public ::testing::TestWithParam<ModeCase> {};

// A match of people never inherits a computer-played green from an earlier computer
// match that was left without its dialogs: the people's modes clear the mark.
TEST_P(ModeChoice, SetsTheModeAndTheComputerMark) {
    MenuFixture f;
    f.load("Main Menu");
    // The mark starts at 1, so the three people's modes pass only if they write 0 themselves;
    // starting from 0, a mode that left the mark alone would pass too.
    f.engine().prefs().setInt("isAi", 1);
    // Called by name instead of as a method, so each row also checks that the name reaches the
    // operation.
    EXPECT_TRUE(platform::callOperation(f.manager(), GetParam().op, platform::Arg{}));
    EXPECT_EQ(menu::MainMenuManager::howManyPlayers(f.engine().services()), GetParam().mode);
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), GetParam().isAi);
    EXPECT_TRUE(f.engine().scenes().requested().empty()) << "a mode loads no scene itself";
}

// VsAi and TwoPlayers both give 2 players, so the count alone can't tell them apart; the "isAi"
// mark does.
INSTANTIATE_TEST_SUITE_P(Modes, ModeChoice,
                         ::testing::Values(ModeCase{"VsAi", 2, 1}, ModeCase{"TwoPlayers", 2, 0},
                                           ModeCase{"ThreePlayers", 3, 0},
                                           ModeCase{"FourPlayers", 4, 0}));

// The static is read by its registered name before any choice, which pins its starting value.
// Choosing four and then three must leave 3: a choice replaces the one before it.
TEST(MainMenuManagerTest, TheModeStartsAtZeroAndTheLastChoiceWins) {
    MenuFixture f;
    f.load("Main Menu");
    EXPECT_EQ(f.engine().statics().find("MainMenuManager.howManyPlayers")->get(), 0);
    f.manager().FourPlayers();
    f.manager().ThreePlayers();
    EXPECT_EQ(f.engine().statics().find("MainMenuManager.howManyPlayers")->get(), 3);
}

TEST(MainMenuManagerTest, QuitEndsTheAppInTheMenuAndGoesBackToItElsewhere) {
    MenuFixture f;
    f.load("Main Menu");
    f.manager().FourPlayers();
    f.manager().Quit();
    EXPECT_TRUE(f.engine().app().quitRequested());

    // A second fixture brings its own engine, so the quit requested above can't show up in the
    // check that follows.
    MenuFixture g;
    g.load("Main Menu");
    g.manager().FourPlayers();
    // The manager from the menu is carried into this scene; without that, manager() would throw,
    // since it looks the object up again on each call.
    g.load("Other");
    g.manager().Quit();
    EXPECT_FALSE(g.engine().app().quitRequested());
    ASSERT_FALSE(g.engine().scenes().requested().empty());
    EXPECT_EQ(g.engine().scenes().requested().back(), "Main Menu");
    // Going back keeps the chosen mode: the 4 set before the scene change is still there after
    // Quit.
    EXPECT_EQ(menu::MainMenuManager::howManyPlayers(g.engine().services()), 4);
}

TEST(MainMenuManagerTest, RateUsOpensTheStorePageOfTheProduct) {
    MenuFixture f;
    f.load("Main Menu");
    // Set before RateUs, because the product name becomes the id at the end of the link.
    f.engine().app().setProductName("com.example.ludo");
    f.manager().RateUs();
    ASSERT_EQ(f.engine().app().openedUrls().size(), 1u);
    EXPECT_EQ(f.engine().app().openedUrls().back(), "market://details?id=com.example.ludo");
}

// Counts objects that hold the component, so two copies on two objects give 2 even though a lookup
// by name would return one of them.
int liveManagers(platform::Engine& engine) {
    int n = 0;
    engine.graph().walk([&](platform::GameObject& o) {
        if (o.getComponent<menu::MainMenuManager>()) ++n;
    });
    return n;
}

TEST(MainMenuManagerTest, SurvivesLoadsAndEachVisitKeepsOnlyTheNewestCopy) {
    MenuFixture f;
    f.load("Main Menu");
    // A handle, not a pointer: it turns false once its object is destroyed, which is how the test
    // sees which copy went.
    auto first = f.engine().graph().find("Main Menu Manager");
    f.load("Other");
    EXPECT_TRUE(first) << "carried into the next scene";
    EXPECT_EQ(liveManagers(f.engine()), 1);
    f.load("Main Menu");
    EXPECT_FALSE(first) << "the older copy's object is removed";
    EXPECT_EQ(liveManagers(f.engine()), 1);
    f.load("Other");
    f.load("Main Menu");
    EXPECT_EQ(liveManagers(f.engine()), 1);
    // The survivor must point at the avatar of the scene now loaded; an older copy kept by mistake
    // would fail here even though the count is still 1.
    EXPECT_EQ(f.manager().profileImg.get(), &f.image("Avatar"));
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// Stands in for the app-wide ads component: counts banner requests.
class BannerProbe : public platform::Component {
  public:
    // The operation is registered under a name, so a caller can reach the probe without knowing
    // its C++ type.
    static const platform::TypeInfo& typeInfo() {
        static const platform::TypeInfo info = platform::TypeInfo::of<BannerProbe>("BannerProbe")
                                                   .op("showBannerAd", &BannerProbe::showBannerAd);
        return info;
    }
    const platform::TypeInfo& type() const override { return typeInfo(); }
    void showBannerAd() { ++requests; }
    int requests = 0;
};

TEST(MainMenuManagerTest, TheBannerRequestGoesToTheObjectTaggedAdsManager) {
    MenuFixture f;
    f.load("Main Menu");
    // With no tagged object in the scene yet, the request must fail with an exception and not pass
    // unnoticed.
    EXPECT_THROW(f.manager().showBannerAds(), platform::MissingReference);
    auto& ads = f.engine().graph().createObject("Ads");
    ads.setTag("AdsManager");
    auto& probe = ads.addComponent<BannerProbe>();
    f.engine().adopt(ads);
    f.manager().showBannerAds();
    EXPECT_EQ(probe.requests, 1);
}

}  // namespace
}  // namespace menu_test
