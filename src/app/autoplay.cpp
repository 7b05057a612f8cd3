/*
 * Drives an engine as a player would: each frame() looks at the match, makes at most one click,
 * steps the engine by one fixed frame and copies the log lines of that step to the output.
 * MatchView caches the buttons and the match found in the scene graph and reads the match's state
 * by field name. A click is made before the step, so a queued one is there for that step's input.
 * autoplay() repeats frame() until it returns false.
 */
#include "app/autoplay.h"
#include "platform/reflect/field_codec.h"

#include <cstdio>

#include "match/game_manager.h"
#include "platform/core/callback_boundary.h"
#include "platform/core/component.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace app {

using platform::Button;
using platform::Component;

void clickButton(platform::Engine& engine, Button& button) {
    const auto p = button.object().position();
    const platform::Vec2 at{p.x, p.y};
    if (engine.hitTest(at) == &button) {
        engine.input().queueClick(at);
    } else {
        platform::runGuarded(engine.log(), "click", [&] { button.click(); });
    }
}

// What autoplay looks at, found again only when the shown objects changed.
class Autoplay::MatchView {
  public:
    explicit MatchView(platform::Engine& e) : engine_(e) {}

    // Must run before the other methods in each frame: the raw pointers kept here are only good
    // while the graph's change count stays the same.
    void refresh() {
        if (at_ == engine_.graph().changes()) return;
        at_ = engine_.graph().changes();
        dice_.clear();
        pieces_.clear();
        match_ = nullptr;
        const platform::TypeInfo* matchType = engine_.types().find("GameManager");
        for (Component* c : engine_.shownComponents()) {
            if (!match_ && &c->type() == matchType) match_ = c;
            if (&c->type() != &Button::typeInfo()) continue;
            auto* b = static_cast<Button*>(c);
            // A button with two matching bindings is listed twice, which does not matter since
            // only the first accepting one is taken.
            for (auto& binding : b->onClick) {
                if (binding.op == "DiceRoll") dice_.push_back(b);
                if (binding.op.ends_with("Movement")) pieces_.push_back(b);
            }
        }
    }
    Button* firstAccepting(const std::vector<Button*>& buttons) const {
        for (Button* b : buttons)
            if (b->acceptsClicks()) return b;
        return nullptr;
    }
    Button* piece() const { return firstAccepting(pieces_); }
    Button* die() const { return firstAccepting(dice_); }
    // Gives JSON null for a missing or destroyed match and for an unknown field name, so callers
    // check the type before using the value.
    nlohmann::json field(const std::string& name) const {
        if (!match_ || match_->isDestroyed()) return nullptr;
        const auto* f = match_->type().findField(name);
        return f ? f->get(*match_) : nullptr;
    }
    std::string turn() const {
        const auto t = field("playerTurn");
        return t.is_string() ? t.get<std::string>() : "";
    }
    // A seat of a custom match that the computer plays is left to itself.
    bool computerToPlay() const {
        if (!match_ || match_->isDestroyed()) return false;
        const auto c = match::colourOfToken(turn());
        // The cast rests on refresh() keeping only a component whose type is exactly the
        // registered GameManager.
        return c && static_cast<const match::GameManager*>(match_)->computerSeat(*c);
    }

  private:
    platform::Engine& engine_;
    // The largest count, so that the first refresh() does not mistake an unread graph for an
    // unchanged one.
    uint64_t at_ = ~uint64_t{0};
    std::vector<Button*> dice_, pieces_;
    Component* match_ = nullptr;
};

namespace {

std::string stamp(platform::Engine& engine) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%7.2f s] ", engine.clock().time);
    return buf;
}

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, double seconds, std::ostream& out)
    : engine_(engine),
      out_(out),
      end_(engine.clock().time + seconds),
      view_(std::make_unique<MatchView>(engine)) {}

Autoplay::~Autoplay() = default;

bool Autoplay::frame() {
    platform::Engine& engine = engine_;
    std::ostream& out = out_;
    MatchView& view = *view_;
    // Summed frame times can fall a hair short of end_; the tolerance keeps that from adding a
    // frame.
    if (engine.clock().time >= end_ - 1e-9 || engine.app().quitRequested()) return false;
    view.refresh();
    // A decided match ends the play once its match-over screen has had time to show.
    if (view.turn() == "none") {
        // Holds the time the match was first seen decided, with -1 for undecided. Decided at 40 s,
        // play ends at the first frame past 42 s; a new match begun before then resets it and play
        // goes on.
        if (decidedAt_ < 0) decidedAt_ = engine.clock().time;
        if (engine.clock().time - decidedAt_ > 2.0) {
            out << stamp(engine) << "The match is over.\n";
            end_ = engine.clock().time;  // over: later calls do nothing
            return false;
        }
    } else {
        decidedAt_ = -1;
    }
    if (view.computerToPlay()) {
        // nothing to click: the computer rolls and chooses by itself
    } else if (Button* piece = view.piece()) {
        // Written before the click, because a direct click may already change the state being
        // printed.
        out << stamp(engine) << piece->object().name() << " moves "
            << view.field("selectDiceNumAnimation").dump() << "\n";
        clickButton(engine, *piece);
    } else if (Button* die = view.die(); die && !view.turn().empty() && view.turn() != "none") {
        out << stamp(engine) << view.turn() << " rolls the die\n";
        clickButton(engine, *die);
    } else if (Button* anyDie = view.die(); anyDie && view.turn().empty()) {
        // No match state to read (a scene of our own): just roll.
        clickButton(engine, *anyDie);
    }
    const auto before = engine.log().lines().size();
    engine.step(engine.clock().fixedFrame());
    const auto& lines = engine.log().lines();
    // These lines carry the clock's time after the step, not the time at which the click was
    // reported.
    for (size_t i = before; i < lines.size(); ++i) out << stamp(engine) << lines[i] << "\n";
    return true;
}

void autoplay(platform::Engine& engine, double seconds, std::ostream& out) {
    Autoplay play(engine, seconds, out);
    while (play.frame()) {
    }
}

}  // namespace app
