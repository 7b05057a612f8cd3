/*
 * Launches sparks from a pool and moves them each frame until their time is up. burst() fills a
 * flight for each free spark, and update() ages the flights, places and fades the sparks, and
 * frees them. The flight at an index belongs to the spark at the same index.
 */
#include "presentation/bursts.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"
#include "platform/ui/ui_widgets.h"

namespace presentation {

const platform::TypeInfo& Bursts::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<Bursts>("Bursts").field("sparks", &Bursts::sparks);
    return info;
}

void Bursts::burst(platform::Vec3 at, const BurstStyle& style) {
    // Keeps the flights already under way and adds idle ones for new sparks.
    flights_.resize(sparks.size());
    // A count of 0 never enters the loop, so the division by count below is not reached.
    const int count = style.count;
    int sent = 0;
    // Raised before use: with 12 sparks, 30 degrees apart, the first burst starts at 11.1 degrees
    // and the second at 22.2.
    ++turn_;
    for (size_t i = 0; i < sparks.size() && sent < count; ++i) {
        platform::GameObject* spark = sparks[i].get();
        if (!spark || flights_[i].busy) continue;
        // Evenly round the circle, each burst turned a little, every other spark shorter.
        const float angle =
            6.2831853f * (static_cast<float>(sent) + 0.37f * turn_) / static_cast<float>(count);
        const float reach = style.reach * (sent % 2 ? 0.65f : 1.f);
        Flight& f = flights_[i];
        // A life of zero or less becomes 0.1, because update() divides by it.
        f = {at,
             at + platform::Vec3{std::cos(angle) * reach, std::sin(angle) * reach, 0},
             0,
             style.seconds > 0 ? style.seconds : 0.1f,
             style.fall,
             style.colours.empty()
                 ? platform::Rgba{255, 255, 255, 255}
                 : style.colours[static_cast<size_t>(sent) % style.colours.size()],
             true};
        spark->setPosition(at);
        spark->setActive(true);
        if (auto* img = spark->getComponent<platform::Image>()) img->color = f.colour;
        ++sent;
    }
}

int Bursts::flying() const {
    int n = 0;
    for (const Flight& f : flights_) n += f.busy ? 1 : 0;
    return n;
}

void Bursts::update() {
    const float dt = static_cast<float>(services().clock.deltaTime);
    // Checks both lengths, as the spark list may have changed since the last burst.
    for (size_t i = 0; i < flights_.size() && i < sparks.size(); ++i) {
        Flight& f = flights_[i];
        if (!f.busy) continue;
        platform::GameObject* spark = sparks[i].get();
        f.age += dt;
        const float t = std::min(1.f, f.age / f.life);
        // A spark whose object is gone also ends its flight here, which frees the slot.
        if (!spark || t >= 1) {
            f.busy = false;
            if (spark) spark->setActive(false);
            continue;
        }
        // Halfway through its life a spark has covered 0.75 of the distance.
        const float out = 1.f - (1.f - t) * (1.f - t);  // fast out, slowing
        spark->setPosition(platform::lerp(f.from, f.to, out) +
                           platform::Vec3{0, f.fall * t * t, 0});
        if (auto* img = spark->getComponent<platform::Image>()) {
            img->color = f.colour;
            // Worked out from the stored colour, not the faded one, so the fade does not compound:
            // at half its life 75% of the alpha is left.
            img->color.a = static_cast<uint8_t>(f.colour.a * (1.f - t * t));
            img->rotation = 360.f * t;
        }
    }
}

}  // namespace presentation
