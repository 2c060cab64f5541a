// The automation driver. Sections:
//   answers      the reply being built, number formatting
//   the table    every command: name, handler, argument counts, usage
//   lines        Run, Execute, Dispatch
//   time         frames, wait, sync, clock
//   touch, keys  press, tap, down, move, up, drag, key, accel, pause, resume
//   state        get, tree, pref, events, screenshot
//   checks       expect, fails, quit
#include "platform/automation/ScriptDriver.h"

#include "platform/core/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <iomanip>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/automation/Expectation.h"
#include "platform/automation/ObjectLookup.h"
#include "platform/automation/ScriptLine.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/HandlerControl.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

// ---- answers ---------------------------------------------------------------------------------

namespace {
using Json = nlohmann::ordered_json;

constexpr int64_t kMaxFrames = 1'000'000;
constexpr double kMaxWaitSeconds = 3600;
constexpr double kMaxDragSeconds = 60;
constexpr double kMaxClockShift = 1e10;   // about 300 years either way
constexpr double kMaxCoordinate = 1e6;    // screen pixels
constexpr double kMaxAcceleration = 100;  // g
constexpr size_t kMaxCommandEcho = 32;    // bytes of a word echoed in "cmd" or a message
constexpr size_t kMaxNameBytes = 256;
constexpr int kMaxTreeDepth = 64;

// Floats come out of the engine with float noise (0.1f is 0.10000000149); four decimals are
// what a script compares, and they keep answers readable and stable across compilers. Whole
// values are written as whole numbers (270, not 270.0).
double Round(double v) {
    if (!std::isfinite(v)) return v;
    double r = std::round(v * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;  // no "-0.0" in answers
}
Json Num(double v) {
    const double r = Round(v);
    if (std::isfinite(r) && r == std::floor(r) && std::abs(r) < 9e15) return static_cast<int64_t>(r);
    return r;  // the JSON library writes NaN and infinity as null
}
// A stored float as the shortest decimal that reads back as the same float (0.1f is 0.1), so
// a preference shows the value the app wrote, not float noise and not a rounded one.
Json ShortestFloat(float f) {
    if (!std::isfinite(f)) return nullptr;
    // Streams in the classic locale: the decimal point is a point whatever the user's locale.
    for (int digits = 6; digits <= 9; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << std::setprecision(digits) << static_cast<double>(f);
        std::istringstream in(out.str());
        in.imbue(std::locale::classic());
        double back = 0;
        in >> back;
        if (static_cast<float>(back) == f || digits == 9) return back;
    }
    return nullptr;
}
Json Pair(Vec2 v) { return Json::array({Num(v.x), Num(v.y)}); }
Json NameOrNull(const SceneObject* o) { return o ? Json(o->Name()) : Json(nullptr); }
// A word for "cmd" and messages, clipped so one silly line cannot make a huge answer.
std::string Clip(std::string_view word) {
    return word.size() <= kMaxCommandEcho ? std::string(word) : std::string(word.substr(0, kMaxCommandEcho)) + "...";
}
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
bool EndsWithPng(std::string_view path) {
    if (path.size() < 5) return false;
    std::string ext(path.substr(path.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
}
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

struct ScriptDriver::Reply {
    Json body;
    std::string error;
    void Fail(std::string message) {
        if (error.empty()) error = std::move(message);
    }
    bool Failed() const { return !error.empty(); }
};

// ---- the table -------------------------------------------------------------------------------

const std::vector<ScriptDriver::Command>& ScriptDriver::Commands() {
    static const std::vector<Command> table{
        {"frames", &ScriptDriver::Frames, 1, 1, "frames N"},
        {"wait", &ScriptDriver::Wait, 1, 1, "wait SECONDS"},
        {"sync", &ScriptDriver::Sync, 0, 0, "sync"},
        {"clock", &ScriptDriver::ClockShift, 1, 1, "clock +SECONDS | clock -SECONDS"},
        {"press", &ScriptDriver::Press, 1, 1, "press HANDLER"},
        {"tap", &ScriptDriver::Tap, 1, 1, "tap NAME"},
        {"down", &ScriptDriver::Down, 2, 2, "down X Y"},
        {"move", &ScriptDriver::Move, 2, 2, "move X Y"},
        {"up", &ScriptDriver::Up, 2, 2, "up X Y"},
        {"drag", &ScriptDriver::Drag, 5, 5, "drag X1 Y1 X2 Y2 SECONDS"},
        {"key", &ScriptDriver::Key, 1, 1, "key NAME"},
        {"accel", &ScriptDriver::Accel, 3, 3, "accel X Y Z"},
        {"pause", &ScriptDriver::Pause, 0, 0, "pause"},
        {"resume", &ScriptDriver::Resume, 0, 0, "resume"},
        {"get", &ScriptDriver::Get, 1, 1, "get NAME"},
        {"tree", &ScriptDriver::Tree, 0, 0, "tree"},
        {"pref", &ScriptDriver::Pref, 1, 1, "pref KEY"},
        {"events", &ScriptDriver::Events, 0, 0, "events"},
        {"screenshot", &ScriptDriver::Screenshot, 1, 1, "screenshot FILE.png"},
        {"expect", &ScriptDriver::Expect, 3, SIZE_MAX, "expect FIELD OP VALUE"},
        {"fails", &ScriptDriver::Fails, 1, SIZE_MAX, "fails COMMAND ..."},
        {"quit", &ScriptDriver::Quit, 0, 0, "quit"},
    };
    return table;
}

// ---- lines -----------------------------------------------------------------------------------

ScriptDriver::ScriptDriver(Engine& engine, DriverHooks hooks) : _engine(engine), _hooks(std::move(hooks)) {
    _engine.Recorder().SetEnabled(true);
    if (!_hooks.stepFrame) _hooks.stepFrame = [this] { _engine.Step(); };
}

int ScriptDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool first = true;
    char c = 0;
    bool more = true;
    while (more && !_quit) {
        // A bounded read: an overlong line keeps one byte past the limit, so Execute refuses it.
        line.clear();
        more = false;
        while (in.get(c)) {
            more = true;
            if (c == '\n') break;
            if (line.size() <= kMaxLineBytes) line += c;
        }
        if (!more) break;
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // an editor's byte order mark
        first = false;
        std::string answer = Execute(line);
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
    return 0;
}

std::string ScriptDriver::Execute(std::string_view raw) {
    if (raw.size() > kMaxLineBytes) {
        std::string_view head = ScriptLine::Trim(raw.substr(0, kMaxCommandEcho + 1));
        Json j{{"ok", false},
               {"cmd", Clip(head.substr(0, head.find_first_of(" \t")))},
               {"error", "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"}};
        return _lastAnswer = Dump(j);
    }
    std::string_view text = ScriptLine::Trim(raw);
    if (text.empty() || text.front() == '#') return {};
    ScriptLine line = ScriptLine::Split(text);
    if (!line.Error().empty()) {
        Json j{{"ok", false}, {"cmd", Clip(text.substr(0, text.find_first_of(" \t")))}, {"error", line.Error()}};
        return _lastAnswer = Dump(j);
    }
    return Dispatch(line);
}

std::string ScriptDriver::Dispatch(const ScriptLine& line) {
    Reply r;
    r.body["ok"] = true;
    r.body["cmd"] = Clip(line.Command());
    const auto& table = Commands();
    auto it = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == line.Command(); });
    if (it == table.end()) {
        std::string names;
        for (const Command& c : table) names += (names.empty() ? "" : ", ") + std::string(c.name);
        r.Fail("unknown command " + Clip(line.Command()) + " (commands: " + names + ")");
    } else if (line.Args().size() < it->minArgs || line.Args().size() > it->maxArgs) {
        r.Fail("usage: " + std::string(it->usage));
    } else {
        (this->*(it->handler))(line, r);
    }
    if (r.Failed()) {
        r.body["ok"] = false;
        r.body["error"] = r.error;
    }
    std::string answer = Dump(r.body);
    // Several expects in a row all check the command before them.
    if (line.Command() != "expect") _lastAnswer = answer;
    return answer;
}

bool ScriptDriver::Numbers(const ScriptLine& line, size_t first, size_t count, double limit, double* out, Reply& r) {
    for (size_t i = 0; i < count; ++i) {
        const std::string& word = line.Args()[first + i];
        auto v = ScriptLine::Number(word);
        if (!v || std::abs(*v) > limit) {
            r.Fail("argument " + std::to_string(first + i + 1) + " (" + Clip(word) + ") is not a number from " +
                   std::to_string(static_cast<long long>(-limit)) + " to " +
                   std::to_string(static_cast<long long>(limit)));
            return false;
        }
        out[i] = *v;
    }
    return true;
}

void ScriptDriver::StepFrame() { _hooks.stepFrame(); }

double ScriptDriver::Seconds() const { return _hooks.realTime ? RealSeconds() : _engine.GetClock().Time(); }

// ---- time ------------------------------------------------------------------------------------

void ScriptDriver::Frames(const ScriptLine& line, Reply& r) {
    auto n = ScriptLine::Whole(line.Args()[0]);
    if (!n || *n < 1 || *n > kMaxFrames)
        return r.Fail("N must be a whole number from 1 to " + std::to_string(kMaxFrames));
    for (int64_t i = 0; i < *n; ++i) StepFrame();
    r.body["frames"] = *n;
    r.body["frame"] = _engine.Frame();
    r.body["time"] = Num(_engine.GetClock().Time());
}

void ScriptDriver::Wait(const ScriptLine& line, Reply& r) {
    auto s = ScriptLine::Number(line.Args()[0]);
    if (!s || *s < 0 || *s > kMaxWaitSeconds)
        return r.Fail("SECONDS must be a number from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
    // A fixed clock needs at most one frame per frame time (plus the first frame, which has no
    // time); the bound stops a clock that does not move from looping for ever.
    const double dt = _engine.GetClock().FixedDt();
    const int64_t bound = _hooks.realTime ? INT64_MAX : static_cast<int64_t>(std::ceil(*s / dt)) + 2;
    const double start = Seconds();
    int64_t frames = 0;
    while (Seconds() - start < *s - 1e-9 && frames < bound) {
        StepFrame();
        ++frames;
    }
    if (Seconds() - start < *s - 1e-9)
        r.Fail("the frame clock did not advance; a real-time engine needs realTime hooks");
    r.body["seconds"] = Num(*s);
    r.body["frames"] = frames;
    r.body["frame"] = _engine.Frame();
    r.body["time"] = Num(_engine.GetClock().Time());
}

void ScriptDriver::Sync(const ScriptLine&, Reply& r) {
    const double start = RealSeconds();
    auto timedOut = [&] { return RealSeconds() - start >= _hooks.syncTimeoutSeconds; };
    // At least one frame: work that first frames start (the first skin load, the settings
    // request) is not pending until a frame has run.
    int64_t frames = 0;
    bool handOver = true;
    while (handOver || (_engine.HasPendingAsync() && !timedOut())) {
        StepFrame();
        ++frames;
        handOver = false;
        if (!_hooks.realTime && _engine.HasPendingOutsideWork()) {
            WaitForOutsideWork(timedOut);
            // What finished between frames is taken up by the next one, as it would have been.
            handOver = !_engine.HasPendingOutsideWork();
        }
    }
    r.body["frames"] = frames;
    r.body["pending"] = _engine.HasPendingAsync();
    r.body["frame"] = _engine.Frame();
}

// Headless, outside work (an HTTP answer) is waited for between frames, in real time, without
// moving app time: however slow the server, the answer is handed over on the next frame, so
// everything a script times after a `sync` is the same on every run. (The window keeps drawing
// at its own pace instead; its app time is real time anyway.)
void ScriptDriver::WaitForOutsideWork(const std::function<bool()>& timedOut) {
    while (_engine.HasPendingOutsideWork() && !timedOut()) {
        _engine.PollOutsideWork();
        if (_engine.HasPendingOutsideWork()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ScriptDriver::ClockShift(const ScriptLine& line, Reply& r) {
    double s = 0;
    if (!Numbers(line, 0, 1, kMaxClockShift, &s, r)) return;
    _engine.GetClock().ShiftWall(s);
    r.body["shift"] = Num(s);
    r.body["utc"] = Num(_engine.GetClock().UtcSeconds());
}

// ---- touch, keys -----------------------------------------------------------------------------

void ScriptDriver::Touch(PointerInput::Type type, Vec2 screen, Reply& r) {
    EventSystem& ui = _engine.Ui();
    SceneObject* hit = ui.TopmostAt(_engine.GetScreen().ScreenToWorld(screen));
    r.body["x"] = Num(screen.x);
    r.body["y"] = Num(screen.y);
    r.body["hit"] = NameOrNull(hit);
    ui.Queue({type, 0, screen});
    StepFrame();
}

void ScriptDriver::TouchAt(Vec2 screen, Reply& r) {
    EventSystem& ui = _engine.Ui();
    SceneObject* hit = ui.TopmostAt(_engine.GetScreen().ScreenToWorld(screen));
    r.body["x"] = Num(screen.x);
    r.body["y"] = Num(screen.y);
    r.body["hit"] = NameOrNull(hit);
    ui.Queue({PointerInput::Type::Down, 0, screen});
    ui.Queue({PointerInput::Type::Up, 0, screen});
    StepFrame();
}

void ScriptDriver::Press(const ScriptLine& line, Reply& r) {
    const std::string& handler = line.Args()[0];
    r.body["handler"] = handler;
    std::string error;
    ObjectLookup lookup(_engine);
    const ObjectLookup::Control found = lookup.FindControl(handler, error);
    if (!found.control) return r.Fail(error);
    SceneObject& object = *found.object;
    r.body["object"] = object.Name();
    r.body["path"] = object.Path();
    auto point = lookup.TouchPoint(object, found.control->PressPoint());
    if (!point) return r.Fail(object.Path() + " has no rectangle or sprite to touch");
    // Listen on the control for this one frame, to tell a press that reached its handler from a
    // touch that something covering it took. The handler may destroy the control's object:
    // hold the object weakly, and stop listening only while it lives.
    bool clicked = false;
    Ref<SceneObject> held(&object);
    const size_t slash = handler.rfind('/');
    found.control->Watch(
        slash == std::string::npos ? std::string_view(handler) : std::string_view(handler).substr(slash + 1), this,
        [&clicked] { clicked = true; });
    HandlerControl* control = found.control;
    TouchAt(_engine.GetScreen().WorldToScreen(*point), r);
    if (held.Get() && !held->DestroyQueued()) control->Unwatch(this);
    r.body["clicked"] = clicked;
    if (!clicked) {
        const Json& hit = r.body["hit"];
        r.Fail("the touch at the centre of " + object.Name() + " went to " +
               (hit.is_string() ? hit.get<std::string>() : std::string("nothing that catches touches")) +
               ", and the button was not clicked");
    }
}

void ScriptDriver::Tap(const ScriptLine& line, Reply& r) {
    std::string error;
    ObjectLookup lookup(_engine);
    SceneObject* object = lookup.FindOne(line.Args()[0], error);
    if (!object) return r.Fail(error);
    r.body["object"] = object->Name();
    r.body["path"] = object->Path();
    auto point = lookup.TouchPoint(*object);
    if (!point) return r.Fail(object->Path() + " has no rectangle or sprite to touch");
    TouchAt(_engine.GetScreen().WorldToScreen(*point), r);
}

void ScriptDriver::Down(const ScriptLine& line, Reply& r) {
    double p[2];
    if (Numbers(line, 0, 2, kMaxCoordinate, p, r)) Touch(PointerInput::Type::Down, {float(p[0]), float(p[1])}, r);
}

void ScriptDriver::Move(const ScriptLine& line, Reply& r) {
    double p[2];
    if (Numbers(line, 0, 2, kMaxCoordinate, p, r)) Touch(PointerInput::Type::Move, {float(p[0]), float(p[1])}, r);
}

void ScriptDriver::Up(const ScriptLine& line, Reply& r) {
    double p[2];
    if (Numbers(line, 0, 2, kMaxCoordinate, p, r)) Touch(PointerInput::Type::Up, {float(p[0]), float(p[1])}, r);
}

void ScriptDriver::Drag(const ScriptLine& line, Reply& r) {
    double p[4];
    if (!Numbers(line, 0, 4, kMaxCoordinate, p, r)) return;
    auto s = ScriptLine::Number(line.Args()[4]);
    if (!s || *s < 0 || *s > kMaxDragSeconds)
        return r.Fail("SECONDS must be a number from 0 to " + std::to_string(static_cast<int>(kMaxDragSeconds)));
    const Vec2 from{float(p[0]), float(p[1])}, to{float(p[2]), float(p[3])};
    EventSystem& ui = _engine.Ui();
    auto at = [&](double t) { return from + (to - from) * static_cast<float>(t); };
    int64_t frames = 1;
    Touch(PointerInput::Type::Down, from, r);
    if (_hooks.realTime) {
        const double start = RealSeconds();
        double t = 0;
        do {
            t = *s > 0 ? std::min(1.0, (RealSeconds() - start) / *s) : 1.0;
            ui.Queue({PointerInput::Type::Move, 0, at(t)});
            StepFrame();
            ++frames;
        } while (t < 1);
    } else {
        // One move per frame, the last one on the end point.
        const int64_t n = std::max<int64_t>(1, std::llround(*s / _engine.GetClock().FixedDt()));
        for (int64_t i = 1; i <= n; ++i) {
            ui.Queue({PointerInput::Type::Move, 0, at(static_cast<double>(i) / static_cast<double>(n))});
            StepFrame();
            ++frames;
        }
    }
    ui.Queue({PointerInput::Type::Up, 0, to});
    StepFrame();
    r.body.erase("x");
    r.body.erase("y");
    r.body["from"] = Pair(from);
    r.body["to"] = Pair(to);
    r.body["frames"] = frames + 1;
}

void ScriptDriver::Key(const ScriptLine& line, Reply& r) {
    const std::string& name = line.Args()[0];
    bool printable = std::all_of(name.begin(), name.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    if (name.size() > kMaxCommandEcho || !printable)
        return r.Fail("NAME must be a key name of up to 32 plain characters");
    static const std::pair<std::string_view, MoveDirection> arrows[] = {{"left", MoveDirection::Left},
                                                                        {"right", MoveDirection::Right},
                                                                        {"up", MoveDirection::Up},
                                                                        {"down", MoveDirection::Down}};
    // SDL's key names, in any case: "Return" and "enter" are the same key.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto arrow = std::find_if(std::begin(arrows), std::end(arrows), [&](auto& a) { return a.first == lower; });
    const std::string key = arrow != std::end(arrows) ? std::string(arrow->first) : KeyNames::App(name);
    if (arrow != std::end(arrows))
        _engine.Ui().QueueMove(arrow->second);
    else
        _engine.onKey.Invoke(key);
    StepFrame();
    r.body["key"] = key;
    r.body["navigation"] = arrow != std::end(arrows);
}

void ScriptDriver::Accel(const ScriptLine& line, Reply& r) {
    double a[3];
    if (!Numbers(line, 0, 3, kMaxAcceleration, a, r)) return;
    _engine.GetInput().SetAcceleration({float(a[0]), float(a[1]), float(a[2])});
    r.body["acceleration"] = Json::array({Num(a[0]), Num(a[1]), Num(a[2])});
}

// As minimising the window: the app hears it is paused, then goes to the background.
void ScriptDriver::Pause(const ScriptLine&, Reply& r) {
    _engine.onPause.Invoke(true);
    _engine.SetSuspended(true);
    StepFrame();
    r.body["paused"] = true;
}

void ScriptDriver::Resume(const ScriptLine&, Reply& r) {
    _engine.SetSuspended(false);
    _engine.onPause.Invoke(false);
    StepFrame();
    r.body["paused"] = false;
}

// ---- state -----------------------------------------------------------------------------------

void ScriptDriver::Get(const ScriptLine& line, Reply& r) {
    std::string error;
    SceneObject* object = ObjectLookup(_engine).FindOne(line.Args()[0], error);
    if (!object) return r.Fail(error);
    const ObjectState s = ObjectLookup::StateOf(*object);
    r.body["name"] = s.name;
    r.body["path"] = s.path;
    r.body["active"] = s.active;
    r.body["activeSelf"] = s.activeSelf;
    r.body["position"] = Pair(s.position);
    r.body["anchored"] = s.anchored ? Pair(*s.anchored) : Json(nullptr);
    r.body["rotation"] = Round(s.rotation) >= 360 ? Num(0) : Num(s.rotation);  // 359.99996 rounds to a full turn
    r.body["scale"] = Pair(s.scale);
    r.body["opacity"] = s.opacity ? Num(*s.opacity) : Json(nullptr);
    r.body["text"] = s.text ? Json(*s.text) : Json(nullptr);
    if (s.interactable) {
        r.body["interactable"] = *s.interactable;
        r.body["handlers"] = s.handlers;                       // what `press` takes, for whoever writes the script
        r.body["focused"] = _engine.Ui().Focused() == object;  // the keyboard's focus ring
    }
}

namespace {
Json TreeNode(const SceneObject& o, int depth) {
    Json node{{"name", o.Name()}, {"active", o.ActiveInHierarchy()}};
    if (depth >= kMaxTreeDepth) {
        node["truncated"] = true;  // answers stay shallow enough to print and parse safely
        return node;
    }
    Json children = Json::array();
    for (const SceneObject* ch : o.Children())
        if (!ch->DestroyQueued()) children.push_back(TreeNode(*ch, depth + 1));
    node["children"] = std::move(children);
    return node;
}
}  // namespace

void ScriptDriver::Tree(const ScriptLine&, Reply& r) {
    Json scenes = Json::array();
    for (const SceneManager::Record* rec : _engine.Scenes().Loaded()) {
        Json objects = Json::array();
        for (const SceneObject* root : rec->roots)
            if (!root->DestroyQueued()) objects.push_back(TreeNode(*root, 1));
        scenes.push_back(Json{{"name", rec->name}, {"objects", std::move(objects)}});
    }
    r.body["scenes"] = std::move(scenes);
}

void ScriptDriver::Pref(const ScriptLine& line, Reply& r) {
    const std::string& key = line.Args()[0];
    if (key.size() > kMaxNameBytes) return r.Fail("KEY is longer than " + std::to_string(kMaxNameBytes) + " bytes");
    r.body["key"] = key;
    const PrefValue* stored = _engine.Prefs().Stored(key);
    if (!stored) {
        r.body["value"] = nullptr;
        r.body["type"] = nullptr;
    } else if (const int32_t* i = std::get_if<int32_t>(stored)) {
        r.body["value"] = *i;
        r.body["type"] = "int";
    } else if (const float* f = std::get_if<float>(stored)) {
        r.body["type"] = "float";
        r.body["value"] = ShortestFloat(*f);
        if (!std::isfinite(*f)) {
            // JSON has no NaN or infinity; the app reads such a float as its caller's default.
            r.body["stored"] = std::isnan(*f) ? "nan" : *f > 0 ? "inf" : "-inf";
            r.body["reads_as_default"] = true;
        }
    } else {
        r.body["value"] = std::get<std::string>(*stored);
        r.body["type"] = "string";
    }
}

void ScriptDriver::Events(const ScriptLine&, Reply& r) {
    Json events = Json::array();
    for (const std::string& text : _engine.Recorder().Take()) {
        Json e = Json::parse(text, nullptr, false);
        // The recorder's lines are the app's own; one that is not JSON is passed on as text.
        events.push_back(e.is_discarded() ? Json(text) : std::move(e));
    }
    r.body["count"] = events.size();
    r.body["events"] = std::move(events);
}

void ScriptDriver::Screenshot(const ScriptLine& line, Reply& r) {
    const std::string& file = line.Args()[0];
    r.body["file"] = file;
    if (!EndsWithPng(file)) return r.Fail("FILE must end in .png");
    if (!_hooks.screenshot) return r.Fail("this run cannot take screenshots");
    if (!_hooks.screenshot(file)) r.Fail("could not write the screenshot " + file);
}

// ---- checks ----------------------------------------------------------------------------------

void ScriptDriver::Expect(const ScriptLine& line, Reply& r) {
    if (_lastAnswer.empty()) return r.Fail("nothing to check yet: expect follows the command it checks");
    std::string error;
    Expectation e = Expectation::Parse(line.Rest(), error);
    if (!error.empty()) return r.Fail(error);
    r.body["field"] = e.Field();
    Expectation::Outcome o = e.Check(_lastAnswer);
    r.body["actual"] = o.actualJson.empty() ? Json(nullptr) : Json::parse(o.actualJson, nullptr, false);
    if (!o.passed) r.Fail(o.message);
}

void ScriptDriver::Fails(const ScriptLine& line, Reply& r) {
    ScriptLine inner = ScriptLine::Split(line.Rest());
    if (!inner.Error().empty()) return r.Fail(inner.Error());
    // Quitting is no failure to expect, and a failure of a failure says nothing new.
    if (inner.Command() == "fails" || inner.Command() == "quit")
        return r.Fail("fails takes a command other than fails or quit");
    std::string answer = Dispatch(inner);
    Json j = Json::parse(answer, nullptr, false);
    const bool innerOk = j.is_object() && j.value("ok", false);
    r.body["answer"] = std::move(j);
    if (innerOk) r.Fail("expected " + Clip(inner.Command()) + " to fail, but it succeeded");
}

void ScriptDriver::Quit(const ScriptLine&, Reply&) { _quit = true; }

}  // namespace ecto
