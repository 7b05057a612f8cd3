/*
 * Turns changes in the match state into sounds, sparks, ghost flights, turn lights and badges.
 * Each frame update() compares the game manager's counters, play list and piece positions with
 * what it remembered from the frame before, and reacts to the difference. begin() must take the
 * starting values first, so that nothing from before is replayed. watchPieces() then feeds two
 * later steps: it starts the flights that advanceFlights() moves, and sets the mover that
 * showTurn() lights.
 */
#include "presentation/match_presentation.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>
#include <cmath>

#include "match/game_manager.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"
#include "presentation/bursts.h"
#include "presentation/die_tumble.h"
#include "presentation/sound_effects.h"

namespace presentation {

namespace {

using match::Colour;

constexpr float kReachedWithin = 4;         // scene units: a square counts as reached this near
constexpr float kCelebrationPeriod = 1.2f;  // seconds between confetti on the match-over screen
enum SparkKind { kBringOut, kCapture, kHome, kWin, kMatchOver };

// The slot in pieces_, colour by colour: with 4 pieces a colour, piece 3 of colour 2 would be 11.
// watchPieces() also uses a rules::Piece value as this slot, so the two numberings must agree, and
// advanceFlights() takes the slot apart again by division and remainder.
int pieceIndex(Colour c, int n) {
    return match::indexOf(c) * match::kPiecesPerColour + n;
}

// Gives null both when the object is gone and when it lacks the component, so callers need one
// check only.
template <class T>
T* componentOf(const platform::Handle<platform::GameObject>& h) {
    platform::GameObject* o = h.get();
    return o ? o->getComponent<T>() : nullptr;
}

// Calls setActive() only on a real change, as this runs every frame for the lights; a handle whose
// object is gone is ignored.
void setShown(const platform::Handle<platform::GameObject>& h, bool on) {
    if (platform::GameObject* o = h.get(); o && o->activeSelf() != on) o->setActive(on);
}

// The casts keep the low eight bits of each shift: 0xFFCA28 gives r 0xFF, g 0xCA (from 0xFFCA) and
// b 0x28, fully opaque.
platform::Rgba hex(uint32_t rgb) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb), 255};
}

}  // namespace

std::string placesText(const std::vector<Colour>& order) {
    static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th"};
    std::string text;
    // The limit of 4 matches the ordinals above; later entries are left out.
    for (size_t i = 0; i < order.size() && i < 4; ++i) {
        if (!text.empty()) text += "\n";
        text += std::string(kOrdinals[i]) + " " + match::capitalWord(order[i]);
    }
    return text;
}

const platform::TypeInfo& MatchPresentation::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<MatchPresentation>("MatchPresentation")
            .field("gameManager", &MatchPresentation::gameManager)
            .field("tumble", &MatchPresentation::tumble)
            .field("bursts", &MatchPresentation::bursts)
            .field("ghosts", &MatchPresentation::ghosts)
            .field("turnLights", &MatchPresentation::turnLights)
            .field("winScreens", &MatchPresentation::winScreens)
            .field("moveMarks", &MatchPresentation::moveMarks)
            .field("markOwners", &MatchPresentation::markOwners)
            .field("dieLock", &MatchPresentation::dieLock)
            .field("matchOver", &MatchPresentation::matchOver)
            .field("places", &MatchPresentation::places)
            .field("celebration", &MatchPresentation::celebration)
            .field("flightSeconds", &MatchPresentation::flightSeconds)
            .field("noMoveBadges", &MatchPresentation::noMoveBadges)
            .field("noMoveSeconds", &MatchPresentation::noMoveSeconds);
    return info;
}

// The order matters: watchPieces() comes before advanceFlights(), so a new flight moves in the
// frame it starts, and before showTurn(), which reads mover_.
void MatchPresentation::update() {
    auto* gm = componentOf<match::GameManager>(gameManager);
    if (!gm || !gm->started()) return;
    if (!begun_ && !begin(*gm)) return;
    watchRoll(*gm);
    watchPieces(*gm);
    advanceFlights();
    showTurn(*gm);
    watchNoMoves(*gm);
    watchWins(*gm);
    bobMarks();
}

