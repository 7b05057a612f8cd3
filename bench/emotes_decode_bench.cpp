// Decoding the eight emotes as the match scene does at its start (every frame composed
// on the logical screen, copied into its own texture and uploaded), side by side with
// giflib's own whole-file decode (DGifSlurp, which only unpacks the colour indices) of
// the same files held in memory. Also reports the memory the decoded frames take.
//
// Beyond giflib's own work, most of the cost is the first touch of the frames' fresh
// memory (one palette index per pixel: 2.1 MiB for the eight emotes). glibc gives a
// large free back to the system, so every iteration pays it again;
// MALLOC_TRIM_THRESHOLD_=4000000000 in the environment measures with the memory kept.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <array>
#include <cstring>
#include <vector>

#include "emotes/emotes_and_radio.h"
#include "emotes/gif_playback.h"
#include "platform/core/files.h"
#include "platform/gif/gif_decoder.h"

namespace {

const std::vector<std::vector<uint8_t>>& emoteFiles() {
    static const std::vector<std::vector<uint8_t>> files = [] {
        std::vector<std::vector<uint8_t>> out;
        const platform::Files content(LUDO_CONTENT_ROOT_FOR_TESTS);
        const emotes::SceneController tables;
        for (const auto& path : tables.gifAdrresses) {
            auto r = content.readAll(path);
            if (!r.ok()) throw std::runtime_error(r.error);
            out.push_back(std::move(r.bytes));
        }
        return out;
    }();
    return files;
}

struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* into, int length) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(length), r->bytes->size() - r->at);
    std::memcpy(into, r->bytes->data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

void BM_GiflibSlurp(benchmark::State& state) {
    const auto& files = emoteFiles();
    for (auto _ : state) {
        for (const auto& bytes : files) {
            MemoryReader reader{&bytes};
            int error = 0;
            GifFileType* gif = DGifOpen(&reader, readFromMemory, &error);
            if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib failed");
            benchmark::DoNotOptimize(gif->ImageCount);
            DGifCloseFile(gif, &error);
        }
    }
}
BENCHMARK(BM_GiflibSlurp)->Unit(benchmark::kMillisecond);

// The platform decoder alone: every frame composed on the canvas, nothing copied out.
void BM_DecoderOnly(benchmark::State& state) {
    const auto& files = emoteFiles();
    for (auto _ : state) {
        for (const auto& bytes : files) {
            platform::GifDecoder gif(bytes);
            while (gif.hasMoreData()) {
                if (gif.currentBlock() == platform::GifBlockKind::Image) {
                    auto frame = gif.readImage();
                    if (!frame.ok()) break;
                    benchmark::DoNotOptimize(frame.canvas->indices().data());
                } else if (!gif.skipBlock().ok()) {
                    break;
                }
            }
        }
    }
}
BENCHMARK(BM_DecoderOnly)->Unit(benchmark::kMillisecond);

// Making, filling and uploading 136 indexed frame textures of 128 x 128, without decoding.
void BM_TexturesOnly(benchmark::State& state) {
    const std::vector<uint8_t> canvas(128 * 128, 7);
    const auto palette = std::make_shared<const platform::Palette>();
    for (auto _ : state) {
        emotes::FrameList list;
        for (int k = 0; k < 136; ++k) {
            auto t = std::make_shared<platform::Texture>(128, 128);
            t->setIndexedPixels(canvas, palette);
            t->apply();
            list.push_back(std::move(t));
        }
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_TexturesOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeEightEmotes(benchmark::State& state) {
    const auto& files = emoteFiles();
    size_t frames = 0, pixelBytes = 0;
    for (auto _ : state) {
        // All eight lists live until the end, as in the match scene after LoadGifImage.
        std::array<emotes::FrameList, emotes::kEmoteCount> lists;
        std::array<emotes::DelayList, emotes::kEmoteCount> delays;
        for (size_t k = 0; k < files.size(); ++k)
            emotes::decodeGifInto(files[k], lists[k], delays[k]);
        frames = pixelBytes = 0;
        for (const auto& list : lists) {
            frames += list.size();
            for (const auto& t : list) pixelBytes += t->storedBytes();
        }
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frameMiB"] = static_cast<double>(pixelBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeEightEmotes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
