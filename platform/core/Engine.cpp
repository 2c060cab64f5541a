#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/config/Config.h"
#include "platform/core/HeadlessAudio.h"
#include "platform/core/Template.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

Engine::Engine(const EngineDef& def) : _random(def.seed) {
    if (def.realTime)
        _clock.UseReal();
    else
        _clock.UseFixed(def.fixedDt, def.startUtc);
    _log.SetEcho(def.echoLog);
    _log.SetRecorder(&_events);
    _audio = std::make_unique<HeadlessAudio>(_assetRoot);
    _objects.reserve(256);
    _running.reserve(512);
}

Engine::~Engine() {
    // Tear down scene by scene so every component still sees a whole world in OnDestroyed.
    for (auto& o : _objects)
        if (!o->_parent) Destroy(*o);
    FlushDestroyed();
    // The class-wide records go after the last object (members are destroyed after this body).
}

PrefStore& Engine::Prefs() {
    if (!_prefs) _prefs = std::make_unique<PrefStore>(PrefStore::InMemory());
    return *_prefs;
}

void Engine::SetAudio(std::unique_ptr<AudioDevice> device) {
    if (device) _audio = std::move(device);
    if (_suspended) _audio->SetSuspended(true);
}

void Engine::SetPrefs(std::unique_ptr<PrefStore> prefs) { _prefs = std::move(prefs); }

const Config& Engine::GetConfig() const {
    static const Config defaults;
    return _config ? *_config : defaults;
}

void Engine::SetConfig(std::unique_ptr<Config> config) { _config = std::move(config); }

// ---- objects ---------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    SceneId scene = parent ? parent->Scene() : (!_buildStack.empty() ? _buildStack.back() : _scenes.DefaultScene());
    return CreateObjectInScene(std::move(name), scene, parent);
}

SceneObject& Engine::CreateObjectInScene(std::string name, SceneId scene, SceneObject* parent) {
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name), scene));
    SceneObject& o = *_objects.back();
    if (parent) {
        o._parent = parent;
        parent->_children.push_back(&o);
        o._activeInHierarchy = parent->_activeInHierarchy;
    } else {
        AddRoot(o);
    }
    return o;
}

SceneObject& Engine::Clone(const SceneObject& templ, SceneObject* parent) {
    auto* t = templ.Get<Template>();
    assert(t && "Clone needs a template object: give it a Template component with its build function");
    SceneObject& copy = CreateObject(templ.Name(), parent);
    copy.transform.CopyPlacement(templ.transform);
    copy.Add<Template>(t->build);
    t->build(copy);
    return copy;
}

void Engine::Destroy(SceneObject& object) {
    if (object._destroyQueued) return;
    object._destroyQueued = true;
    _destroyQueue.push_back(&object);
}

SceneObject* Engine::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    std::function<bool(SceneObject*)> walk = [&](SceneObject* o) {
        if (o->_destroyQueued) return false;
        if (o->Name() == name) {
            found = o;
            return true;
        }
        for (auto* ch : o->Children())
            if (walk(ch)) return true;
        return false;
    };
    for (const auto* rec : _scenes.Loaded())
        for (auto* root : rec->roots)
            if (walk(root)) return found;
    return nullptr;
}

void Engine::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        fn(*o);
        for (auto* ch : o->Children()) walk(ch);
    };
    _scenes.ForEachLoaded([&](const SceneManager::Record& rec) {
        for (auto* root : rec.roots) walk(root);
    });
}

void Engine::AddRoot(SceneObject& o) { _scenes.RootsOf(o._scene).push_back(&o); }

void Engine::RemoveRoot(SceneObject& o) {
    auto& roots = _scenes.RootsOf(o._scene);
    auto it = std::find(roots.begin(), roots.end(), &o);
    if (it != roots.end()) roots.erase(it);
}

void Engine::MoveToKeptScene(SceneObject& o) {
    RemoveRoot(o);
    std::function<void(SceneObject&)> setScene = [&](SceneObject& x) {
        x._scene = SceneManager::kKeptScene;
        for (auto* ch : x._children) setScene(*ch);
    };
    setScene(o);
    AddRoot(o);
}

// ---- components ------------------------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
    c._serial = _nextSerial++;
    _startDirty = true;
    _pendingStart.push_back(&c);
    if (_buildStack.empty() && c.Object().ActiveInHierarchy())
        RunCreate(c);
    else
        _pendingCreate.push_back(&c);
}

void Engine::RunCreate(Component& c) {
    if (c._created) return;
    c._created = true;
    _startDirty = true;
    c.OnCreate();
}

void Engine::CreatePending() {
    // Creation steps may add components (run at once) or deactivate objects (kept for later).
    std::vector<Ref<Component>> pending;
    pending.swap(_pendingCreate);
    for (auto& r : pending) {
        Component* c = r.Get();
        if (!c || c->_created) continue;
        if (c->Object().ActiveInHierarchy() && !c->Object()._destroyQueued)
            RunCreate(*c);
        else
            _pendingCreate.push_back(r);
    }
}

void Engine::OnObjectActivated(SceneObject& o) {
    _startDirty = true;
    if (!_buildStack.empty()) return;  // the build's end creates everything at once
    for (auto& c : o._components)
        if (!c->_created && o._activeInHierarchy) RunCreate(*c);
}

void Engine::BeginBuild(SceneId scene) { _buildStack.push_back(scene); }

void Engine::EndBuild() {
    _buildStack.pop_back();
    if (_buildStack.empty()) CreatePending();
}

