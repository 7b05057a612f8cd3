/*
 * Plays a short die animation whose result is known from the start. roll() stores the value and
 * the time left, update() spends that time on spin, hops and passing faces, and showFace() places
 * the pips and turns the body. The last fifth shows the value upright, and then the object is
 * hidden.
 */
#include "presentation/die_tumble.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"

namespace presentation {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFaceSeconds = 0.07f;  // how long each passing face shows

}  // namespace

// Cells run from 0 at the top left to 8 at the bottom right, with 4 in the centre. Other values
// give no cells, so a blank face.
std::vector<int> pipCells(int value) {
    switch (value) {
        case 1:
            return {4};
        case 2:
            return {0, 8};
        case 3:
            return {0, 4, 8};
        case 4:
            return {0, 2, 6, 8};
        case 5:
            return {0, 2, 4, 6, 8};
        case 6:
            return {0, 2, 3, 5, 6, 8};
        default:
            return {};
    }
}

const platform::TypeInfo& DieTumble::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<DieTumble>("DieTumble")
                                               .field("pips", &DieTumble::pips)
                                               .field("seconds", &DieTumble::seconds)
                                               .field("pipSpacing", &DieTumble::pipSpacing)
                                               .field("hop", &DieTumble::hop);
    return info;
}

void DieTumble::roll(int value) {
    // A value outside 1 to 6 is shown as 1.
    value_ = value >= 1 && value <= 6 ? value : 1;
    remaining_ = seconds > 0 ? seconds : 0;
    nextFaceIn_ = 0;
    hidden_ = false;
    // The first frame already shows a face other than the value, upright.
    shownFace_ = value_ % 6 + 1;
    object().setLocalPosition({0, 0, 0});
    showFace(shownFace_, 0);
    // With no duration the object is hidden at once and rolling() is false.
    object().setActive(remaining_ > 0);
}

void DieTumble::showFace(int value, float degrees) {
    const std::vector<int> cells = pipCells(value);
    const float a = degrees * kPi / 180.f, c = std::cos(a), s = std::sin(a);
    for (size_t i = 0; i < pips.size(); ++i) {
        platform::GameObject* pip = pips[i].get();
        if (!pip) continue;
        bool on = false;
        for (int cell : cells) on = on || cell == static_cast<int>(i);
        pip->setActive(on);
        // Cell 5 is column 2, row 1: with a spacing of 20 that gives x = 20, y = 0, which is then
        // turned about the die's centre.
        const float x = (static_cast<float>(i % 3) - 1) * pipSpacing;
        const float y = (static_cast<float>(i / 3) - 1) * pipSpacing;
        pip->setLocalPosition({x * c - y * s, x * s + y * c, 0});
    }
    // The body takes the same angle as the pips, so the two turn as one.
    if (auto* body = object().getComponent<platform::Image>()) body->rotation = degrees;
}

void DieTumble::update() {
    if (remaining_ <= 0) {
        // hidden_ starts false, so a die that has not been rolled is hidden by its first update;
        // after that the flag stops repeated calls.
        if (!hidden_) {
            hidden_ = true;
            object().setActive(false);
        }
        return;
    }
    const float dt = static_cast<float>(services().clock.deltaTime);
    remaining_ -= dt;
    const float total = seconds > 0 ? seconds : 1;
    const float t = std::clamp(1.f - remaining_ / total, 0.f, 1.f);  // 0 .. 1
    const float settleAt = 0.8f;
    float degrees = 0, lift = 0;
    if (t < settleAt) {
        // Spins that slow down, and two hops that get lower.
        const float u = t / settleAt;
        // Runs from -720 to 0, two full turns that end upright; at u = 0.5 it is at -180.
        degrees = 720.f * (1.f - (1.f - u) * (1.f - u)) - 720.f;
        // Negative is up. With a hop of 18 the lift is -13.5 at u = 0.25 and -4.5 at u = 0.75, and
        // it is zero at the end.
        lift = -hop * std::abs(std::sin(2 * kPi * u)) * (1.f - u);
        nextFaceIn_ -= dt;
        if (nextFaceIn_ <= 0) {
            // Unsigned arithmetic wraps, as this generator needs. The face comes from the high
            // bits, since the low ones repeat in short cycles.
            seed_ = seed_ * 1664525u + 1013904223u;
            int face = 1 + static_cast<int>((seed_ >> 16) % 6);
            // A repeated face moves on to the next, with 6 going to 1, so each change can be seen.
            if (face == shownFace_) face = face % 6 + 1;
            shownFace_ = face;
            nextFaceIn_ = kFaceSeconds;
        }
    } else {
        shownFace_ = value_;
    }
    object().setLocalPosition({0, lift, 0});
    showFace(shownFace_, std::fmod(degrees, 360.f));
    if (remaining_ <= 0) {
        hidden_ = true;
        object().setActive(false);
    }
}

}  // namespace presentation
