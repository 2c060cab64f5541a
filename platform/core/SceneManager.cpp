/*
 * Maps scene names to builder functions and tracks which scenes are loaded. LoadAdditive and
 * Unload only queue an operation stamped with the current frame; CompleteDue, called with a later
 * frame number, does the work and marks the operation done. LoadNow skips that queue and builds at
 * once.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ecto {

SceneObject& SceneBuild::Create(std::string name, SceneObject* parent) {
    return _engine.CreateObjectInScene(std::move(name), _scene, parent);
}

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    // Build inserts before the last record and RootsOf falls back to this one, so it must exist
    // from the start; Unload refuses to remove it.
    _scenes.push_back({kKeptScene, "KeptAcrossScenes", {}, false});
}

void SceneManager::Register(std::string name, SceneBuilderFn builder) {
    for (auto& [n, b] : _registry)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    _registry.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(_registry.begin(), _registry.end(), [&](auto& r) { return r.first == name; });
}

std::shared_ptr<SceneLoadOp> SceneManager::LoadAdditive(std::string name) {
    auto op = std::make_shared<SceneLoadOp>();
    op->name = std::move(name);
    _pendingLoads.push_back({op, _engine.Frame()});
    return op;
}

SceneHandle SceneManager::LoadNow(std::string name) { return Build(name); }

SceneHandle SceneManager::Build(const std::string& name) {
    auto it = std::find_if(_registry.begin(), _registry.end(), [&](auto& r) { return r.first == name; });
    // An unknown name yields a default handle, yet a queued load still ends as done, so callers
    // must check the scene as well.
    if (it == _registry.end()) {
        _engine.GetLog().Warn("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
        return {};
    }
    SceneId id = _nextId++;
    // The kept scene stays last in drawing and search order.
    _scenes.insert(_scenes.end() - 1, Record{id, name, {}, false});
    SceneBuild build(_engine, id);
    _engine.BeginBuild(id);
    it->second(build);
    _engine.EndBuild();
    return {id};
}

AsyncOp SceneManager::Unload(SceneHandle scene) {
    auto op = std::make_shared<AsyncOperation>();
    Record* r = Find(scene.id);
    if (!r || scene.id == kKeptScene) {
        op->MarkDone();
        return op;
    }
    // Hides the scene from GetByName and DefaultScene at once, though its record stays until
    // CompleteDue removes it.
    r->unloading = true;
    _pendingUnloads.push_back({op, scene.id, _engine.Frame()});
    return op;
}

void SceneManager::CompleteDue(int64_t frame) {
    if (_pendingLoads.empty() && _pendingUnloads.empty()) return;
    // Work requested during this frame waits for the next one.
    std::vector<PendingUnload> unloads;
    // Due entries move to a local list first, so requests queued while scenes are destroyed or
    // built don't disturb the loop. A request from frame 10 is skipped at 10 and taken at 11.
    std::erase_if(_pendingUnloads, [&](PendingUnload& u) {
        if (u.frame >= frame) return false;
        unloads.push_back(std::move(u));
        return true;
    });
    for (auto& u : unloads) {
        _engine.DestroyScene(u.id);
        std::erase_if(_scenes, [&](const Record& r) { return r.id == u.id; });
        u.op->MarkDone();
    }
    std::vector<PendingLoad> loads;
    std::erase_if(_pendingLoads, [&](PendingLoad& l) {
        if (l.frame >= frame) return false;
        // A gate value of 0.4 keeps the load queued with progress 0.4; 1 or more, or a negative
        // value, lets it through.
        if (_contentGate && IsRegistered(l.op->name)) {
            const float arrived = _contentGate(l.op->name);
            if (arrived >= 0 && arrived < 1) {
                l.op->progress = arrived;
                return false;
            }
            if (arrived >= 1) l.op->progress = 1;
        }
        loads.push_back(std::move(l));
        return true;
    });
    for (auto& l : loads) {
        // The scene is stored before the operation is marked done, so whoever sees it done can
        // read the result.
        l.op->scene = Build(l.op->name);
        l.op->MarkDone();
    }
}

SceneHandle SceneManager::GetByName(std::string_view name) const {
    for (auto& r : _scenes)
        if (r.name == name && !r.unloading && r.id != kKeptScene) return {r.id};
    return {};
}

// The pointers go stale once a scene is built or removed.
std::vector<const SceneManager::Record*> SceneManager::Loaded() const {
    std::vector<const Record*> out;
    out.reserve(_scenes.size());
    for (auto& r : _scenes) out.push_back(&r);
    return out;
}

// Picks the earliest built scene still staying, as Build adds new ones after older ones.
SceneId SceneManager::DefaultScene() const {
    for (auto& r : _scenes)
        if (r.id != kKeptScene && !r.unloading) return r.id;
    return kKeptScene;
}

SceneManager::Record* SceneManager::Find(SceneId id) {
    for (auto& r : _scenes)
        if (r.id == id) return &r;
    return nullptr;
}

const SceneManager::Record* SceneManager::Find(SceneId id) const { return const_cast<SceneManager*>(this)->Find(id); }

std::vector<SceneObject*>& SceneManager::RootsOf(SceneId id) {
    Record* r = Find(id);
    if (!r) r = Find(kKeptScene);  // an object whose scene is gone (during teardown)
    return r->roots;
}

}  // namespace ecto
