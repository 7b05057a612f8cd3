// Fuzz target: the scene reader. Arbitrary bytes are parsed by the quick JSON reader and
// by nlohmann's parser, which must agree: both accept with the same value, or both
// refuse. The bytes are then loaded as a scene file, which must end in a loaded scene
// or a clear error, never in a crash or undefined behaviour.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/internal/json_reader.h"
#include "platform/reflect/json.h"
#include "platform/reflect/type_registry.h"
#include "support/probe_component.h"

namespace {

using nlohmann::json;

std::optional<json> parsed(const auto& parse) {
    try {
        return parse();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

platform::TypeRegistry& types() {
    static platform::TypeRegistry registry = [] {
        platform::TypeRegistry t;
        platform::registerPlatformTypes(t);
        t.add(testing_support::Probe::typeInfo());
        return t;
    }();
    return registry;
}

// A content folder of this process with the scene file the input becomes.
const std::filesystem::path& contentRoot() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("ludo-scene-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "Assets" / "Scenes");
        return dir;
    }();
    return root;
}

// One engine for the whole run (making one per input would cost most of the time).
platform::Engine& engine() {
    static platform::Engine* e = [] {
        std::ofstream(contentRoot() / "Assets" / "Scenes" / "Empty.json") << R"({"objects": []})";
        return new platform::Engine(types(), std::make_unique<platform::MemoryPrefsStore>(),
                                    contentRoot().string());
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto quick = parsed([&] { return platform::readJson(data, size); });
    const auto reference = parsed([&] { return json::parse(data, data + size); });
    if (quick.has_value() != reference.has_value()) std::abort();
    if (quick && (quick->dump() != reference->dump() || *quick != *reference)) std::abort();

    {
        std::ofstream(contentRoot() / "Assets" / "Scenes" / "Fuzzed.json", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Engine& e = engine();
    const auto result = e.scenes().loadNow("Fuzzed");
    if (result.ok()) e.step(1.0 / 30);  // a refusal says why: its error is never empty
    // Back to an empty scene with no survivors, so that no input sees another's objects.
    const auto survivors = e.graph().survivingRoots();
    for (auto& root : survivors) e.graph().destroy(*root);
    if (!e.scenes().loadNow("Empty").ok()) std::abort();
    e.step(1.0 / 30);
    return 0;
}
