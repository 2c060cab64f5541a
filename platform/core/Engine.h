#pragma once
// The engine: owns every scene object, the loaded scenes and the frame services, and runs
// one frame at a time in a fixed order (see Step in Engine.cpp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/AudioDevice.h"
#include "platform/core/Clock.h"
#include "platform/core/EventRecorder.h"
#include "platform/core/EventSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/ScreenAwake.h"
#include "platform/core/TweenSystem.h"

namespace ecto {

class PrefStore;
class Config;

struct EngineDef {
    uint64_t seed = 1;
    double fixedDt = 1.0 / 60.0;
    bool realTime = false;         // window runs: real frame time and wall clock
    double startUtc = 1767225600;  // fixed runs: the virtual wall clock's start (2026-01-01)
    bool echoLog = true;
};

class Engine {
public:
    explicit Engine(const EngineDef& def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& GetLog() { return _log; }
    Clock& GetClock() { return _clock; }
    Random& GetRandom() { return _random; }
    Input& GetInput() { return _input; }
    EventRecorder& Recorder() { return _events; }
    Screen& GetScreen() { return _screen; }
    EventSystem& Ui() { return _ui; }
    // Audio: a silent device that keeps play state in frame time until a backend sets its own.
    AudioDevice& Audio() { return *_audio; }
    void SetAudio(std::unique_ptr<AudioDevice> device);
    // Where the built art and sounds live (art/*.png, sounds/*.wav).
    const std::string& AssetRoot() const { return _assetRoot; }
    void SetAssetRoot(std::string dir) {
        _assetRoot = std::move(dir);
        _audio->SetAssetRoot(_assetRoot);
    }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }
    // The two value-tween facilities: out-quadratic by default (colour, opacity, move, rotate,
    // scale, sequences) and out-exponential by default (number tweens and their rotations).
    TweenSystem& Tweens() { return _tweens; }
    TweenSystem& NumberTweens() { return _numberTweens; }

    // The preference store; an in-memory one until a durable one is set.
    PrefStore& Prefs();
    void SetPrefs(std::unique_ptr<PrefStore> prefs);
    // The settings; defaults until the app sets the loaded ones.
    const Config& GetConfig() const;
    void SetConfig(std::unique_ptr<Config> config);

    // Objects. Without a parent the object is a root of the scene being built, or else of the
    // first loaded scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateObjectInScene(std::string name, SceneId scene, SceneObject* parent = nullptr);
    // A copy of a template: the template object must carry a Template component.
    SceneObject& Clone(const SceneObject& templ, SceneObject* parent);
    // Deferred to the end of the frame; children go with it; its routines and tweens stop.
    void Destroy(SceneObject& object);
    // The first object of that name, searching loaded scenes depth-first in load order.
    SceneObject* Find(std::string_view name) const;
    // Every object of the loaded scenes, depth-first in load order.
    void ForEachObject(const std::function<void(SceneObject&)>& fn) const;

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h) { _routines.Stop(h); }

    // Class-wide records: state that a class keeps beyond any one object and any scene swap
    // (the tuning record of the EMF meter, say). One T per engine, made on first use
    // (default-constructed) and destroyed with the engine after its last object, so two engines
    // in one process share none of it and the next engine starts from T's defaults by itself.
    template <class T>
    T& Record() {
        for (const RecordSlot& r : _records)
            if (r.key == &kRecordKey<T>) return static_cast<RecordOf<T>&>(*r.holder).value;
        auto holder = std::make_unique<RecordOf<T>>();
        T& value = holder->value;
        _records.push_back({&kRecordKey<T>, std::move(holder)});
        return value;
    }

    // One frame. measuredDt is used only by real-time runs.
    void Step(double measuredDt = 0);
    // In the background (a minimised or hidden window, as a phone app that is not in front):
    // frames keep their clock and let the backends take their window events, but run nothing of
    // the app (no UI events, updates, routines, tweens or finished outside work) and the audio
    // holds, silent, until the app is back. The pause notice is separate: raise onPause first, then suspend.
    void SetSuspended(bool on);
    bool Suspended() const { return _suspended; }
    int64_t Frame() const { return _frame; }

    // Backends plug their work into the frame: input and window events, then finished
    // outside operations (HTTP answers and the like).
    void AddInputPhase(std::function<void()> fn) { _inputPhases.push_back(std::move(fn)); }
    void AddAsyncPhase(std::function<void()> fn) { _asyncPhases.push_back(std::move(fn)); }

