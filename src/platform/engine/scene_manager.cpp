#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/internal/json_reader.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"
#include "platform/reflect/type_info.h"

namespace platform {

namespace {

using nlohmann::json;

// Line and column (from 1) of a byte offset in a text.
std::string whereInText(const std::vector<uint8_t>& bytes, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// References in a scene file name ids of the file's objects, or surviving objects.
class FileResolver : public RefResolver {
  public:
    FileResolver(const std::map<std::string, GameObject*>& ids, const SceneGraph& graph)
        : ids_(ids), graph_(graph) {}
    Handle<GameObject> resolve(const std::string& key) const override {
        // The scene's own ids come first, so they hide a surviving object of the same name.
        // Survivors are matched by name instead; the first match in walk order is taken, and an
        // unknown key gives an empty handle.
        if (auto it = ids_.find(key); it != ids_.end()) return it->second->handle();
        for (auto& root : graph_.survivingRoots()) {
            Handle<GameObject> found;
            root->walk([&](GameObject& o) {
                if (!found && o.name() == key) found = o.handle();
            });
            if (found) return found;
        }
        return {};
    }

  private:
    const std::map<std::string, GameObject*>& ids_;
    const SceneGraph& graph_;
};

// Runs while an error about the entry is being reported, so the entry may be of any shape and its
// name is tested before it is read.
std::string describe(size_t index, const json& o) {
    std::string s = "objects[" + std::to_string(index) + "]";
    if (o.is_object() && o.contains("name") && o["name"].is_string())
        s += " \"" + o["name"].get<std::string>() + "\"";
    return s;
}

// Names an object entry in messages ("objects[3] \"Board\""); the text is made only when
// a message is, since a scene has hundreds of entries and reports at most one.
struct EntryName {
    size_t index = 0;
    const json* object = nullptr;
};

std::string operator+(const EntryName& where, std::string_view rest) {
    std::string s = describe(where.index, *where.object);
    s += rest;
    return s;
}

Vec3 readVec(const json& j, const EntryName& where, const char* field) {
    const auto what = [&] { return where + ": \"" + field + "\""; };
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw LoadError(what() + " must be [x, y] or [x, y, z]");
    for (auto& e : j)
        if (!e.is_number()) throw LoadError(what() + " must hold numbers");
    try {
        return {floatFromJson(j[0]), floatFromJson(j[1]), j.size() > 2 ? floatFromJson(j[2]) : 0.f};
    } catch (const InvalidArgument& e) {
        throw LoadError(what() + ": " + e.what());
    }
}

}  // namespace

std::string SceneManager::pathOf(const std::string& name) const {
    return "Assets/Scenes/" + name + ".json";
}

// Nothing is loaded here, so a component can call this while the current objects are in use. Two
// calls in one frame, A then B, leave both in requested_ but only B pending.
void SceneManager::load(const std::string& name) {
    requested_.push_back(name);
    pending_ = name;
}

void SceneManager::performPending() {
    // Counts down before a new load runs, so that load's own count is not shortened in the same
    // call. After a load sets 2, the next call leaves 1 and the one after it releases the files.
    if (retired_ && --retiredFrames_ <= 0) retired_.reset();
    if (!pending_) return;
    const std::string name = *pending_;
    // Cleared before the load, not after: a request made while loadNow runs callbacks then stays
    // pending for the next call instead of being erased. The name is copied first because the
    // reset destroys the stored one.
    pending_.reset();
    if (auto r = loadNow(name); !r.ok()) engine_.log().error(r.error);
}

namespace {

struct SceneFile {
    std::string path;
    json doc;
};

// Reads and parses one scene file; on failure returns the message.
std::optional<std::string> readSceneFile(Files& files, const std::string& path, SceneFile& out) {
    const ReadResult read = files.readAll(path);
    if (!read.ok()) return path + ": " + read.error;
    try {
        out.path = path;
        out.doc = readJson(read.bytes.data(), read.bytes.size());
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        // The parser's byte position counts from 1 and whereInText from 0, hence the minus 1; the
        // test keeps a position of 0 from wrapping round to a huge size_t.
        return path + ": not valid JSON at " +
               whereInText(read.bytes, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
    } catch (const json::exception& e) {
        // A number past what a double holds (1e400) and the like: the parser says which.
        std::string what = e.what();
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        return path + ": not readable JSON: " + what;
    }
    // The passes of loadNow index the list without testing for it again, so this must hold for
    // every file they get.
    if (!out.doc.is_object() || !out.doc.contains("objects") || !out.doc["objects"].is_array())
        return path + ": the file must be an object with an \"objects\" list";
    return std::nullopt;
}

// The drop-in files of a scene ("<scene>.d/*.json"), in name order: content that other
// parts of the game add to a scene without editing its main (often generated) file.
std::vector<std::string> dropInsOf(const Files& files, const std::string& mainPath) {
    namespace fs = std::filesystem;
    // Cuts the five characters of the extension: Assets/Scenes/Ludo.json becomes
    // Assets/Scenes/Ludo.d. The path must end in .json, as those from pathOf do.
    const std::string dir = mainPath.substr(0, mainPath.size() - 5) + ".d";
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path full = files.resolve(dir);
    if (!fs::is_directory(full, ec)) return out;
    for (auto& entry : fs::directory_iterator(full, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(dir + "/" + entry.path().filename().string());
    // Directory order is unspecified, and order matters here: an object may name as its parent
    // only one listed before it.
    std::sort(out.begin(), out.end());
    return out;
}

// The name serves as the id when none is given. It is read in either case, so it must already be
// known to be a string, which pass 1 checks before it calls this.
std::string idOf(const json& o) {
    return o.value("id", o["name"].get<std::string>());
}

// Reads the scene's main file and its drop-ins, in order, into `out`; on failure, says
// which file and what.
Status readScene(Files& files, const std::string& name, const std::string& path,
                 std::vector<SceneFile>& out) {
    if (!files.exists(path))
        return Status::failure("Scene \"" + name + "\" cannot be loaded: there is no scene file " +
                               path + "; the current scene stays");
    std::vector<std::string> paths = dropInsOf(files, path);
    paths.insert(paths.begin(), path);
    for (const std::string& p : paths) {
        SceneFile f;
        if (auto error = readSceneFile(files, p, f))
            return Status::failure(*error + "; the current scene stays");
        out.push_back(std::move(f));
    }
    return {};
}

// Makes a scene's objects from its parsed files in three passes, so that references may
// point forward: the objects, then every component, then the fields. On failure (a
// LoadError or what a field's codec throws) everything made is destroyed again, with no
// callbacks: nothing of it has run.
class SceneBuild {
  public:
    SceneBuild(SceneGraph& graph, const TypeRegistry& types, const std::vector<SceneFile>& files)
        : graph_(graph), types_(types), files_(files), currentFile_(&files.front().path) {}

    Status run() {
        try {
            makeObjects();
            attachComponents();
            setFields();
            markSurvivors();
        } catch (const std::exception& e) {
            for (GameObject* m : made_) graph_.destroyImmediately(*m, [](Component&) {});
            return Status::failure(*currentFile_ + ": " + e.what() + "; the current scene stays");
        }
        return {};
    }
    // The root objects made, in file order.
    const std::vector<GameObject*>& roots() const { return made_; }

  private:
    // Visits every object entry of every file of the scene, in order, naming the file
    // being read for error messages.
    template <class Visit>
    void forEachEntry(const Visit& visit) {
        for (const SceneFile& file : files_) {
            currentFile_ = &file.path;
            const json& objects = file.doc["objects"];
            for (size_t i = 0; i < objects.size(); ++i)
                visit(file, objects[i], EntryName{i, &objects[i]});
        }
    }

    // Pass 1: objects, names, parents, positions.
    void makeObjects() {
        forEachEntry([&](const SceneFile&, const json& o, const EntryName& where) {
            if (!o.is_object() || !o.contains("name") || !o["name"].is_string())
                throw LoadError(where + ": an object needs a \"name\" string");
            if (o.contains("id") && !o["id"].is_string())
                throw LoadError(where + ": \"id\" must be a string");
            const std::string id = idOf(o);
            if (ids_.count(id)) throw LoadError(where + ": the id \"" + id + "\" is used twice");
            GameObject* parent = nullptr;
            if (o.contains("parent") && !o["parent"].is_null()) {
                if (!o["parent"].is_string()) throw LoadError(where + ": \"parent\" must be an id");
                auto it = ids_.find(o["parent"].get<std::string>());
                if (it == ids_.end())
                    throw LoadError(where + ": the parent \"" + o["parent"].get<std::string>() +
                                    "\" is not an object listed before it");
                parent = it->second;
            }
            GameObject& obj = graph_.createObject(o["name"].get<std::string>(), parent);
            if (!parent) made_.push_back(&obj);
            ids_[id] = &obj;
            if (o.contains("tag")) {
                if (!o["tag"].is_string()) throw LoadError(where + ": \"tag\" must be a string");
                obj.setTag(o["tag"].get<std::string>());
            }
            if (o.contains("active")) {
                if (!o["active"].is_boolean())
                    throw LoadError(where + ": \"active\" must be true or false");
                obj.setActive(o["active"].get<bool>());
            }
            if (o.contains("position"))
                obj.setLocalPosition(readVec(o["position"], where, "position"));
            if (o.contains("size")) {
                const Vec3 sz = readVec(o["size"], where, "size");
                obj.setSize({sz.x, sz.y});
            }
        });
    }

    // Pass 2: every component, so that references to components may point forward.
    void attachComponents() {
        forEachEntry([&](const SceneFile& file, const json& o, const EntryName& where) {
            GameObject& obj = *ids_[idOf(o)];
            if (!o.contains("components")) return;
            if (!o["components"].is_array())
                throw LoadError(where + ": \"components\" must be a list");
            for (const json& c : o["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    throw LoadError(where + ": a component needs a \"type\" string");
                const std::string typeName = c["type"].get<std::string>();
                const TypeInfo* type = types_.find(typeName);
                if (!type) throw LoadError(where + ": unknown component type \"" + typeName + "\"");
                auto comp = type->create();
                if (!comp)
                    throw LoadError(where + ": the type \"" + typeName +
                                    "\" cannot be made from a file");
                obj.attach(comp);
                if (!c.contains("fields")) continue;
                if (!c["fields"].is_object())
                    throw LoadError(where + ": \"fields\" must be an object");
                pendingFields_.push_back({comp.get(), type, &c["fields"], &file, where});
            }
        });
    }

    // Pass 3: fields, with every object and component of the scene in place.
    void setFields() {
        FileResolver resolver(ids_, graph_);
        for (const PendingFields& p : pendingFields_) {
            currentFile_ = &p.file->path;
            const EntryName& where = p.where;
            for (auto& [field, value] : p.fields->items()) {
                const FieldInfo* f = p.type->findField(field);
                if (!f)
                    throw LoadError(where + ": " + p.type->name() + " has no field \"" + field +
                                    "\"");
                try {
                    f->set(*p.component, value, resolver);
                } catch (const std::exception& e) {
                    throw LoadError(where + ": " + p.type->name() + "." + field + ": " + e.what());
                }
            }
        }
    }

    void markSurvivors() {
        for (const SceneFile& file : files_)
            for (const json& o : file.doc["objects"])
                if (o.contains("survive") && o["survive"] == true)
                    graph_.markSurvive(*ids_[idOf(o)]);
    }

    // A component's fields, set in pass 3.
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const json* fields;
        const SceneFile* file;
        EntryName where;
    };

    SceneGraph& graph_;
    const TypeRegistry& types_;
    const std::vector<SceneFile>& files_;
    const std::string* currentFile_;  // the file being read, for messages
    std::vector<GameObject*> made_;
    std::map<std::string, GameObject*> ids_;
    std::vector<PendingFields> pendingFields_;
};

}  // namespace

Status SceneManager::loadNow(const std::string& name) {
    std::vector<SceneFile> sceneFiles;
    if (Status read = readScene(engine_.files(), name, pathOf(name), sceneFiles); !read.ok())
        return read;
    SceneGraph& graph = engine_.graph();
    const auto oldRoots = graph.sceneRoots();
    SceneBuild build(graph, engine_.types(), sceneFiles);
    if (Status built = build.run(); !built.ok()) return built;

    // The new scene replaces the old one: the old objects go (their onDestroy runs),
    // then the new ones are woken.
    for (auto& r : oldRoots)
        if (!graph.survives(*r))
            graph.destroyImmediately(*r, [&](Component& c) { engine_.destroyCallback(c); });
    active_ = name;
    for (GameObject* m : build.roots()) engine_.adopt(*m);
    engine_.wakeShown();
    // The parsed files go two frames later, not here: releasing them takes about a sixth
    // as long as the load, and the first frame of a start waits for the load.
    retired_ = std::make_shared<std::vector<SceneFile>>(std::move(sceneFiles));
    retiredFrames_ = 2;
    return {};
}

}  // namespace platform
