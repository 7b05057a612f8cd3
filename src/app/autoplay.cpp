#include "app/autoplay.h"

#include <cstdio>

#include "app/object_lookup.h"
#include "platform/callback_boundary.h"
#include "platform/component.h"
#include "platform/type_info.h"
#include "platform/ui_widgets.h"

namespace app {

using platform::Button;
using platform::GameObject;

void clickButton(platform::Engine& engine, Button& button) {
    const auto p = button.object().position();
    const platform::Vec2 at{p.x, p.y};
    if (engine.hitTest(at) == &button) {
        engine.input().queueClick(at);
    } else {
        platform::runGuarded(engine.log(), "click", [&] { button.click(); });
    }
}

namespace {

// A field of the first component of type `type`, as JSON; null when there is none.
nlohmann::json fieldOf(platform::Engine& engine, const std::string& type,
                       const std::string& field) {
    nlohmann::json value;
    engine.graph().walk([&](GameObject& o) {
        if (!value.is_null()) return;
        for (auto& c : o.components())
            if (!c->isDestroyed() && c->type().name() == type)
                if (auto* f = c->type().findField(field)) value = f->get(*c);
    });
    return value;
}

std::string stamp(platform::Engine& engine) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%7.2f s] ", engine.clock().time);
    return buf;
}

}  // namespace

void autoplay(platform::Engine& engine, double seconds, std::ostream& out) {
    const double end = engine.clock().time + seconds;
    double decidedAt = -1;
    while (engine.clock().time < end - 1e-9 && !engine.app().quitRequested()) {
        // A decided match ends the play once its match-over screen has had time to show.
        const auto turn = fieldOf(engine, "GameManager", "playerTurn");
        if (turn.is_string() && turn.get<std::string>() == "none") {
            if (decidedAt < 0) decidedAt = engine.clock().time;
            if (engine.clock().time - decidedAt > 2.0) {
                out << stamp(engine) << "The match is over.\n";
                return;
            }
        } else {
            decidedAt = -1;
        }
        bool clicked = false;
        if (Button* piece = buttonBoundTo(engine, "Movement", true, true)) {
            out << stamp(engine) << piece->object().name() << " moves "
                << fieldOf(engine, "GameManager", "selectDiceNumAnimation").dump() << "\n";
            clickButton(engine, *piece);
            clicked = true;
        } else if (Button* die = buttonBoundTo(engine, "DiceRoll", true)) {
            if (!(turn.is_string() && turn.get<std::string>() == "none")) {
                out << stamp(engine) << (turn.is_string() ? turn.get<std::string>() : "?")
                    << " rolls the die\n";
                clickButton(engine, *die);
                clicked = true;
            }
        }
        (void)clicked;
        const auto before = engine.log().lines().size();
        engine.step(engine.clock().fixedFrame());
        const auto& lines = engine.log().lines();
        for (size_t i = before; i < lines.size(); ++i) out << stamp(engine) << lines[i] << "\n";
    }
}

}  // namespace app
