// The parts the emote faces are drawn from: the round face itself and its features,
// placed in face units (the face centre is (0, 0), its radius 1, y pointing down).
#pragma once

#include "picture.h"

namespace emotes {

struct Skin {
    Colour light, base, shade, outline;
};
Skin yellowSkin();
// From the yellow skin (0) to a furious red (1).
Skin angrySkin(float redness);

extern const Colour kInk;  // eyes, brows and mouth lines

// Where a face lies on the picture; converts face units to pixels.
struct Face {
    V2 centre;
    float radius;
    V2 at(float x, float y) const { return centre + V2{x, y} * radius; }
    float px(float units) const { return units * radius; }
};

void drawFace(Picture& pic, const Face& face, const Skin& skin);
// The face's own colour at p (pixels): lighter at the top, shaded at the bottom.
Colour skinAt(const Face& face, const Skin& skin, V2 p);

// An open eye: a dark oval with a glint. `open` 1 is fully open, 0 closed (drawn as a
// line); `look` moves the glint with the gaze.
void drawEye(Picture& pic, const Face& face, V2 at, float open, V2 look = {});
// An eye with its white and a pupil looking towards `look` (each axis -1 to 1).
void drawLookingEye(Picture& pic, const Face& face, V2 at, V2 look, float open = 1);
// A drowsy eye whose upper lid covers the fraction `lid` of it.
void drawSleepyEye(Picture& pic, const Face& face, const Skin& skin, V2 at, float lid);
// A big, watery eye about to cry.
void drawTearfulEye(Picture& pic, const Face& face, V2 at);
// A closed eye as a curve: `curve` > 0 bows up (a happy "^"), < 0 bows down (asleep).
void drawClosedEye(Picture& pic, const Face& face, V2 at, float halfWidth, float curve);
// An eyebrow from a to b (face units), slightly thicker in the middle.
void drawBrow(Picture& pic, const Face& face, V2 a, V2 b, float width = 0.07f);

// A smiling (curve > 0) or frowning (curve < 0) mouth line, centred at `at`.
void drawMouthLine(Picture& pic, const Face& face, V2 at, float halfWidth, float curve);
// An open grin: the lower half of an ellipse, with teeth along the top edge and a tongue.
void drawGrin(Picture& pic, const Face& face, V2 at, float halfWidth, float depth);
// An open oval mouth (a yawn, an "o" of surprise) with a tongue at the bottom.
void drawOpenMouth(Picture& pic, const Face& face, V2 at, V2 radii);
// A tongue hanging out below `at`, tilted by `angle` radians.
void drawTongue(Picture& pic, const Face& face, V2 at, float length, float angle);

// A soft pink cheek; `strength` 1 is a light blush, up to 1.33 a deep one.
void drawBlush(Picture& pic, const Face& face, V2 at, float strength);
// A falling tear whose tip is at `at`, `size` in face units.
void drawTear(Picture& pic, const Face& face, V2 at, float size);
// A small heart centred at `at` (pixels), `size` its width in pixels.
void drawHeart(Picture& pic, V2 at, float size, Colour colour);
// A waving hand: the palm centred at `palm` (pixels), turned by `angle` radians.
void drawHand(Picture& pic, V2 palm, float size, float angle, const Skin& skin);
// A puff of steam (pixels), fading with `fade` (0 solid, 1 gone).
void drawPuff(Picture& pic, V2 at, float size, float fade);
// A "z" of sleepiness (pixels).
void drawZ(Picture& pic, V2 at, float size);
// Gritted teeth: a white bar with the gaps between the teeth.
void drawTeeth(Picture& pic, const Face& face, V2 at, V2 half);

}  // namespace emotes
