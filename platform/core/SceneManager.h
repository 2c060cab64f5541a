#pragma once
// Scenes by name. A scene is registered with a builder function that creates its objects;
// loading runs the builder on a later frame (additively: loaded scenes stay), then every
// component it made gets its creation step, before any of them sees a first frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class Engine;

struct SceneHandle {
    SceneId id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const SceneHandle&) const = default;
};

// What a scene builder gets: the engine and a way to make objects in the scene being built.
class SceneBuild {
public:
    SceneBuild(Engine& engine, SceneId scene) : _engine(engine), _scene(scene) {}
    Engine& GetEngine() const { return _engine; }
    SceneId Scene() const { return _scene; }
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);

private:
    Engine& _engine;
    SceneId _scene;
};

using SceneBuilderFn = std::function<void(SceneBuild&)>;

class SceneLoadOp : public AsyncOperation {
public:
    std::string name;
    SceneHandle scene;  // empty when the name was unknown
    // While the scene waits for its files (see SetContentGate): how much of them is there, 0 to
    // 1; -1 when there is nothing to wait for.
    float progress = -1;
};

// Whether a scene's files are there (a browser fetches a skin's pictures and sounds only when
// it is first needed): how much of them has arrived, 0 to 1, 1 once the scene can be built, or
// -1 when the scene has no files of its own to wait for. Asked once a frame while a load waits.
using SceneContentFn = std::function<float(const std::string& sceneName)>;

class SceneManager {
public:
    struct Record {
        SceneId id = 0;
        std::string name;
        std::vector<SceneObject*> roots;
        bool unloading = false;
    };

    explicit SceneManager(Engine& engine);

    void Register(std::string name, SceneBuilderFn builder);
    bool IsRegistered(std::string_view name) const;

    // Completes on a later frame; an unknown name logs one line and completes with no scene.
    std::shared_ptr<SceneLoadOp> LoadAdditive(std::string name);
    // Builds at once (the boot scene, tests).
    SceneHandle LoadNow(std::string name);
    AsyncOp Unload(SceneHandle scene);

    SceneHandle GetByName(std::string_view name) const;  // the first loaded scene of that name
    bool IsLoaded(SceneHandle scene) const { return Find(scene.id) != nullptr; }
    bool HasPending() const { return !_pendingLoads.empty() || !_pendingUnloads.empty(); }
    // Loaded scenes; the scene of objects kept across scenes first, then in load order.
    std::vector<const Record*> Loaded() const;
    // The same walk without building a list, for every-frame callers.
    template <class Fn>
    void ForEachLoaded(Fn&& fn) const {
        for (const Record& r : _scenes) fn(r);
    }

    // The engine's async phase: loads and unloads requested before this frame complete (a load
    // whose files are still on their way, later).
    void CompleteDue(int64_t frame);
    // Loads wait for their scene's files from now on (none is set on the desktop: its files are
    // all there).
    void SetContentGate(SceneContentFn gate) { _contentGate = std::move(gate); }
    bool HasContentGate() const { return static_cast<bool>(_contentGate); }

    // Where objects made outside any scene go: the first loaded scene.
    SceneId DefaultScene() const;
    static constexpr SceneId kKeptScene = 1;

    // Bookkeeping for SceneObject.
    std::vector<SceneObject*>& RootsOf(SceneId id);
    Record* Find(SceneId id);
    const Record* Find(SceneId id) const;

private:
    struct PendingLoad {
        std::shared_ptr<SceneLoadOp> op;
        int64_t frame;
    };
    struct PendingUnload {
        AsyncOp op;
        SceneId id;
        int64_t frame;
    };
    SceneHandle Build(const std::string& name);

    Engine& _engine;
    std::vector<std::pair<std::string, SceneBuilderFn>> _registry;
    std::vector<Record> _scenes;  // index 0: the scene of objects kept across scenes
    std::vector<PendingLoad> _pendingLoads;
    std::vector<PendingUnload> _pendingUnloads;
    SceneContentFn _contentGate;
    SceneId _nextId = kKeptScene + 1;
};

}  // namespace ecto