// Takes the current counts and positions as already seen, so rolls and plays made before this
// frame cause no sound or flight. Flights get one slot per ghost, under the same index.
bool MatchPresentation::begin(match::GameManager& gm) {
    rolls_ = gm.rollsMade();
    noMoves_ = gm.noMoveCount();
    playsSeen_ = gm.plays().size();
    for (Colour c : match::kColours) {
        for (int n = 0; n < match::kPiecesPerColour; ++n) {
            Piece& p = pieces_[static_cast<size_t>(pieceIndex(c, n))];
            if (auto* o = gm.pieceObject(c, n).get()) p.lastPosition = o->position();
        }
    }
    flights_.assign(ghosts.size(), Flight{});
    // A missing mark still gets an entry, which keeps markBase_ in step with moveMarks.
    for (auto& m : moveMarks)
        markBase_.push_back(m.get() ? m.get()->localPosition() : platform::Vec3{});
    begun_ = true;
    return true;
}

// Any change of the count starts one tumble: two rolls between frames give one sound and the
// latest die value.
void MatchPresentation::watchRoll(match::GameManager& gm) {
    if (gm.rollsMade() == rolls_) return;
    rolls_ = gm.rollsMade();
    sound("dieRoll");
    if (auto* die = componentOf<DieTumble>(tumble)) die->roll(gm.dieValue());
}

// Handles the new plays first and the piece positions after, because captures and moves both start
// from lastPosition, which must still hold the place from the previous frame.
void MatchPresentation::watchPieces(match::GameManager& gm) {
    const auto& plays = gm.plays();
    for (; playsSeen_ < plays.size(); ++playsSeen_) {
        const rules::Outcome& out = plays[playsSeen_].outcome;
        // A play marked as a capture supplies only the pieces sent home; no route is started from
        // it.
        if (plays[playsSeen_].capture) {
            for (int index = 0; index < kPieces; ++index) {
                if (!out.captured.has(static_cast<rules::Piece>(index))) continue;
                const Colour c = rules::colourOf(static_cast<rules::Piece>(index));
                platform::GameObject* piece =
                    gm.pieceObject(c, rules::numberOf(static_cast<rules::Piece>(index))).get();
                if (!piece) continue;
                // Sent home: the rules put it there at once; its flight shows the way.
                Piece& p = pieces_[static_cast<size_t>(index)];
                // Without this, followMove() would take the jump home for travel along the old
                // route and play step sounds.
                p.route.clear();
                sound("capture");
                sparks(p.lastPosition, kCapture);
                startFlight(index, *piece, p.lastPosition);
            }
            continue;
        }
        const bool moved = out.kind == rules::MoveKind::Advance ||
                           out.kind == rules::MoveKind::LeaveYard ||
                           out.kind == rules::MoveKind::EnterHouse;
        if (!moved || !out.piece ||
            !gm.pieceObject(rules::colourOf(*out.piece), rules::numberOf(*out.piece)).get())
            continue;
        startMove(gm, rules::colourOf(*out.piece), rules::numberOf(*out.piece), out.from, out.to,
                  out.reachedHouse);
    }
    for (Colour c : match::kColours) {
        for (int n = 0; n < match::kPiecesPerColour; ++n) {
            Piece& p = pieces_[static_cast<size_t>(pieceIndex(c, n))];
            platform::GameObject* piece = gm.pieceObject(c, n).get();
            if (!piece) continue;
            // followMove() needs the old lastPosition to measure this frame's travel, so the
            // update comes after it.
            followMove(p, *piece);
            p.lastPosition = piece->position();
        }
    }
    // The colour of a piece with squares still ahead, or -1 when none has any. If several are
    // travelling, the last slot wins.
    mover_ = -1;
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (!pieces_[i].route.empty()) mover_ = static_cast<int>(i) / match::kPiecesPerColour;
}

