#include "platform/web/WebRunner.h"
#include "platform/core/Translations.h"

#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/automation/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebBridgeHost.h"
#include "platform/web/WebMotion.h"
#include "platform/web/WebPage.h"

namespace ecto {

namespace {
WebRunner* gCurrent = nullptr;
constexpr double kDriverFrameSeconds = 1.0 / 60.0;
// Decoding the sounds (Ogg Vorbis here) and the pictures the first frame does not show takes
// longer than a frame: a few milliseconds of each after each frame, once the first is on screen.
constexpr double kDecodeBudgetMs = 4.0;
}  // namespace

WebRunner* WebRunner::Current() { return gCurrent; }

WebRunner::WebRunner(Engine& engine, Window& window)
    : _engine(engine), _window(window), _motion(std::make_unique<WebMotion>()),
      _bridge(std::make_unique<WebBridgeHost>(engine, window)) {
    DriverHooks hooks{.stepFrame = [this] { _engine.Step(kDriverFrameSeconds); },
                      .screenshot = [this](const std::string& path) { return _window.Screenshot(path); }};
    // The driver records the outside calls from here on, start-up included, as a script run
    // on the desktop does.
    _driver = std::make_unique<ScriptDriver>(engine, std::move(hooks));
    // Before the main scene is built, so its sounds and hidden pictures do not hold back the first
    // frame.
    _audio = dynamic_cast<WebAudio*>(&engine.Audio());
    // A skin's sounds come with its package, after the start: the main scene's library asks for
    // them all the same, and they are decoded once they are there.
    if (_audio) _audio->DeferDecoding([](const std::string& file) { return WebPage::ArrivesLater(file); });
    _window.GetRenderer().Textures().DeferLoads();
    _engine.SetScreenAwake(this);  // in place of the SDL window's screen saver switch
    // A skin's scene is built once its package is there (the page fetches it on the first ask).
    engine.Scenes().SetContentGate([](const std::string& scene) { return WebPage::SceneContent(scene); });
}

WebRunner::~WebRunner() {
    if (_engine.GetScreenAwake() == this) _engine.SetScreenAwake(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

void WebRunner::KeepAwake(bool on) { WebPage::KeepScreenAwake(on); }

void WebRunner::Stop() {
    if (_stopped) return;
    _stopped = true;
    emscripten_cancel_main_loop();
    WebPage::KeepScreenAwake(false);
}

void WebRunner::Start() {
    gCurrent = this;
    // 0 fps: the browser's animation frames, which follow the display and stop while hidden.
    emscripten_set_main_loop_arg(&WebRunner::FrameThunk, this, 0, false);
}

void WebRunner::FrameThunk(void* self) { static_cast<WebRunner*>(self)->Frame(); }

void WebRunner::Frame() {
    if (_stopped) return;
    if (auto a = _motion->Take()) _engine.GetInput().SetAcceleration(*a);
    _window.RunFrame();
    FlushPrefsIfWritten();
    if (!_firstFrameShown) {
        _firstFrameShown = true;
        WebPage::FirstFrameShown();
    } else {
        // Scenes built later queue theirs too, so this goes on for the page's whole life.
        if (_audio && &_engine.Audio() == _audio) _audio->DecodePending(kDecodeBudgetMs);
        _window.GetRenderer().Textures().LoadSized(kDecodeBudgetMs);
    }
}

std::string WebRunner::Drive(std::string_view line) {
    if (_stopped) return R"({"ok":false,"error":"the session has ended"})";
    std::string answer = _driver->Execute(line);
    FlushPrefsIfWritten();
    if (_driver->QuitRequested()) {
        _stopped = true;
        emscripten_cancel_main_loop();
        WebPage::ShowError(Tr(_engine, "The session has ended. Reload the page to start Ectometer again."));
    }
    return answer;
}

bool WebRunner::HasPendingAsync() const { return _engine.HasPendingAsync(); }

int64_t WebRunner::LogicSteps() const { return _engine.Frame(); }

void WebRunner::SetSafeArea(ScreenInsets cssPixels) { _window.SetSafeArea(cssPixels); }

int64_t WebRunner::DisplayFrames() const { return _window.DisplayFrames(); }

void WebRunner::SetPageVisible(bool visible) {
    SDL_Event e{};
    e.type = visible ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    // A hidden page gets no more animation frames: the app hears of the pause now.
    if (!visible && !_stopped) _window.RunStep();
    FlushPrefsIfWritten();
}

void WebRunner::FlushPrefsIfWritten() {
    if (_stopped) return;  // the store belongs to another tab now
    const std::string& path = _engine.Prefs().FilePath();
    if (path.empty()) return;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return;
    if (st.st_ino == _prefsIno && st.st_size == _prefsSize && st.st_mtime == _prefsTime) return;
    _prefsIno = st.st_ino;
    _prefsSize = st.st_size;
    _prefsTime = st.st_mtime;
    WebPage::FlushStorage();
}

}  // namespace ecto

// The page's script calls these through Module.ccall (web/page/page.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ecto_drive(const char* line) {
    static std::string answer;
    ecto::WebRunner* runner = ecto::WebRunner::Current();
    answer = runner ? runner->Drive(line ? line : "") : R"({"ok":false,"error":"the app is not running"})";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int ecto_pending() {
    ecto::WebRunner* runner = ecto::WebRunner::Current();
    return runner && runner->HasPendingAsync() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void ecto_page_stop() {
    if (ecto::WebRunner* runner = ecto::WebRunner::Current()) runner->Stop();
}

EMSCRIPTEN_KEEPALIVE void ecto_page_visible(int visible) {
    if (ecto::WebRunner* runner = ecto::WebRunner::Current()) runner->SetPageVisible(visible != 0);
}

// Counters for the page's measures (platform/web/README.md): logic steps of 1/60 s the engine
// has run (the driver's frames included) and animation frames the window has drawn or skipped.
// Doubles, so JavaScript reads them as plain numbers.
EMSCRIPTEN_KEEPALIVE double ecto_logic_steps() {
    ecto::WebRunner* runner = ecto::WebRunner::Current();
    return runner ? static_cast<double>(runner->LogicSteps()) : 0.0;
}

// The page's CSS safe-area insets (web/page/page.js sends them at the first frame and on every
// change), in CSS pixels: the window units of the canvas.
EMSCRIPTEN_KEEPALIVE void ecto_safe_area(double left, double top, double right, double bottom) {
    if (ecto::WebRunner* runner = ecto::WebRunner::Current())
        runner->SetSafeArea(
            {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}

EMSCRIPTEN_KEEPALIVE double ecto_display_frames() {
    ecto::WebRunner* runner = ecto::WebRunner::Current();
    return runner ? static_cast<double>(runner->DisplayFrames()) : 0.0;
}
}
