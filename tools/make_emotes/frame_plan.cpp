/*
 * Works out which rectangle of pixels each picture needs, given what the frame before it left on
 * the canvas. planFrames goes through the pictures once, keeping in `shown` the canvas a player
 * would hold, and for each picture compares drawing on top of it with drawing after the previous
 * frame is cleared. The clearing choice may enlarge the frame already stored, so a frame is
 * settled only once its successor has been planned. frameBetween builds a candidate, grown widens
 * one, and clear and draw replay the player's steps on the canvas.
 */
#include "frame_plan.h"

#include <algorithm>
#include <limits>

namespace emotes {

// Takes in one pixel; the far edges are exclusive, hence the + 1. From empty, (3, 5) gives {3, 5,
// 4, 6}, and adding (1, 7) then gives {1, 5, 4, 8}.
void Rect::include(int x, int y) {
    if (empty()) {
        *this = {x, y, x + 1, y + 1};
        return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
}

void Rect::include(const Rect& r) {
    if (r.empty()) return;
    include(r.left, r.top);
    // The far corner is the last pixel inside r, as r.right and r.bottom lie just beyond it.
    include(r.right - 1, r.bottom - 1);
}

namespace {

using Canvas = std::vector<uint8_t>;  // palette indices, 0 = transparent

struct Screen {
    int width, height;
    size_t at(int x, int y) const { return static_cast<size_t>(y) * width + x; }
};

// The frame that turns `base` into `target`, or none when a pixel would have to turn
// transparent (drawing cannot do that).
bool frameBetween(const Screen& s, const Canvas& base, const Canvas& target, StoredFrame& out) {
    Rect changed;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t i = s.at(x, y);
            if (base[i] == target[i]) continue;
            if (target[i] == 0) return false;
            changed.include(x, y);
        }
    if (changed.empty()) changed = {0, 0, 1, 1};  // nothing moves: a frame that draws nothing
    out.area = changed;
    out.indices.clear();
    for (int y = changed.top; y < changed.bottom; ++y)
        for (int x = changed.left; x < changed.right; ++x) {
            const size_t i = s.at(x, y);
            // Unchanged pixels are stored as 0, which leaves the canvas alone.
            out.indices.push_back(base[i] == target[i] ? 0 : target[i]);
        }
    return true;
}

// Grows a frame's rectangle; the added pixels are transparent (draw nothing).
StoredFrame grown(const StoredFrame& frame, const Rect& to) {
    StoredFrame out = frame;
    // The offsets must be recomputed because the row width changes: when {2, 1, 4, 2} grows to {0,
    // 0, 4, 3}, pixel (2, 1) moves from index 0 to 1 * 4 + 2 = 6.
    out.area.include(to);
    const int w = out.area.width();
    out.indices.assign(static_cast<size_t>(w) * out.area.height(), 0);
    for (int y = frame.area.top; y < frame.area.bottom; ++y)
        for (int x = frame.area.left; x < frame.area.right; ++x)
            out.indices[static_cast<size_t>(y - out.area.top) * w + (x - out.area.left)] =
                frame.indices[static_cast<size_t>(y - frame.area.top) * frame.area.width() +
                              (x - frame.area.left)];
    return out;
}

void clear(const Screen& s, Canvas& canvas, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(canvas.begin() + static_cast<std::ptrdiff_t>(s.at(r.left, y)), r.width(),
                    uint8_t{0});
}

void draw(const Screen& s, Canvas& canvas, const StoredFrame& f) {
    size_t k = 0;
    for (int y = f.area.top; y < f.area.bottom; ++y)
        for (int x = f.area.left; x < f.area.right; ++x, ++k)
            if (f.indices[k] != 0) canvas[s.at(x, y)] = f.indices[k];
}

}  // namespace

// Needs at least one picture, all of the size of the first, and a delay for each.
std::vector<StoredFrame> planFrames(const std::vector<IndexedPicture>& pictures,
                                    const std::vector<int>& delays,
                                    const std::function<size_t(const StoredFrame&)>& cost) {
    const Screen s{pictures.front().width, pictures.front().height};
    const Rect screen{0, 0, s.width, s.height};
    std::vector<StoredFrame> frames;
    Canvas shown(static_cast<size_t>(s.width) * s.height, 0);  // what the last frame left
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Canvas& target = pictures[k].indices;
        StoredFrame best;
        int bestDisposal = kKeep;
        Canvas bestBase;
        StoredFrame bestBefore;
        long long bestCost = std::numeric_limits<long long>::max();
        auto consider = [&](int disposal, const Canvas& base, const StoredFrame* before) {
            StoredFrame f;
            if (!frameBetween(s, base, target, f)) return;
            long long c = static_cast<long long>(cost(f));
            // Growing the previous frame has its own price, so only the difference is charged:
            // from 300 to 340 bytes adds 40. The casts keep the subtraction signed.
            if (before)
                c += static_cast<long long>(cost(*before)) -
                     static_cast<long long>(cost(frames.back()));
            // On a tie the earlier candidate stays, so keeping the frame wins over clearing it.
            if (c >= bestCost) return;
            bestCost = c;
            best = std::move(f);
            bestDisposal = disposal;
            bestBase = base;
            if (before) bestBefore = *before;
        };
        consider(kKeep, shown, nullptr);
        if (!frames.empty()) {
            // Clear to transparent: the frame before grows over whatever must vanish.
            Rect vanish;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    if (shown[s.at(x, y)] != 0 && target[s.at(x, y)] == 0) vanish.include(x, y);
            const StoredFrame before = grown(frames.back(), vanish);
            Canvas cleared = shown;
            clear(s, cleared, before.area);
            // This candidate cannot be refused: every pixel that must vanish lies in before.area
            // and is already 0 in `cleared`.
            consider(kBackground, cleared, &before);
        }
        if (!frames.empty()) {
            // Replace the frame first and set its disposal second, or the copy would overwrite the
            // disposal.
            if (bestDisposal == kBackground) frames.back() = bestBefore;
            frames.back().disposal = bestDisposal;
        }
        best.delay = delays[k];
        // The first frame covers the whole screen, for players that take their size from it.
        if (frames.empty()) best = grown(best, screen);
        // Start from the canvas after the previous frame's disposal, not from the old `shown`;
        // drawing `best` on it yields the target picture.
        shown = bestBase;
        draw(s, shown, best);
        frames.push_back(std::move(best));
    }
    // Disposal clears only the frame's own rectangle, so it has to span the screen to wipe
    // everything before the loop restarts.
    frames.back() = grown(frames.back(), screen);
    frames.back().disposal = kBackground;
    return frames;
}

}  // namespace emotes