// Lists the squares ahead of the piece in route, and in routeAt the distance from its start to
// each, for followMove() to tick off. The two lists stay parallel.
void MatchPresentation::startMove(match::GameManager& gm, Colour c, int n, int from, int to,
                                  bool toHouse) {
    Piece& p = pieces_[static_cast<size_t>(pieceIndex(c, n))];
    const auto& path = gm.movementPath(c);
    p.route.clear();
    p.routeAt.clear();
    p.travelled = 0;
    p.toHouse = toHouse;
    // The route stays empty here, so this hop makes no step sounds and does not hold the turn
    // light.
    if (from == 0) {
        sound("bringOut");
        if (!path.empty() && path[0].get()) sparks(path[0].get()->position(), kBringOut);
        return;  // the way out of the yard is one hop, heard as the bring-out
    }
    platform::Vec3 at = p.lastPosition;
    float along = 0;
    // Path index i holds square i + 1, so a move from 5 to 8 lists path[5], path[6] and path[7],
    // three squares, the last being the goal. Missing squares are skipped and the distance runs on
    // to the next one.
    for (int i = from; i < to && i < static_cast<int>(path.size()); ++i) {
        platform::GameObject* square = path[static_cast<size_t>(i)].get();
        if (!square) continue;
        along += platform::distance(at, square->position());
        at = square->position();
        p.route.push_back(at);
        p.routeAt.push_back(along);
    }
}

// Drops the squares the piece has passed and plays at most one sound a frame, however many they
// were.
void MatchPresentation::followMove(Piece& p, platform::GameObject& piece) {
    if (p.route.empty()) return;
    const platform::Vec3 at = piece.position();
    // Sums straight lines between frames, which can come out shorter than the route at corners;
    // hence the extra tests for nearness and arrival. With squares 60 apart, the first counts as
    // passed from 56 travelled on.
    p.travelled += platform::distance(at, p.lastPosition);
    // Arrived at the end: every square left is passed, whatever the corners cut.
    const bool arrived = platform::distance(at, p.route.back()) < 0.5f;
    bool stepped = false;
    while (!p.route.empty() && (arrived || p.routeAt.front() <= p.travelled + kReachedWithin ||
                                platform::distance(at, p.route.front()) < kReachedWithin)) {
        p.route.erase(p.route.begin());
        p.routeAt.erase(p.routeAt.begin());
        stepped = true;
    }
    if (!stepped) return;
    if (p.route.empty() && p.toHouse) {
        sound("reachHome");
        sparks(at, kHome);
    } else {
        sound("pieceStep");
    }
}

// Lets a free ghost (slot piece -1) fly in place of the captured piece, which already stands at
// its goal. With no ghost free, or no Image on the piece, nothing is hidden and the piece simply
// appears there.
void MatchPresentation::startFlight(int index, platform::GameObject& piece, platform::Vec3 from) {
    auto* real = piece.getComponent<platform::Image>();
    for (size_t g = 0; g < flights_.size(); ++g) {
        if (flights_[g].piece != -1) continue;
        platform::GameObject* ghost = ghosts[g].get();
        if (!ghost || !real) return;
        Flight& f = flights_[g];
        // The piece's own colours are saved here before its alpha is zeroed below;
        // advanceFlights() puts them back when the flight ends.
        f = {index, from, piece.position(), 0, real->color, real->outline};
        if (auto* look = ghost->getComponent<platform::Image>()) {
            look->color = real->color;
            look->outline = real->outline;
        }
        ghost->setPosition(from);
        ghost->setActive(true);
        // The piece is hidden by alpha and stays active, so its object goes on working as before.
        real->color.a = 0;
        real->outline.a = 0;
        return;
    }
}

