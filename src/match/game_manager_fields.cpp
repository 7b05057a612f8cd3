// GameManager's description by name: every field (the scene sets the public ones, the
// runner dumps all of them) and every operation reached by name. The per-colour and
// per-piece fields live in the colour tables; their names are made from the colour and
// the piece number, in the order the fields are declared.
#include <type_traits>
#include <utility>

#include "match/game_manager.h"
#include "platform/core/errors.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"
#include "platform/reflect/rgba_codec.h"

namespace match {

namespace {

using nlohmann::json;
using platform::Component;
using platform::FieldCodec;
using platform::RefResolver;
using platform::TypeInfo;

// Registers a field read and written through `access(gameManager)`, which returns a
// reference to the value (const for a const GameManager).
template <class Access>
void addField(TypeInfo& t, std::string name, Access access) {
    using T = std::remove_cvref_t<decltype(access(std::declval<GameManager&>()))>;
    // The result of property is dropped and the same t is filled by later calls, so property has
    // to add to t in place; std::move here only makes it a call on an rvalue.
    std::move(t).property(
        std::move(name),
        [access](const Component& c) {
            // The cast is unchecked, so the component handed in must be a GameManager. Casting to
            // const makes access return a const reference, while the codec is chosen by T, the
            // field's type without const or reference.
            return FieldCodec<T>::toJson(access(static_cast<const GameManager&>(c)));
        },
        [access](Component& c, const json& j, const RefResolver& r) {
            // Because access returns a reference, the codec decodes into the GameManager's own
            // field and not into a copy.
            FieldCodec<T>::fromJson(access(static_cast<GameManager&>(c)), j, r);
        });
}

// Each of these five tables holds all four colours and they differ only in sequence. A table
// therefore decides where a field stands in the listing, never which slot a name reaches.
const std::array<Colour, 4> kRGBY{Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow};
const std::array<Colour, 4> kRGYB{Colour::Red, Colour::Green, Colour::Yellow, Colour::Blue};
const std::array<Colour, 4> kRBYG{Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green};
const std::array<Colour, 4> kRBGY{Colour::Red, Colour::Blue, Colour::Green, Colour::Yellow};
const std::array<Colour, 4> kBGYR{Colour::Blue, Colour::Green, Colour::Yellow, Colour::Red};

// The colour a "playerTurn" value names: a colour token, or "none" for a decided match.
std::optional<Colour> turnOfToken(const json& j) {
    // Checked before get, which would otherwise throw the JSON library's own type error instead of
    // InvalidArgument.
    if (!j.is_string()) throw platform::InvalidArgument("playerTurn: a colour token is a text");
    const std::string token = j.get<std::string>();
    if (token == kNoColour) return std::nullopt;
    const auto c = colourOfToken(token);
    // An unknown token is refused rather than read as "none". The throw comes before the setter
    // assigns turn_, which so keeps its old value.
    if (!c) throw platform::InvalidArgument("playerTurn: \"" + token + "\" is no colour token");
    return c;
}

// The piece a "currentPlayerName" value names: a piece name, or "none".
std::optional<rules::Piece> pieceOfField(const json& j) {
    if (!j.is_string())
        throw platform::InvalidArgument("currentPlayerName: a piece name is a text");
    const std::string name = j.get<std::string>();
    // Tested before the lookup, because an empty result from pieceOfName is taken below as an
    // error.
    if (name == kNoColour) return std::nullopt;
    const auto p = rules::pieceOfName(name);
    if (!p) throw platform::InvalidArgument("currentPlayerName: \"" + name + "\" is no piece name");
    return p;
}

// The index p counts from 0 and the names from 1: Red, piece 0 and "Border" give
// "redPlayer1Border", piece 3 gives "redPlayer4Border".
std::string pieceField(Colour c, int p, const std::string& suffix) {
    return lowerWord(c) + "Player" + std::to_string(p + 1) + suffix;
}

}  // namespace

// Builds the description on the first call and returns the same object from then on; the language
// runs the initialisation of a local static once even when several threads arrive together.
const TypeInfo& GameManager::typeInfo() {
    static const TypeInfo info = [] {
        TypeInfo t = TypeInfo::of<GameManager>("GameManager");
        // Adds one field per piece of each colour, in the order of `colours`.
        auto perPiece = [&t](const std::array<Colour, 4>& colours, const std::string& suffix,
                             auto member) {
            // Colour is the outer loop, so all pieces of one colour are listed before the next
            // colour's. The accessors outlive the loop, which is why they capture c, p and member
            // by value.
            for (Colour c : colours)
                for (int p = 0; p < kPiecesPerColour; ++p)
                    addField(
                        t, pieceField(c, p, suffix),
                        [ c, p, member ](auto& g) -> auto& { return g.piece_(c, p).*member; });
        };
        // The name is passed as a function and not as a suffix, since the colour word changes
        // place: "totalRedInHouse", "frameRed", "redScreen".
        auto perColour = [&t](const std::array<Colour, 4>& colours, auto name, auto member) {
            for (Colour c : colours)
                addField(
                    t, name(c), [ c, member ](auto& g) -> auto& { return g.colour_(c).*member; });
        };

        perColour(
            kRGBY, [](Colour c) { return "total" + capitalWord(c) + "InHouse"; },
            &ColourSlot::totalInHouse);
        perColour(
            kRGYB, [](Colour c) { return "frame" + capitalWord(c); }, &ColourSlot::frame);
        perPiece(kRGBY, "Border", &PieceSlot::border);
        // "Pos" is the piece's home, where restoreSaved puts it when it has covered no steps. A
        // value set here lasts until start(), which overwrites it with the piece's position at
        // that moment.
        perPiece(kRGBY, "Pos", &PieceSlot::home);
        addField(
            t, "diceRoll", [](auto& g) -> auto& { return g.diceRoll; });
        perColour(
            kRGBY, [](Colour c) { return lowerWord(c) + "DiceRoll"; }, &ColourSlot::diceAnchor);
        addField(
            t, "diceRollButton", [](auto& g) -> auto& { return g.diceRollButton; });
        perPiece(kRGBY, "Button", &PieceSlot::button);
        perColour(
            kBGYR, [](Colour c) { return lowerWord(c) + "Screen"; }, &ColourSlot::screen);
        // The turn and the last mover are typed; their fields hold the token ("RED" ...,
        // "none") and the piece name ("RED PLAYER 1" ..., "none") as ever.
        std::move(t).property(
            "playerTurn",
            [](const Component& c) -> json {
                return static_cast<const GameManager&>(c).turnToken();
            },
            [](Component& c, const json& j, const RefResolver&) {
                // Sets the turn alone. The frames, the die's place and the highlights stay as they
                // were; markTurn is what brings those in line with a colour.
                static_cast<GameManager&>(c).turn_ = turnOfToken(j);
            });
        // restoreSaved fills currentPlayer from the last mover's square record, so it holds a
        // square's name or kNoSquare; the piece itself is named by "currentPlayerName".
        addField(
            t, "currentPlayer", [](auto& g) -> auto& { return g.currentPlayer; });
        std::move(t).property(
            "currentPlayerName",
            [](const Component& c) -> json {
                const auto& last = static_cast<const GameManager&>(c).lastMoved_;
                return last ? rules::pieceName(*last) : kNoColour;
            },
            [](Component& c, const json& j, const RefResolver&) {
                static_cast<GameManager&>(c).lastMoved_ = pieceOfField(j);
            });
        perPiece(kRBYG, "", &PieceSlot::piece);
        // Steps count from 1 along the colour's movementBlock: 0 is the yard, 5 stands on element
        // 4, and a count equal to the path's size is the house. Writing the field does not move
        // the piece on the board.
        perPiece(kRBGY, "Steps", &PieceSlot::steps);
        // The value behind this name is dieValue_, the number that saveMatch stores as the die,
        // not an animation object.
        addField(
            t, "selectDiceNumAnimation", [](auto& g) -> auto& { return g.dieValue_; });
        // Names run one ahead of the index: "dice1RollAnimation" reaches diceFaces_[0] and
        // "dice6RollAnimation" diceFaces_[5].
        for (int n = 0; n < 6; ++n)
            addField(
                t, "dice" + std::to_string(n + 1) + "RollAnimation", [n](auto& g) -> auto& {
                    return g.diceFaces_[n];
                });
        // The path's length is part of the saved match: restoreSaved refuses a record whose stored
        // length differs, so adding or removing a square makes earlier records unusable.
        perColour(
            kRGYB, [](Colour c) { return lowerWord(c) + "MovementBlock"; },
            &ColourSlot::movementBlock);
        addField(
            t, "confirmScreen", [](auto& g) -> auto& { return g.confirmScreen; });
        addField(
            t, "gameCompletedScreen", [](auto& g) -> auto& { return g.gameCompletedScreen; });
        // The generator itself is not dumped: the field reads as a fixed text once start() has
        // made it and as null before, and any write throws.
        std::move(t).property(
            "randNo",
            [](const Component& c) -> json {
                return static_cast<const GameManager&>(c).randNo ? json("DieRandom") : json();
            },
            [](Component&, const json&, const RefResolver&) {
                throw platform::InvalidArgument("the die's generator is made at match start");
            });
        perColour(
            kBGYR, [](Colour c) { return lowerWord(c) + "PlayerProfile"; }, &ColourSlot::profile);
        // A value set by the scene holds only if the preferences have no computer-opponent mark;
        // otherwise start() replaces it.
        addField(
            t, "isAi", [](auto& g) -> auto& { return g.isAi; });

        // Callers reach these by the text, so renaming a method must leave its string alone.
        // "GameCompletedCoroutine" and "PlayersNotInitialized" are bound to start functions,
        // because the methods of those names are coroutines whose routine has to be started.
        std::move(t)
            .op("ExitMethod", &GameManager::ExitMethod)
            .op("NoMethod", &GameManager::NoMethod)
            .op("YesMethod", &GameManager::YesMethod)
            .op("GameCompletedCoroutine", &GameManager::startGameCompletedCoroutine)
            .op("YesGameCompleted", &GameManager::YesGameCompleted)
            .op("NoGameCompleted", &GameManager::NoGameCompleted)
            .op("GameCompleted", &GameManager::GameCompleted)
            .op("InitializeDice", &GameManager::InitializeDice)
            .op("DiceRoll", &GameManager::DiceRoll)
            .op("PlayersNotInitialized", &GameManager::startPlayersNotInitialized)
            .op("RedPlayer1Movement", &GameManager::RedPlayer1Movement)
            .op("RedPlayer2Movement", &GameManager::RedPlayer2Movement)
            .op("RedPlayer3Movement", &GameManager::RedPlayer3Movement)
            .op("RedPlayer4Movement", &GameManager::RedPlayer4Movement)
            .op("chooseGreenPlayerMovement", &GameManager::chooseGreenPlayerMovement)
            .op("GreenPlayer1Movement", &GameManager::GreenPlayer1Movement)
            .op("GreenPlayer2Movement", &GameManager::GreenPlayer2Movement)
            .op("GreenPlayer3Movement", &GameManager::GreenPlayer3Movement)
            .op("GreenPlayer4Movement", &GameManager::GreenPlayer4Movement)
            .op("BluePlayer1Movement", &GameManager::BluePlayer1Movement)
            .op("BluePlayer2Movement", &GameManager::BluePlayer2Movement)
            .op("BluePlayer3Movement", &GameManager::BluePlayer3Movement)
            .op("BluePlayer4Movement", &GameManager::BluePlayer4Movement)
            .op("YellowPlayer1Movement", &GameManager::YellowPlayer1Movement)
            .op("YellowPlayer2Movement", &GameManager::YellowPlayer2Movement)
            .op("YellowPlayer3Movement", &GameManager::YellowPlayer3Movement)
            .op("YellowPlayer4Movement", &GameManager::YellowPlayer4Movement);
        return t;
    }();
    return info;
}

}  // namespace match
