// Draws the eight emote faces and writes them as animated GIFs.
//
//     make_emotes OUTPUT_FOLDER
//
// Each file must have 8 to 30 frames and stay within 40 KB; the tool stops with an error
// message and exit status 1 when one does not.
#include <cstdio>
#include <exception>
#include <string>

#include "emotes.h"

namespace emotes {

// The table is built on the first call and reused afterwards. Its order is the order in which main
// draws, writes and reports the emotes, and a new row needs no change in main.
const std::vector<Emote>& allEmotes() {
    static const std::vector<Emote> table = {
        {"SimpleSmile.gif", &simpleSmile},
        {"Naughty.gif", &naughty},
        {"ItsSoBoring.gif", &itsSoBoring},
        {"HelloThere.gif", &helloThere},
        {"IAmAngry.gif", &iAmAngry},
        {"IAmBlushing.gif", &iAmBlushing},
        {"JustLookingAround.gif", &justLookingAround},
        {"ImSoSorry.gif", &imSoSorry},
    };
    return table;
}

}  // namespace emotes

// Exits with 2 for wrong usage, 1 for a failure and 0 when every file was written. A breach of the
// frame or size limit skips that file but lets the loop go on, so one run reports them all; a
// write error or an exception ends the run at once. Files written earlier stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_emotes OUTPUT_FOLDER\n");
        return 2;
    }
    constexpr size_t kMaxBytes = 40 * 1024;
    int failures = 0;
    try {
        for (const emotes::Emote& emote : emotes::allEmotes()) {
            const std::vector<emotes::Frame> frames = emote.make();
            const std::vector<uint8_t> bytes = emotes::encodeGif(frames, "Ludo emote");
            const std::string path = std::string(argv[1]) + "/" + emote.fileName;
            if (frames.size() < 8 || frames.size() > 30) {
                std::fprintf(stderr, "%s: %zu frames, not 8 to 30\n", emote.fileName,
                             frames.size());
                ++failures;
                continue;
            }
            // The limit is inclusive: exactly 40960 bytes still passes.
            if (bytes.size() > kMaxBytes) {
                std::fprintf(stderr, "%s: %zu bytes, more than %zu\n", emote.fileName, bytes.size(),
                             kMaxBytes);
                ++failures;
                continue;
            }
            FILE* out = std::fopen(path.c_str(), "wb");
            // Tested left to right, so nothing is written through a null pointer. The result of
            // fclose counts because buffered bytes may reach the disk only then.
            if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
                std::fclose(out) != 0) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                return 1;
            }
            std::printf("%-24s %2zu frames %6zu bytes\n", emote.fileName, frames.size(),
                        bytes.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_emotes: %s\n", e.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
