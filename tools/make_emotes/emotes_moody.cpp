// The moody emotes: a yawn, an angry red face, eyes looking around, and tears.
#include <cmath>

#include "emotes.h"
#include "face_parts.h"

namespace emotes {

// Drowsy eyes, a long yawn, then a couple of z's drifting up.
std::vector<Frame> itsSoBoring() {
    const Face face{{58, 74}, 52};
    const Skin skin = yellowSkin();
    const float yawn[] = {0,   0,   .2f,  .45f, .7f, .9f, 1, 1, 1, 1,
                          .8f, .5f, .25f, .05f, 0,   0,   0, 0, 0, 0};
    // Delay 0 asks for "as fast as the player likes", which players show for 0.1 s.
    const int delays[] = {80, 10, 8, 8, 8, 8, 0, 0, 0, 0, 8, 8, 8, 8, 30, 12, 12, 12, 12, 40};
    std::vector<Frame> frames;
    for (int i = 0; i < 20; ++i) {
        Picture pic = blank();
        const float y = yawn[i];
        drawFace(pic, face, skin);
        const float brow = -0.42f - 0.1f * y;
        drawBrow(pic, face, {-0.5f, brow}, {-0.16f, brow + 0.02f}, 0.06f);
        drawBrow(pic, face, {0.16f, brow + 0.02f}, {0.5f, brow}, 0.06f);
        if (y > 0.5f) {
            drawClosedEye(pic, face, {-0.32f, -0.16f}, 0.13f, -0.4f);
            drawClosedEye(pic, face, {0.32f, -0.16f}, 0.13f, -0.4f);
        } else {
            const float lid = i == 1 ? 0.7f : 0.55f;
            drawSleepyEye(pic, face, skin, {-0.32f, -0.16f}, lid);
            drawSleepyEye(pic, face, skin, {0.32f, -0.16f}, lid);
        }
        if (y > 0.04f)
            drawOpenMouth(pic, face, {0, 0.4f + 0.04f * y}, {0.1f + 0.12f * y, 0.05f + 0.27f * y});
        else
            drawMouthLine(pic, face, {0, 0.4f}, 0.2f, -0.08f);
        if (i >= 7 && i <= 10) drawTear(pic, face, {0.48f, -0.1f}, 0.2f);
        // Two z's drift up and away beside the head, one after the other.
        for (int z = 0; z < 2; ++z) {
            const int k = i - 14 - z * 3;
            if (k < 0) continue;
            const float t = k / 5.0f;
            drawZ(pic, {104 + 14 * t, 34 - 26 * t}, 8 + 5 * t);
        }
        frames.push_back({std::move(pic), delays[i]});
    }
    return frames;
}

// The face turns red, brows down and teeth clenched, steam rising, then it shakes.
std::vector<Frame> iAmAngry() {
    const float redness[] = {.2f, .45f, .7f, .9f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const float shake[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -2, 2, 0};
    const int delays[] = {8, 8, 8, 8, 6, 6, 6, 6, 6, 6, 2, 6, 3, 3, 3, 20};
    std::vector<Frame> frames;
    for (int i = 0; i < 16; ++i) {
        Picture pic = blank();
        const Face face{{64 + shake[i], 76}, 48};
        const Skin skin = angrySkin(redness[i]);
        drawFace(pic, face, skin);
        drawBrow(pic, face, {-0.56f, -0.46f}, {-0.12f, -0.24f}, 0.11f);
        drawBrow(pic, face, {0.12f, -0.24f}, {0.56f, -0.46f}, 0.11f);
        drawEye(pic, face, {-0.3f, -0.1f}, 0.55f);
        drawEye(pic, face, {0.3f, -0.1f}, 0.55f);
        if (redness[i] < 0.75f)
            drawMouthLine(pic, face, {0, 0.42f}, 0.3f, -0.35f);
        else
            drawTeeth(pic, face, {0, 0.42f}, {0.32f, 0.11f});
        // Steam only once the face has turned red: a change of colour and a puff that
        // vanishes in the same frame would cost a redraw of the whole face.
        if (i >= 5) {
            for (int side = 0; side < 2; ++side) {
                const float t = ((i - 5 + side * 3) % 6) / 5.0f;
                const float x = side == 0 ? 20 - 6 * t : 108 + 6 * t;
                drawPuff(pic, {x + shake[i], 34 - 22 * t}, 14 + 6 * t, t);
            }
        }
        frames.push_back({std::move(pic), delays[i]});
    }
    return frames;
}

// Eyes that glance left, right, up and down, with the odd blink.
std::vector<Frame> justLookingAround() {
    struct Step {
        V2 look;
        float open;
        int delay;
    };
    const Step steps[] = {
        {{0, 0}, 1, 40},      {{-.5f, 0}, 1, 4},    {{-1, 0}, 1, 50},    {{-.4f, 0}, 1, 4},
        {{.3f, 0}, 1, 4},     {{1, 0}, 1, 50},      {{1, 0}, .1f, 1},    {{1, 0}, 1, 30},
        {{.85f, -.4f}, 1, 4}, {{.7f, -.8f}, 1, 40}, {{0, -.9f}, 1, 4},   {{-.7f, -.8f}, 1, 40},
        {{-.8f, -.3f}, 1, 4}, {{-1, .3f}, 1, 30},   {{-.5f, .6f}, 1, 4}, {{0, .8f}, 1, 30},
        {{.5f, .6f}, 1, 4},   {{1, .3f}, 1, 30},    {{.5f, 0}, 1, 4},    {{0, 0}, 1, 40},
        {{0, 0}, .1f, 1},     {{0, 0}, 1, 60},
    };
    const Face face{{64, 64}, 56};
    std::vector<Frame> frames;
    for (const Step& s : steps) {
        Picture pic = blank();
        drawFace(pic, face, yellowSkin());
        const float open = s.open * (1 - 0.15f * std::fmax(0.0f, s.look.y));
        drawLookingEye(pic, face, {-0.3f, -0.16f}, s.look, open);
        drawLookingEye(pic, face, {0.3f, -0.16f}, s.look, open);
        const float brow = -0.48f + 0.06f * s.look.y;
        drawBrow(pic, face, {-0.46f, brow + 0.02f}, {-0.16f, brow - 0.02f}, 0.06f);
        drawBrow(pic, face, {0.16f, brow - 0.02f}, {0.46f, brow + 0.02f}, 0.06f);
        drawMouthLine(pic, face, {0.08f * s.look.x, 0.4f}, 0.15f, 0.12f);
        frames.push_back({std::move(pic), s.delay});
    }
    return frames;
}

// Sad brows, a trembling frown and tears running down both cheeks.
std::vector<Frame> imSoSorry() {
    const Face face{{64, 64}, 56};
    std::vector<Frame> frames;
    for (int i = 0; i < 18; ++i) {
        Picture pic = blank();
        const float tremble = std::sin(kTau * i / 6.0f);
        drawFace(pic, face, yellowSkin());
        drawBrow(pic, face, {-0.52f, -0.33f}, {-0.14f, -0.47f - 0.02f * tremble}, 0.07f);
        drawBrow(pic, face, {0.14f, -0.47f - 0.02f * tremble}, {0.52f, -0.33f}, 0.07f);
        drawTearfulEye(pic, face, {-0.3f, -0.12f});
        drawTearfulEye(pic, face, {0.3f, -0.12f});
        drawMouthLine(pic, face, {0.02f * tremble, 0.45f}, 0.24f, -0.38f - 0.06f * tremble);
        for (int side = -1; side <= 1; side += 2) {
            const V2 start{0.3f * side, 0.08f};
            const V2 streamEnd = face.at(start.x + 0.05f * side, 0.55f);
            pic.fill(
                [&](V2 p) {
                    return sdf::segment(p, face.at(start.x, start.y), streamEnd, face.px(0.09f));
                },
                hex(0x8AD2FF), 0.85f);
            // Two drops run down each cheek, half a cycle apart, and dry up near the jaw.
            for (int drop = 0; drop < 2; ++drop) {
                const float t = ((i + drop * 9 + (side > 0 ? 4 : 0)) % 18) / 17.0f;
                const float size = t < 0.75f ? 0.2f + 0.08f * t : 0.26f * (1 - t) / 0.25f + 0.06f;
                drawTear(pic, face, {start.x + (0.05f + 0.07f * t) * side, start.y + 0.5f * t},
                         size);
            }
        }
        frames.push_back({std::move(pic), i == 0 ? 10 : (i == 9 ? 1 : 6)});
    }
    return frames;
}

}  // namespace emotes
