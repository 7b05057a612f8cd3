/*
 * Moves objects along polylines at a given speed, shaped by an easing curve. A request waits in
 * the queue until the next advance, which measures its route, places the object by elapsed time
 * and hands the stretch just covered to the caller's sink. Completions are only queued in done_,
 * not run during the pass.
 */
#include "platform/motion/tween.h"

#include <algorithm>
#include <cmath>

namespace platform {

float ease(Easing e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::ExpoOut:
            // At t 0.5 the curve is already at 1 - 2^-5, about 0.97. At t 1 the formula would stop
            // just short of 1, hence the exact value.
            return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    }
    return t;
}

void Tweener::moveAlong(TweenRequest request) {
    // Written as a negation so that a NaN speed is refused too.
    if (!(request.speed > 0)) throw InvalidArgument("a tween needs a speed above 0");
    if (request.route.empty()) throw InvalidArgument("a tween needs at least one position");
    Active a;
    a.request = std::move(request);
    tweens_.push_back(std::move(a));
}

void Tweener::begin(Active& a) {
    a.points.clear();
    // The start is read on the first advance, not when the tween was requested, so moves made in
    // between count. From (0, 0) through (3, 4) to (3, 10) the cumulative lengths are 0, 5, 11,
    // and speed 2 gives a duration of 5.5.
    a.points.push_back(a.request.target->position());
    for (auto& p : a.request.route) a.points.push_back(p);
    a.cumulative.assign(1, 0.f);
    for (size_t i = 1; i < a.points.size(); ++i)
        a.cumulative.push_back(a.cumulative.back() + distance(a.points[i - 1], a.points[i]));
    a.length = a.cumulative.back();
    a.duration = a.length / a.request.speed;
    a.begun = true;
}

Vec3 Tweener::pointAt(const Active& a, float along) {
    if (along <= 0) return a.points.front();
    for (size_t i = 1; i < a.points.size(); ++i) {
        if (along <= a.cumulative[i]) {
            const float seg = a.cumulative[i] - a.cumulative[i - 1];
            // On that route, 8 along falls in the second segment at (8 - 5) / 6 = 0.5, giving (3,
            // 7). A segment of no length yields its end instead of dividing by zero.
            const float t = seg > 0 ? (along - a.cumulative[i - 1]) / seg : 1.f;
            return lerp(a.points[i - 1], a.points[i], t);
        }
    }
    return a.points.back();
}

void Tweener::advance(double dt, const PathSink& moved) {
    // Tweens started during this pass (a completion starting another) begin next frame.
    std::vector<Active> running = std::move(tweens_);
    tweens_.clear();
    std::vector<Active> keep;
    for (auto& a : running) {
        GameObject* target = a.request.target.get();
        if (!target) continue;  // the object is gone: the tween ends without completion
        if (!a.begun) begin(a);
        a.elapsed += dt;
        // A route that leads nowhere has duration 0 and finishes at once.
        const float t = a.duration > 0 ? static_cast<float>(a.elapsed / a.duration) : 1.f;
        const bool finished = t >= 1.f;
        const float along = finished ? a.length : ease(a.request.easing, t) * a.length;
        // The path covered this frame: from where we were, through passed corners.
        std::vector<Vec3> path{pointAt(a, a.coveredLength)};
        // Both comparisons are strict, so a corner lying exactly at either end of the stretch is
        // not added twice. Going from 4 to 8 along lengths 0, 5, 11 adds just the corner at 5.
        for (size_t i = 1; i < a.points.size(); ++i)
            if (a.cumulative[i] > a.coveredLength && a.cumulative[i] < along)
                path.push_back(a.points[i]);
        const Vec3 end = finished ? a.points.back() : pointAt(a, along);
        path.push_back(end);
        a.coveredLength = along;
        target->setPosition(end);
        if (moved) moved(*target, path);
        if (finished) {
            if (!a.request.completionOp.empty())
                done_.push_back({a.request.completionTarget, a.request.completionOp});
        } else {
            keep.push_back(std::move(a));
        }
    }
    // Tweens queued while the sink ran are appended after the older ones, which keeps them in
    // order of starting.
    for (auto& a : tweens_) keep.push_back(std::move(a));
    tweens_ = std::move(keep);
}

}  // namespace platform
