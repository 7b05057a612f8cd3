// What the desktop's loading thread does before the first frame, stage by stage, warm:
// opening a saved profile, making the engine, reading the first scene's files, making
// its objects, and the whole load. A stage's share of a cold start is larger (first touches of code
// and memory), but its own work is what these show.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/launcher.h"
#include "platform/core/files.h"
#include "platform/engine/internal/json_reader.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/json.h"

namespace {

namespace fs = std::filesystem;

// A data folder with a profile in it, as on every start after the first.
struct ProfileFolder {
    fs::path path = fs::temp_directory_path() / "ludo-start-loading-bench";
    ProfileFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
        (void)platform::openSqlitePrefsStore((path / "prefs.sqlite3").string());
    }
    ~ProfileFolder() { fs::remove_all(path); }
};

app::Options desktopStart(const ProfileFolder& folder) {
    app::Options options;
    options.dataDir = folder.path.string();
    return options;
}

void BM_OpenSavedProfile(benchmark::State& state) {
    ProfileFolder folder;
    const std::string file = (folder.path / "prefs.sqlite3").string();
    for (auto _ : state) benchmark::DoNotOptimize(platform::openSqlitePrefsStore(file));
}
BENCHMARK(BM_OpenSavedProfile)->Unit(benchmark::kMicrosecond);

void BM_MakeEngineWithSavedProfile(benchmark::State& state) {
    ProfileFolder folder;
    const app::Options options = desktopStart(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::makeEngine(options, LUDO_CONTENT_ROOT_FOR_TESTS));
}
BENCHMARK(BM_MakeEngineWithSavedProfile)->Unit(benchmark::kMicrosecond);

void BM_ReadFirstSceneJson(benchmark::State& state) {
    const platform::ReadResult read = platform::Files().readAll(
        std::string(LUDO_CONTENT_ROOT_FOR_TESTS) + "/Assets/Scenes/MainMenu.json");
    if (!read.ok()) throw std::runtime_error(read.error);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::readJson(read.bytes.data(), read.bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * read.bytes.size()));
}
BENCHMARK(BM_ReadFirstSceneJson)->Unit(benchmark::kMicrosecond);

// The first scene's files read and its objects made and woken, in an engine without a
// saved profile (the engine's own making and its end are not timed).
void BM_LoadFirstScene(benchmark::State& state) {
    app::Options options;
    options.memoryPrefs = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = app::makeEngine(options, LUDO_CONTENT_ROOT_FOR_TESTS);
        state.ResumeTiming();
        if (auto r = engine->scenes().loadNow(options.scene); !r.ok())
            throw std::runtime_error(r.error);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFirstScene)->Unit(benchmark::kMicrosecond);

// The loading thread's whole work: the engine with the profile, the first scene woken.
void BM_LoadGame(benchmark::State& state) {
    ProfileFolder folder;
    const app::Options options = desktopStart(folder);
    for (auto _ : state) {
        app::LoadedGame game = app::loadGame(options, LUDO_CONTENT_ROOT_FOR_TESTS);
        if (!game.engine) throw std::runtime_error(game.error);
        benchmark::DoNotOptimize(game);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