void MatchPresentation::advanceFlights() {
    auto* gm = componentOf<match::GameManager>(gameManager);
    const float dt = static_cast<float>(services().clock.deltaTime);
    for (size_t g = 0; g < flights_.size(); ++g) {
        Flight& f = flights_[g];
        if (f.piece == -1) continue;
        f.age += dt;
        // A flightSeconds of 0 or less ends the flight on its first step.
        const float t = flightSeconds > 0 ? std::min(1.f, f.age / flightSeconds) : 1.f;
        // Starts and ends slowly: t 0.25 gives about 0.16, t 0.5 gives 0.5. The arc is 0 at both
        // ends and -70 at the middle.
        const float eased = t * t * (3 - 2 * t);
        const float arc = -70.f * std::sin(3.14159265f * t);
        if (platform::GameObject* ghost = ghosts[g].get())
            ghost->setPosition(platform::lerp(f.from, f.to, eased) + platform::Vec3{0, arc, 0});
        if (t < 1) continue;
        setShown(ghosts[g], false);
        const Colour c = match::kColours[static_cast<size_t>(f.piece / match::kPiecesPerColour)];
        if (gm) {
            if (auto* piece = gm->pieceObject(c, f.piece % match::kPiecesPerColour).get()) {
                if (auto* real = piece->getComponent<platform::Image>()) {
                    real->color = f.fill;
                    real->outline = f.outline;
                }
            }
        }
        // Freed even when the piece is gone, or the ghost would never be used again.
        f.piece = -1;
    }
}

void MatchPresentation::showTurn(match::GameManager& gm) {
    // While a piece travels the mover keeps the light, though the next turn is decided.
    int lit = mover_;
    // With no piece travelling, the light follows the turn token; a token that names no colour
    // leaves every light off.
    if (lit < 0) {
        const auto c = match::colourOfToken(gm.turnToken());
        lit = c ? match::indexOf(*c) : -1;
    }
    for (size_t i = 0; i < turnLights.size(); ++i)
        setShown(turnLights[i], static_cast<int>(i) == lit);
    setShown(dieLock, gm.turnToken() == match::kNoColour);
}

// A new count shows that colour's badge alone and restarts the time, even if another badge was
// still up; the countdown begins on the next frame.
void MatchPresentation::watchNoMoves(match::GameManager& gm) {
    if (gm.noMoveCount() != noMoves_) {
        noMoves_ = gm.noMoveCount();
        noMoveLeft_ = noMoveSeconds;
        const size_t shownFor = match::indexOf(gm.lastNoMoveColour());
        for (size_t i = 0; i < noMoveBadges.size(); ++i) setShown(noMoveBadges[i], i == shownFor);
        return;
    }
    if (noMoveLeft_ <= 0) return;
    noMoveLeft_ -= static_cast<float>(services().clock.deltaTime);
    if (noMoveLeft_ > 0) return;
    for (auto& badge : noMoveBadges) setShown(badge, false);
}

