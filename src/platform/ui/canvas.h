// What a back end draws with. The scene drawer walks the shown objects in hierarchy
// order (later on top) and turns every widget into these calls, in design units
// (720 x 1280, y down). Back ends map design units to pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/core/texture.h"
#include "platform/core/vec.h"

namespace platform {

class Image;
class Label;
class TextInput;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void clear(Rgba colour) = 0;
    virtual void drawImage(const Image& image, const Rect& rect) = 0;
    virtual void drawLabel(const Label& label, const Rect& rect) = 0;
    virtual void drawTextInput(const TextInput& input, const Rect& rect, bool focused) = 0;
    // Seconds of game time, for animated looks (pulsing rings).
    double time = 0;
};

}  // namespace platform
