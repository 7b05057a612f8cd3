// DieTumble: the die seen rolling. For a short moment after a roll it draws a die
// that spins, hops and shows changing faces over the real die, then settles upright on
// the rolled value and goes, leaving the real face (which the match shows from the roll
// on) in its place. It owns its look only: its object, the body image and nine pips in
// a 3 x 3 grid (row by row), which it shows, turns and places.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace presentation {

class DieTumble : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    std::vector<platform::Handle<platform::GameObject>> pips;  // 9, row by row
    float seconds = 0.6f;   // length of the tumble; the last fifth shows the value upright
    float pipSpacing = 20;  // distance between pip centres, scene units
    float hop = 18;         // height of the first hop, scene units

    // Starts a tumble that lands on `value` (1..6); a running one starts again.
    void roll(int value);
    bool rolling() const { return remaining_ > 0; }
    void update() override;

  private:
    void showFace(int value, float degrees);
    int value_ = 1;
    float remaining_ = 0;
    int shownFace_ = 1;
    float nextFaceIn_ = 0;
    uint32_t seed_ = 0x9E3779B9u;  // its own sequence: the game's draws stay untouched
    bool hidden_ = false;
};

// Which of the nine grid cells (row by row) hold a pip on face `value` (1..6).
std::vector<int> pipCells(int value);

}  // namespace presentation
