// How many pieces share a square: pieces that stand on one spot (a square, the house)
// draw as one pawn, so the top one of each stack shows a small badge with the count.
// Taps on a stack reach the piece below that may move (the engine skips buttons that
// take no tap), so the badge is all a stack needs.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace presentation {

class StackBadges : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // One per piece, a child of its piece, in the order the pieces are drawn (the last
    // is drawn on top); each carries a Label, on itself or a child, for the count.
    std::vector<platform::Handle<platform::GameObject>> badges;

    // Shows the count on the top piece of every stack of two or more shown pieces.
    void update() override;

  private:
    std::vector<int> counts_;                    // last shown, per badge (0: hidden)
    std::vector<platform::GameObject*> pieces_;  // this frame's, per badge (kept: no allocation)
    std::vector<platform::Vec3> at_;             // where those pieces are, this frame
};

}  // namespace presentation
