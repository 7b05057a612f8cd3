// Fuzz target: the headless runner's script reader and its commands, on a small engine
// over the engine tests' scenes. Any text must end the run with status 0, or with 2 and
// a "line N: reason" message; never with a crash or undefined behaviour. Lines that
// would run the game for long (wait, frames, autoplay past a second or 30 frames) are
// cut short so that each input stays quick; everything else runs as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/script_line.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/reflect/static_fields.h"
#include "platform/reflect/type_registry.h"
#include "support/probe_component.h"

namespace {

platform::TypeRegistry& types() {
    static platform::TypeRegistry registry = [] {
        platform::TypeRegistry t;
        platform::registerPlatformTypes(t);
        t.add(testing_support::Probe::typeInfo());
        // Class-level fields for `set static Probe level` and `... text`, each engine's own.
        t.statics().add<int>("Probe.level", 0);
        t.statics().add<std::string>("Probe.text", "none");
        return t;
    }();
    return registry;
}

// The line with a long-running command's length cut to a short one.
std::string quick(const std::string& line) {
    std::string error;
    const auto words = app::splitScriptLine(line, error);
    if (!words || words->size() != 2) return line;
    const std::string& cmd = (*words)[0];
    if (cmd == "wait" || cmd == "autoplay") {
        char* end = nullptr;
        const double v = std::strtod((*words)[1].c_str(), &end);
        if (!(v <= 1.0)) return cmd + " 1";
    } else if (cmd == "frames") {
        char* end = nullptr;
        const long v = std::strtol((*words)[1].c_str(), &end, 10);
        if (v > 30) return "frames 30";
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string script, line;
    while (std::getline(input, line)) script += quick(line) + "\n";

    platform::Engine engine(types(), std::make_unique<platform::MemoryPrefsStore>(),
                            LUDO_FUZZ_CONTENT_ROOT);
    if (!engine.scenes().loadNow("First").ok()) std::abort();
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = app::runScript(engine, in, out, err);
    if (status != 0 && (status != 2 || err.str().rfind("line ", 0) != 0)) std::abort();
    return 0;
}