// Notes each win screen the first time it shows, which gives the finishing order, then handles the
// match-over screen: places and a first burst once, repeated confetti after.
void MatchPresentation::watchWins(match::GameManager& gm) {
    bool fanfare = false;  // once, however many colours win together
    for (size_t i = 0; i < winScreens.size() && i < won_.size(); ++i) {
        platform::GameObject* screen = winScreens[i].get();
        if (!screen || won_[i] || !screen->shown()) continue;
        won_[i] = true;
        finished_.push_back(match::kColours[i]);
        fanfare = true;
        sparks(screen->position(), kWin);
    }
    if (fanfare) sound("winFanfare");
    platform::GameObject* over = matchOver.get();
    if (!over || !over->shown()) return;
    if (matchOverShown_) {
        // The celebration goes on while the screen shows: confetti every so often, from
        // one side and then the other.
        celebrateIn_ -= static_cast<float>(services().clock.deltaTime);
        if (celebrateIn_ > 0) return;
        celebrateIn_ = kCelebrationPeriod;
        // Flipping the sign moves the next burst from 290 units on one side of the screen's centre
        // to 290 on the other.
        side_ = -side_;
        sparksFrom(celebration, over->position() + platform::Vec3{290.f * side_, -330, 0},
                   kMatchOver);
        return;
    }
    matchOverShown_ = true;
    celebrateIn_ = kCelebrationPeriod;
    // The places: the colours in the order their win screens came, then the rest by
    // pieces home.
    rules::Position pos = gm.snapshotFor(std::nullopt);
    // Adds colours whose win screen has shown but which the snapshot does not yet count as
    // finished, in the order seen; the hasFinished() test prevents duplicates.
    for (Colour c : finished_)
        if (pos.inPlay(c) && !pos.hasFinished(c)) pos.finished[pos.finishedCount++] = c;
    const auto ranked = rules::places(gm.rulesBoard(), pos);
    // Cuts the ranking to the colours in play, so two colours give two lines.
    const std::vector<Colour> order(ranked.begin(), ranked.begin() + pos.colourCount);
    if (auto* label = places.get()) label->text = placesText(order);
    sparksFrom(celebration, over->position() + platform::Vec3{0, -360, 0}, kMatchOver);
}

void MatchPresentation::bobMarks() {
    const float t = static_cast<float>(services().clock.time);
    // Swings between -4 and 4 units, about once every 0.9 seconds.
    const float lift = 4.f * std::sin(t * 7.f);
    for (size_t i = 0; i < moveMarks.size() && i < markBase_.size(); ++i) {
        platform::GameObject* mark = moveMarks[i].get();
        if (!mark) continue;
        const platform::Vec3 base = markBase_[i];
        // With an owner, the mark follows its visibility and position, and the base serves as an
        // offset from it. Without one, the mark bobs around its own local base.
        if (platform::GameObject* owner = i < markOwners.size() ? markOwners[i].get() : nullptr) {
            const bool on = owner->shown();
            if (mark->activeSelf() != on) mark->setActive(on);
            if (on) mark->setPosition(owner->position() + platform::Vec3{base.x, base.y + lift, 0});
            continue;
        }
        if (!mark->shown()) continue;
        mark->setLocalPosition({base.x, base.y + lift, base.z});
    }
}

void MatchPresentation::sound(const char* effect) {
    if (SoundEffects* s = findSoundEffects(*this)) s->Play(effect);
}

void MatchPresentation::sparks(platform::Vec3 at, int kind) {
    sparksFrom(bursts, at, kind);
}

void MatchPresentation::sparksFrom(const platform::Handle<platform::GameObject>& holder,
                                   platform::Vec3 at, int kind) {
    // Uses the main pool when the given holder is gone; without a Bursts component there, no
    // sparks are drawn.
    auto* pool = componentOf<Bursts>(holder.get() ? holder : bursts);
    if (!pool) return;
    BurstStyle style;
    switch (kind) {
        case kBringOut:
            // The values are colours, count, reach, seconds and fall, in BurstStyle's field order.
            style = {{hex(0xFFFFFF), hex(0xFFE082)}, 8, 40, 0.45f, 0};
            break;
        case kCapture:
            style = {{hex(0xFF7043), hex(0xFFCA28), hex(0xFFFFFF)}, 14, 80, 0.6f, 0};
            break;
        case kHome:
            style = {{hex(0xFFD54F), hex(0xFFF59D), hex(0xFFFFFF)}, 12, 70, 0.7f, 0};
            break;
        default:  // a win, the match-over screen: confetti of every colour
            style = {{hex(0xE53935), hex(0x43A047), hex(0x1E88E5), hex(0xFDD835), hex(0xFFFFFF)},
                     kind == kWin ? 20 : 24,
                     kind == kWin ? 150.f : 220.f,
                     1.8f,
                     160};
            break;
    }
    pool->burst(at, style);
}

}  // namespace presentation
