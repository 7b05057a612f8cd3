/*
 * Builds a playable match in memory and lets tests drive it by name. The constructor registers the
 * types, creates the engine, stores the mode and preferences, builds the scene and runs one frame.
 * After that, tests read and write GameManager fields through reflection, call its operations by
 * name and advance the clock in fixed frames. Scene objects must exist before the fields that
 * refer to them are set, so building ends with the GameManager and its references.
 */
#include "match_fixture.h"

#include <map>

#include "app/register_types.h"
#include "match/saved_match.h"
#include "match/square_sensor.h"
#include "menu/main_menu_manager.h"
#include "name_resolver.h"
#include "platform/core/random.h"
#include "platform/motion/trigger_area.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace match_test {

using nlohmann::json;
using platform::GameObject;

namespace {

class MapResolver : public platform::RefResolver {
  public:
    explicit MapResolver(const std::map<std::string, platform::Handle<GameObject>>& m) : map_(m) {}
    platform::Handle<GameObject> resolve(const std::string& key) const override {
        auto it = map_.find(key);
        return it == map_.end() ? platform::Handle<GameObject>() : it->second;
    }

  private:
    // Held by reference, so the map must outlive the resolver; build() passes a temporary resolver
    // that is used within one call.
    const std::map<std::string, platform::Handle<GameObject>>& map_;
};

// Rows lie 150 apart: index 0 is at 200, index 2 at 500. build() later picks out a colour's
// squares by comparing y exactly, so both places must take it from here.
float rowY(Colour c) {
    return 200.f + 150.f * match::indexOf(c);
}

}  // namespace

std::string MatchFixture::squareName(Colour c, int index) {
    return match::capitalWord(c) + " Sq " + std::to_string(index);
}

// Pieces count from 0 but field names from 1: red, 0 and "Steps" give redPlayer1Steps. An empty
// suffix names the field of the piece itself.
std::string MatchFixture::pieceField(Colour c, int piece, const std::string& suffix) {
    return match::lowerWord(c) + "Player" + std::to_string(piece + 1) + suffix;
}

MatchFixture::MatchFixture(int mode, std::optional<int> isAiPref,
                           std::unique_ptr<platform::PrefsStore> prefs)
    : mode_(mode), isAiPref_(isAiPref) {
    app::registerAllTypes(types_);
    if (!prefs) prefs = std::make_unique<platform::MemoryPrefsStore>();
    engine_ =
        std::make_unique<platform::Engine>(types_, std::move(prefs), LUDO_CONTENT_ROOT_FOR_TESTS);
    // The preference and the player count must be in place before the first frame, since the match
    // starts from them.
    if (isAiPref_) engine_->prefs().setInt("isAi", *isAiPref_);
    menu::MainMenuManager::howManyPlayers(engine_->services()) = mode_;
    build();
    frame();  // wake and start: match start runs here
}

MatchFixture::~MatchFixture() = default;

GameObject& MatchFixture::object(const std::string& name) {
    // The lookup has to find inactive objects too, because tests ask whether hidden borders and
    // screens are shown.
    auto h = engine_->graph().findAny(name);
    if (!h) throw std::runtime_error("fixture has no object " + name);
    return *h;
}

json MatchFixture::get(const std::string& field) {
    const auto* f = game_->type().findField(field);
    if (!f) throw std::runtime_error("GameManager has no field " + field);
    return f->get(*game_);
}

void MatchFixture::set(const std::string& field, const json& value) {
    const auto* f = game_->type().findField(field);
    if (!f) throw std::runtime_error("GameManager has no field " + field);
    f->set(*game_, value, NameResolver(engine_->graph()));
}

void MatchFixture::call(const std::string& op) {
    // A failed ASSERT leaves only this function, so the calling test records the failure and still
    // runs on.
    ASSERT_TRUE(platform::callOperation(*game_, op, platform::Arg{})) << op;
}

void MatchFixture::run(double seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise add a
    // frame. Only whole frames run: 1.05 s is 31.5 frames, so 32 are run.
    const double end = engine_->clock().time + seconds - 1e-9;
    while (engine_->clock().time < end) frame();
}

int MatchFixture::countLogged(const std::string& line) {
    int n = 0;
    for (auto& l : engine_->log().lines()) n += l == line;
    return n;
}

// Step count, position and square record change together so that the rules and the sensors see the
// same board. The home position is filled in at match start, so this works only after the first
// frame.
void MatchFixture::place(Colour c, int piece, int steps) {
    set(pieceField(c, piece, "Steps"), steps);
    GameObject& p = object(match::pieceName(c, piece));
    if (steps == 0) {
        p.setPosition(game_->homePosition(c, piece));
        match::squareRecord(engine_->services(), c, piece) = match::kNoSquare;
    } else {
        // Step 1 is path index 0 and step 10 is index 9, the last square. A count beyond the path
        // makes at() throw, after the step field has already been changed.
        auto& square = *game_->movementPath(c).at(static_cast<size_t>(steps - 1));
        p.setPosition(square.position());
        match::squareRecord(engine_->services(), c, piece) = square.name();
    }
}

