// The platform services a component can reach through Component::services(). Each is
// one engine facility; none knows the game. The engine owns them all: the references
// are valid while it lives, on its thread (engine.h). What one engine's game keeps beyond
// a scene lives here too (statics, facilities.state<T>()), never in the process.
#pragma once

#include <memory>

namespace platform {

class Log;
struct Clock;
class Scheduler;
class SceneGraph;
class SceneManager;
class Tweener;
class PrefsStore;
class AppServices;
class Input;
class RandomSource;
class Files;
class TypeRegistry;
class Facilities;
class StaticFields;

struct Services {
    Log& log;
    Clock& clock;
    Scheduler& scheduler;
    SceneGraph& graph;
    SceneManager& scenes;
    Tweener& tweens;
    PrefsStore& prefs;
    AppServices& app;
    Input& input;
    RandomSource& random;
    Files& files;
    TypeRegistry& types;
    // Optional facilities added by later layers (audio, ads, share, capture).
    Facilities& facilities;
    // The class-level fields of the game's types (reflect/static_fields.h).
    StaticFields& statics;
};

}  // namespace platform