    // App pause and resume notices (true on pausing), raised by the window backend when the
    // window is minimised or loses focus, and by the automation driver.
    Action<bool> onPause;
    // Keys that are not UI navigation (F1, F11, the shake key...), by SDL-independent name.
    Action<std::string> onKey;
    // Mouse-wheel and touchpad scrolling in notches: x to the right, y away from the user.
    Action<Vec2> onScroll;
    // Whether the screen must stay on (a detector is switched on). A change is recorded as a
    // "screen_awake" event and passed to the backend's ScreenAwake; headless runs only record.
    void KeepScreenAwake(bool on);
    bool ScreenKeptAwake() const { return _screenAwake; }
    // The backend's way to keep the screen on, told the current wish at once; nullptr: none.
    // The backend takes itself out before it goes.
    void SetScreenAwake(ScreenAwake* backend);
    ScreenAwake* GetScreenAwake() const { return _screenAwakeBackend; }
    // Whether any asynchronous work (scene loads, outside requests) is still under way.
    bool HasPendingAsync() const;
    void AddPendingCheck(std::function<bool()> fn) { _pendingChecks.push_back(std::move(fn)); }
    // Outside work alone (the pending checks: HTTP requests, queued plugin messages), not scene
    // loads, which finish in frames. PollOutsideWork runs the backends' result phases once
    // without a frame: app time stands still, and what finished is handed over on the next
    // frame as usual. The automation driver waits for outside work this way.
    bool HasPendingOutsideWork() const;
    void PollOutsideWork();

    // Called by SceneObject and SceneManager.
    void RegisterComponent(Component& c);
    void OnObjectActivated(SceneObject& o);
    // Something a waiting component's first frame depends on changed (enabled, created, active).
    void WakePendingStart() { _startDirty = true; }
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);
    std::vector<SceneObject*>& RootsOf(SceneId scene) { return _scenes.RootsOf(scene); }
    void MoveToKeptScene(SceneObject& o);
    void BeginBuild(SceneId scene);
    void EndBuild();
    void DestroyScene(SceneId scene);
    size_t ObjectCount() const { return _objects.size(); }

private:
    struct RecordHolder {
        virtual ~RecordHolder() = default;
    };
    template <class T>
    struct RecordOf : RecordHolder {
        T value{};
    };
    // One address per record type: its key in _records.
    template <class T>
    static constexpr char kRecordKey = 0;
    struct RecordSlot {
        const char* key;
        std::unique_ptr<RecordHolder> holder;
    };

    void CreatePending();
    void StartPending();
    void UpdateComponents();
    void FlushDestroyed();
    void DestroyNow(SceneObject& o);
    void RunCreate(Component& c);
    void AddRunning(Component& c);

    Log _log;
    Clock _clock;
    Random _random;
    Input _input;
    EventRecorder _events;
    RoutineScheduler _routines;
    TweenSystem _tweens{Ease::OutQuad};
    TweenSystem _numberTweens{Ease::OutExpo};
    std::unique_ptr<PrefStore> _prefs;
    std::unique_ptr<Config> _config;
    std::vector<RecordSlot> _records;  // after the store and settings: a record may point at them
    SceneManager _scenes{*this};
    Screen _screen;
    EventSystem _ui{*this};
    std::unique_ptr<AudioDevice> _audio;
    std::string _assetRoot = "assets";

    std::vector<std::unique_ptr<SceneObject>> _objects;
    // The components that have had their first frame, in creation order (nullptr once
    // destroyed): the per-frame walk never visits one that has not started.
    std::vector<Component*> _running;
    uint64_t _nextSerial = 0;
    bool _runningHoles = false;  // a destroyed component left a nullptr in _running
    // Components waiting on an inactive object are rescanned only after a change could free them.
    bool _startDirty = true;
    std::vector<Ref<Component>> _pendingCreate, _pendingStart;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<std::function<void()>> _inputPhases, _asyncPhases;
    std::vector<std::function<bool()>> _pendingChecks;
    std::vector<SceneId> _buildStack;
    int64_t _frame = 0;
    bool _destroying = false;
    bool _screenAwake = false;
    ScreenAwake* _screenAwakeBackend = nullptr;
    bool _suspended = false;
};

}  // namespace ecto