void MatchFixture::build() {
    platform::SceneGraph& g = engine_->graph();
    // Creates a component from its registered name, for the sensor classes that are chosen by
    // colour and piece at run time. The name must be registered, as the lookup result is used
    // unchecked.
    auto addComponent = [&](GameObject& o, const std::string& type) -> platform::Component& {
        auto c = types_.find(type)->create();
        o.attach(c);
        return *c;
    };
    auto button = [&](GameObject& o, const std::string& op, bool interactable) {
        auto& b = o.addComponent<platform::Button>();
        b.interactable = interactable;
        // The target stays empty here because the GameManager does not exist yet; it is filled in
        // through the bound list below.
        b.onClick.push_back({{}, op, {}});
        return &b;
    };
    std::vector<platform::Button*> bound;  // buttons whose target is the GameManager

    // The menu manager carried into the match, with one opponent avatar.
    GameObject& menuObj = g.createObject("Main Menu Manager");
    auto& mm = menuObj.addComponent<menu::MainMenuManager>();
    GameObject& avatar = g.createObject("Opponent Avatar", &menuObj);
    GameObject& part = g.createObject("money (1)", &avatar);
    auto& partImage = part.addComponent<platform::Image>();
    partImage.shape = "star";
    partImage.color = {1, 2, 3, 255};
    mm.profileImgsPrfbs.push_back(avatar.handle());

    for (Colour c : match::kColours) {
        const std::string word = match::capitalWord(c);
        const float y = rowY(c);
        for (int i = 0; i < kPathLength; ++i) {
            GameObject& sq = g.createObject(squareName(c, i));
            sq.setTag("Blocks");
            sq.setPosition({100.f + 50.f * i, y, 0});
            auto& t = sq.addComponent<platform::TriggerArea>();
            t.shape = "box";
            t.width = t.height = 30;
        }
        for (int p = 0; p < 4; ++p) {
            GameObject& piece = g.createObject(match::pieceName(c, p));
            // Home lies 60 off the row, while a square reaches 15 from its centre and a piece's
            // trigger 6, so a piece at home touches no square. On the path, squares 50 apart keep
            // it clear of the neighbours.
            piece.setPosition({100.f + 50.f * p, y - 60.f, 0});
            piece.setSize({30, 30});
            bound.push_back(
                button(piece, word + "Player" + std::to_string(p + 1) + "Movement", false));
            piece.addComponent<platform::TriggerArea>().radius = 6;
            addComponent(piece, match::sensorClassName(c, p));
            g.createObject(match::pieceName(c, p) + " Border", &piece).setActive(false);
        }
        g.createObject(word + " Frame");
        g.createObject(word + " Screen");
        g.createObject(word + " Anchor").setPosition({650.f, y, 0});
        GameObject& panel = g.createObject(word + " Profile");
        g.createObject("profileImg" + word, &panel).addComponent<platform::Image>().shape =
            "circle";
    }
    GameObject& dice = g.createObject("Dice");
    dice.setPosition({40, 40, 0});
    bound.push_back(button(dice, "DiceRoll", true));
    for (int n = 1; n <= 6; ++n) g.createObject("Dice Face " + std::to_string(n), &dice);
    g.createObject("Leave Dialog").setActive(false);
    g.createObject("Match Over").setActive(false);

    GameObject& gm = g.createObject("GameManager");
    game_ = &gm.addComponent<match::GameManager>();
    for (auto* b : bound) b->onClick[0].target = gm.handle();

    for (Colour c : match::kColours) {
        const std::string word = match::capitalWord(c);
        const std::string lower = match::lowerWord(c);
        // The path names its squares by position, as a board where several squares share
        // the name "Star" needs.
        std::map<std::string, platform::Handle<GameObject>> byKey;
        json path = json::array();
        // The walk order becomes the path order, so it must meet a row's squares as they were
        // created. Each key is the number found so far: "#0", then "#1".
        g.walk([&](GameObject& o) {
            if (o.tag() != "Blocks" || o.position().y != rowY(c)) return;
            const std::string key = "#" + std::to_string(path.size());
            byKey[key] = o.handle();
            path.push_back(key);
        });
        game_->type().findField(lower + "MovementBlock")->set(*game_, path, MapResolver(byKey));
        for (int p = 0; p < 4; ++p) {
            set(pieceField(c, p, ""), match::pieceName(c, p));
            set(pieceField(c, p, "Button"), match::pieceName(c, p));
            set(pieceField(c, p, "Border"), match::pieceName(c, p) + " Border");
            set(pieceField(c, p, "Pos"), json::array({-1, -1, -1}));  // overwritten at start
        }
        set("frame" + word, word + " Frame");
        set(lower + "Screen", word + " Screen");
        set(lower + "DiceRoll", word + " Anchor");
        set(lower + "PlayerProfile", word + " Profile");
    }
    set("diceRoll", "Dice");
    set("diceRollButton", "Dice");
    for (int n = 1; n <= 6; ++n)
        set("dice" + std::to_string(n) + "RollAnimation", "Dice Face " + std::to_string(n));
    set("confirmScreen", "Leave Dialog");
    set("gameCompletedScreen", "Match Over");
}

}  // namespace match_test
