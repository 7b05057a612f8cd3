// The cheerful emotes: a smile, a cheeky tongue, a wave and a blush.
#include <cmath>

#include "emotes.h"
#include "face_parts.h"

namespace emotes {

// A smile that widens into a grin and back, with a blink.
std::vector<Frame> simpleSmile() {
    const Face face{{64, 64}, 58};
    // The three tables are read with the same index and need one entry for each of the 16 frames.
    // The blink falls on frames 13 and 14, when the smile is back at 0.
    const float smile[] = {0, .2f, .45f, .7f, .9f, 1, 1, 1, 1, .9f, .7f, .45f, .2f, 0, 0, 0};
    const float open[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, .1f, .6f, 1};
    const int delays[] = {60, 5, 5, 5, 5, 40, 6, 6, 40, 5, 5, 5, 5, 1, 1, 50};
    std::vector<Frame> frames;
    for (int i = 0; i < 16; ++i) {
        Picture pic = blank();
        const float s = smile[i];
        drawFace(pic, face, yellowSkin());
        // A wide smile narrows the eyes: fully open at s = 1 gives 0.8. The blink's 0.1 is below
        // drawEye's limit of 0.25, so that frame shows a flat line.
        const float eyeOpen = open[i] * (1 - 0.2f * s);
        drawEye(pic, face, {-0.33f, -0.2f + 0.02f * s}, eyeOpen);
        drawEye(pic, face, {0.33f, -0.2f + 0.02f * s}, eyeOpen);
        drawBlush(pic, face, {-0.55f, 0.14f}, 0.6f * s);
        drawBlush(pic, face, {0.55f, 0.14f}, 0.6f * s);
        // The line is already wide and bowed when the grin takes over, so the change is small: s =
        // 0.45 draws a line of half width 0.354, s = 0.7 a grin of half width 0.422.
        if (s < 0.5f)
            drawMouthLine(pic, face, {0, 0.3f}, 0.3f + 0.12f * s, 0.35f + 0.5f * s);
        else
            drawGrin(pic, face, {0, 0.22f}, 0.38f + 0.06f * s, 0.2f + 0.32f * (s - 0.5f));
        frames.push_back({std::move(pic), delays[i]});
    }
    return frames;
}

// A wink with the tongue out, wagging from side to side.
std::vector<Frame> naughty() {
    const Face face{{64, 62}, 56};
    std::vector<Frame> frames;
    for (int i = 0; i < 14; ++i) {
        Picture pic = blank();
        // Frames 1 to 12 hold two full swings of six frames each. The first and last frames rest
        // at 0, so the loop closes without a jump, and the blink on frame 7 meets the tongue at
        // its middle position.
        const float wag = (i == 0 || i == 13) ? 0.0f : std::sin(kTau * (i - 1) / 6.0f);
        drawFace(pic, face, yellowSkin());
        const float blink = i == 7 ? 0.1f : 1.0f;
        drawEye(pic, face, {-0.32f, -0.2f}, blink);
        drawBrow(pic, face, {-0.5f, -0.5f - 0.03f * wag}, {-0.16f, -0.6f - 0.03f * wag});
        drawClosedEye(pic, face, {0.32f, -0.18f}, 0.14f, 0.45f);
        drawBrow(pic, face, {0.17f, -0.4f}, {0.5f, -0.36f});
        drawBlush(pic, face, {0.55f, 0.1f}, 0.45f);
        drawMouthLine(pic, face, {0.03f, 0.3f}, 0.32f, 0.32f);
        drawTongue(pic, face, {0.05f, 0.36f}, 0.4f + 0.04f * std::fabs(wag), 0.38f * wag);
        const int delay = i == 0 || i == 13 ? 30 : (i == 7 ? 2 : 6);
        frames.push_back({std::move(pic), delay});
    }
    return frames;
}

// A big smile; a hand comes up beside the face, waves hello twice and goes down again.
std::vector<Frame> helloThere() {
    const Face face{{52, 76}, 47};
    // The lowered wrist is below the 128-pixel picture, so the hand enters and leaves through the
    // bottom edge.
    const V2 raised{98, 80}, lowered{110, 160};  // where the wrist is
    const float lift[] = {0, .55f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, .55f, .15f};
    const float size = 23;
    std::vector<Frame> frames;
    for (int i = 0; i < 14; ++i) {
        Picture pic = blank();
        const bool waving = i >= 2 && i <= 11;
        // Ten frames at five to a wave make the two waves. They match the entries of 1 in lift, so
        // the hand tilts only while fully raised.
        const float angle = waving ? 0.34f * std::sin(kTau * (i - 2) / 5.0f) : 0.0f;
        drawFace(pic, face, yellowSkin());
        drawEye(pic, face, {-0.3f, -0.2f}, 1.0f);
        drawEye(pic, face, {0.3f, -0.2f}, 1.0f);
        drawBrow(pic, face, {-0.45f, -0.5f}, {-0.17f, -0.56f}, 0.06f);
        drawBrow(pic, face, {0.17f, -0.56f}, {0.45f, -0.5f}, 0.06f);
        drawBlush(pic, face, {-0.56f, 0.16f}, 0.4f);
        drawBlush(pic, face, {0.56f, 0.16f}, 0.4f);
        drawGrin(pic, face, {0, 0.2f}, 0.44f, 0.34f);
        if (lift[i] > 0) {
            // A lift of 0.55 puts the wrist at y = 160 - 80 * 0.55 = 116.
            const V2 wrist = lowered + (raised - lowered) * lift[i];
            // The palm is placed from the wrist with the same angle that drawHand gets, so the
            // hand swings about the wrist and not about its own middle.
            const V2 palm = wrist - rotate(V2{0, size * 0.95f}, angle);
            drawHand(pic, palm, size, angle, yellowSkin());
        }
        frames.push_back({std::move(pic), i == 0 ? 40 : (waving ? 6 : 5)});
    }
    return frames;
}

// Happy closed eyes, cheeks turning pink, and little hearts floating up.
std::vector<Frame> iAmBlushing() {
    const Face face{{62, 72}, 52};
    const float blush[] = {0,   .25f, .5f, .75f, .95f, 1, .9f,  .8f,
                           .9f, 1,    .9f, .8f,  .9f,  1, .95f, .9f};
    std::vector<Frame> frames;
    for (int i = 0; i < 16; ++i) {
        Picture pic = blank();
        drawFace(pic, face, yellowSkin());
        drawClosedEye(pic, face, {-0.32f, -0.15f}, 0.14f, 0.55f);
        drawClosedEye(pic, face, {0.32f, -0.15f}, 0.14f, 0.55f);
        // The factor 1.3 becomes an opacity of 0.975 in drawBlush, just under its cap, so the
        // steps near the top of the table still show.
        drawBlush(pic, face, {-0.52f, 0.16f}, 1.3f * blush[i]);
        drawBlush(pic, face, {0.52f, 0.16f}, 1.3f * blush[i]);
        drawMouthLine(pic, face, {0, 0.32f}, 0.16f, 0.55f);
        // Two hearts, half a cycle apart, rising from beside the face.
        for (int h = 0; h < 2; ++h) {
            const int step = (i + h * 4) % 8;
            // Hearts wait until the cheeks have begun to colour: the first appears on frame 3,
            // already at step 3, the second on frame 5 at step 1.
            if (i < 3 + h * 2) continue;
            const float t = step / 7.0f;
            // Over a cycle each heart climbs 34 pixels and sways once; the two sway in opposite
            // directions.
            const V2 at = h == 0 ? V2{108 + 3 * std::sin(kTau * t), 44 - 34 * t}
                                 : V2{18 - 3 * std::sin(kTau * t), 46 - 34 * t};
            drawHeart(pic, at, 11 + 6 * t, hex(0xFF4F7B));
        }
        frames.push_back({std::move(pic), i == 0 ? 20 : (i == 15 ? 10 : 7)});
    }
    return frames;
}

}  // namespace emotes
