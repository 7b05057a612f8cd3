#include "presentation/stack_badges.h"
#include "platform/reflect/field_codec.h"

#include <cmath>
#include <string>

namespace presentation {

namespace {

// Two pieces closer than this (scene units) stand on one spot: pieces at rest on one
// square share its centre exactly.
constexpr float kSameSpot = 2.f;

platform::Label* countLabel(platform::GameObject& badge) {
    if (auto* l = badge.getComponent<platform::Label>()) return l;
    for (auto& child : badge.children())
        if (auto* l = child->getComponent<platform::Label>()) return l;
    return nullptr;
}

}  // namespace

const platform::TypeInfo& StackBadges::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<StackBadges>("StackBadges").field("badges", &StackBadges::badges);
    return info;
}

void StackBadges::update() {
    const size_t n = badges.size();
    counts_.resize(n, -1);  // (allocates once: a frame at rest allocates nothing)
    pieces_.resize(n, nullptr);
    at_.resize(n);
    auto& pieces = pieces_;
    // The pieces, through their badges; a piece that is not shown stacks with nothing.
    for (size_t i = 0; i < n; ++i) {
        pieces[i] = nullptr;
        platform::GameObject* badge = badges[i].get();
        platform::GameObject* piece = badge ? badge->parent() : nullptr;
        if (piece && piece->shown()) {
            pieces[i] = piece;
            at_[i] = piece->position();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        int count = 0;
        bool onTop = pieces[i] != nullptr;
        if (onTop) {
            const platform::Vec3 at = at_[i];
            for (size_t j = 0; j < n; ++j) {
                if (!pieces[j]) continue;
                const platform::Vec3 other = at_[j];
                const float dx = other.x - at.x, dy = other.y - at.y;
                // Apart along one axis is apart: the distance is no shorter.
                if (std::abs(dx) > kSameSpot || std::abs(dy) > kSameSpot) continue;
                if (std::hypot(dx, dy) > kSameSpot) continue;
                ++count;
                if (j > i) onTop = false;  // drawn over this one: that one shows the count
            }
        }
        const int shown = onTop && count >= 2 ? count : 0;
        if (shown == counts_[i]) continue;
        counts_[i] = shown;
        platform::GameObject* badge = badges[i].get();
        if (!badge) continue;
        badge->setActive(shown > 0);
        if (platform::Label* l = countLabel(*badge); l && shown > 0)
            l->text = std::to_string(shown);
    }
}

}  // namespace presentation
