/*
 * Maps the pixels of several pictures to one shared list of colours. quantise first rounds every
 * sufficiently opaque pixel to 8 bits per channel and counts the distinct colours over all
 * pictures together. If they fit they are used as they are, otherwise medianCut merges them into
 * averages. Each distinct colour is then matched once to its nearest palette entry, and the pixels
 * are translated through that table.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace emotes {

namespace {

// Together with the transparent entry this makes 256, the most that a uint8_t index can address.
constexpr size_t kMaxColours = 255;

// Uses only the low 24 bits, so the value is never negative as an int32_t and -1 stays free to
// mark transparency.
uint32_t pack(Rgb8 c) {
    return (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
}

Rgb8 toRgb8(Colour c) {
    auto channel = [](float v) {
        // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Values outside 0 to 1 are
        // clamped.
        return static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// A distinct colour and the number of pixels that have it, over all pictures.
struct Entry {
    Rgb8 colour;
    uint64_t count;
};

// One box of the median cut: a run of entries, split along its widest channel.
struct Box {
    size_t begin, end;
    int widestChannel = 0;
    int range = 0;
    uint64_t weight = 0;
};

Box measure(const std::vector<Entry>& entries, size_t begin, size_t end) {
    Box box{begin, end};
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (size_t i = begin; i < end; ++i) {
            lo = std::min<int>(lo, entries[i].colour[ch]);
            hi = std::max<int>(hi, entries[i].colour[ch]);
        }
        // The strict comparison gives a tie to the earlier channel.
        if (hi - lo > box.range) {
            box.range = hi - lo;
            box.widestChannel = ch;
        }
    }
    for (size_t i = begin; i < end; ++i) box.weight += entries[i].count;
    return box;
}

// Takes the entries by value because it reorders them. The boxes always divide the array into
// separate runs, so sorting inside one leaves the others intact.
std::vector<Rgb8> medianCut(std::vector<Entry> entries) {
    std::vector<Box> boxes{measure(entries, 0, entries.size())};
    while (boxes.size() < kMaxColours) {
        // Split the box whose spread, weighted by how many pixels it covers, is largest.
        auto best = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return static_cast<double>(a.range) * std::sqrt(static_cast<double>(a.weight)) <
                   static_cast<double>(b.range) * std::sqrt(static_cast<double>(b.weight));
        });
        // A range of 0 in the best box means that no box has differing colours left to separate.
        if (best->range == 0 || best->end - best->begin < 2) break;
        // A copy is needed: *best is overwritten below while box.end is still in use.
        const Box box = *best;
        const int ch = box.widestChannel;
        std::sort(entries.begin() + box.begin, entries.begin() + box.end,
                  [ch](const Entry& a, const Entry& b) { return a.colour[ch] < b.colour[ch]; });
        // Finds the entry at which half the pixels are reached and cuts after it. Counts 1, 2, 5,
        // 4 (weight 12) stop at the third entry, giving runs of 3 and 1. With 1, 1, 10 the cut
        // would fall past the end, so the clamp moves it back and neither half is empty.
        uint64_t half = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && (half += entries[cut].count) * 2 < box.weight) ++cut;
        cut = std::clamp(cut + 1, box.begin + 1, box.end - 1);
        *best = measure(entries, box.begin, cut);
        boxes.push_back(measure(entries, cut, box.end));
    }
    std::vector<Rgb8> palette;
    for (const Box& box : boxes) {
        // The mean is weighted by pixels: a channel of 100 on three pixels and 200 on one gives
        // 125.
        double sum[3] = {0, 0, 0};
        for (size_t i = box.begin; i < box.end; ++i)
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += entries[i].colour[ch] * static_cast<double>(entries[i].count);
        Rgb8 mean;
        for (int ch = 0; ch < 3; ++ch) mean[ch] = static_cast<uint8_t>(sum[ch] / box.weight + 0.5);
        palette.push_back(mean);
    }
    return palette;
}

}  // namespace

Quantised quantise(const std::vector<const Picture*>& pictures) {
    // Gather the opaque colours with how often they occur.
    std::unordered_map<uint32_t, uint64_t> histogram;
    std::vector<std::vector<int32_t>> packed;  // -1 = transparent
    for (const Picture* picture : pictures) {
        std::vector<int32_t> pixels(static_cast<size_t>(picture->width()) * picture->height(), -1);
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) {
                if (picture->alphaAt(x, y) < 0.5f) continue;
                const uint32_t c = pack(toRgb8(picture->colourAt(x, y)));
                pixels[static_cast<size_t>(y) * picture->width() + x] = static_cast<int32_t>(c);
                ++histogram[c];
            }
        packed.push_back(std::move(pixels));
    }
    std::vector<Entry> entries;
    for (const auto& [c, count] : histogram)
        entries.push_back({Rgb8{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}, count});
    // The hash map's order is unspecified; sorting keeps it from influencing the palette.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return pack(a.colour) < pack(b.colour); });

    Quantised out;
    out.palette.push_back({0, 0, 0});
    if (entries.size() <= kMaxColours) {
        for (const Entry& e : entries) out.palette.push_back(e.colour);
    } else {
        // Only reached with more than 255 entries, so medianCut never sees an empty list.
        const std::vector<Rgb8> reduced = medianCut(entries);
        out.palette.insert(out.palette.end(), reduced.begin(), reduced.end());
    }

    // Nearest palette entry for every colour that occurs.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (const Entry& e : entries) {
        int best = 1;
        long bestDistance = -1;
        // Starts at 1 so that an opaque black is never matched to entry 0, which would make it
        // transparent. On equal distances the lower index wins, and colours kept exactly find
        // themselves at distance 0.
        for (size_t i = 1; i < out.palette.size(); ++i) {
            long d = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const long diff = long{e.colour[ch]} - out.palette[i][ch];
                d += diff * diff;
            }
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        nearest[pack(e.colour)] = static_cast<uint8_t>(best);
    }
    for (size_t k = 0; k < pictures.size(); ++k) {
        IndexedPicture indexed{pictures[k]->width(), pictures[k]->height(), {}};
        indexed.indices.reserve(packed[k].size());
        // Every packed colour was counted in the histogram, so the lookup always finds an entry.
        for (int32_t c : packed[k])
            indexed.indices.push_back(c < 0 ? 0 : nearest[static_cast<uint32_t>(c)]);
        out.pictures.push_back(std::move(indexed));
    }
    return out;
}

}  // namespace emotes