void Engine::StartPending() {
    if (_pendingStart.empty() || !_startDirty) return;
    _startDirty = false;
    const size_t count = _pendingStart.size();
    size_t keep = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = _pendingStart[i].Get();
        if (!c || c->_started) continue;
        if (c->_created && c->IsActiveAndEnabled() && !c->Object()._destroyQueued) {
            c->_started = true;
            AddRunning(*c);
            c->OnFirstFrame();
        } else {
            _pendingStart[keep++] = _pendingStart[i];
        }
    }
    // First-frame steps may have created components: keep those, after the ones still waiting.
    _pendingStart.erase(_pendingStart.begin() + static_cast<long>(keep),
                        _pendingStart.begin() + static_cast<long>(count));
}

void Engine::AddRunning(Component& c) {
    // Usually the newest; one that waited on an inactive object goes back among its elders.
    auto at = _running.end();
    if (!_running.empty() && _running.back() && _running.back()->_serial > c._serial)
        at = std::upper_bound(_running.begin(), _running.end(), c._serial,
                              [](uint64_t s, const Component* x) { return x && s < x->_serial; });
    _running.insert(at, &c);
}

void Engine::UpdateComponents() {
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _running[i];
        if (!c || c->_noFrameWork || !c->_started || !c->_enabled) continue;
        const SceneObject& o = *c->_object;  // IsActiveAndEnabled, inlined for the hot walk
        if (o._activeInHierarchy && !o._destroyQueued) c->OnFrame();
    }
}

// ---- routines --------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    return _routines.Start(owner, std::move(routine), _clock.Time());
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::DestroyNow(SceneObject& o) {
    while (!o._children.empty()) DestroyNow(*o._children.back());
    // Tweens need no killing here: a tween whose target is gone ends at its next step, before
    // any of its callbacks could run.
    for (auto& c : o._components) {
        c->OnDestroyed();
        if (_routines.RunningCount()) _routines.StopAllOf(*c);
    }
    if (o._parent) {
        auto& sib = o._parent->_children;
        sib.erase(std::find(sib.begin(), sib.end(), &o));
        o._parent = nullptr;
    } else {
        RemoveRoot(o);
    }
    for (auto& c : o._components)
        if (c->_started) {
            std::replace(_running.begin(), _running.end(), c.get(), static_cast<Component*>(nullptr));
            _runningHoles = true;
        }
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == &o; });
    if (it != _objects.end()) {
        std::iter_swap(it, _objects.end() - 1);
        _objects.pop_back();  // frees the object, its components and their slots
    }
}

void Engine::FlushDestroyed() {
    if (_destroying) return;
    _destroying = true;
    // OnDestroyed may queue more destruction; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<SceneObject>> queue;
        queue.swap(_destroyQueue);
        for (auto& r : queue)
            if (SceneObject* o = r.Get()) DestroyNow(*o);
    }
    if (_runningHoles) std::erase(_running, nullptr);
    _runningHoles = false;
    _destroying = false;
}

void Engine::DestroyScene(SceneId scene) {
    for (SceneObject* root : std::vector<SceneObject*>(RootsOf(scene))) Destroy(*root);
}

void Engine::KeepScreenAwake(bool on) {
    if (on == _screenAwake) return;
    _screenAwake = on;
    _events.Record(JsonLine().Str("type", "screen_awake").Bool("on", on).Done());
    if (_screenAwakeBackend) _screenAwakeBackend->KeepAwake(on);
}

void Engine::SetScreenAwake(ScreenAwake* backend) {
    _screenAwakeBackend = backend;
    if (backend) backend->KeepAwake(_screenAwake);
}

bool Engine::HasPendingAsync() const { return _scenes.HasPending() || HasPendingOutsideWork(); }

bool Engine::HasPendingOutsideWork() const {
    for (auto& check : _pendingChecks)
        if (check()) return true;
    return false;
}

void Engine::PollOutsideWork() {
    for (auto& phase : _asyncPhases) phase();
}

// ---- the frame -------------------------------------------------------------------------------

// One frame, always in this order:
//   1. clocks: frame time and wall clocks advance
//   2. input and window events (backends), delivered as UI events; audio play state advances
//      (a suspended engine, in the background, stops here)
//   3. finished asynchronous work: scene loads and unloads, then backend results (HTTP)
//   4. first-frame steps of components created before now, each before its first update
//   5. per-frame updates, in creation order
//   6. frame routines whose wait is over
//   7. value tweens: first facility, then second
//   8. routines waiting for the end of the frame
//   9. deferred destruction
// Drawing follows, outside the engine, so it sees the frame's final state.
void Engine::SetSuspended(bool on) {
    if (on == _suspended) return;
    _suspended = on;
    _audio->SetSuspended(on);
}

void Engine::Step(double measuredDt) {
    _clock.BeginFrame(measuredDt);
    _frame = _clock.FrameCount();
    _tweens.BeginFrame(_frame);
    _numberTweens.BeginFrame(_frame);
    const float dt = _clock.DeltaTime();
    const double now = _clock.Time();

    for (auto& phase : _inputPhases) phase();
    if (_suspended) return;
    _ui.Dispatch();
    _audio->Advance(dt);
    _scenes.CompleteDue(_frame);
    for (auto& phase : _asyncPhases) phase();
    StartPending();
    UpdateComponents();
    _routines.ResumeDue(now);
    _tweens.Step(dt);
    _numberTweens.Step(dt);
    _routines.ResumeEndOfFrame(now);
    FlushDestroyed();
}

}  // namespace ecto
