#pragma once
// The SDL side of the Java bridge's desktop stand-ins (BridgeHost): the share card, the
// clipboard and vibration, for the window or for a headless run. Install it into the engine's
// bridge for as long as the window or the offscreen renderer lives; it takes itself out when
// destroyed.
//
// Implemented:
//   - the share card: 1080 x 1920 whatever the window, the frame the user saw last (the window's
//     last draw list; headless, the state now) redrawn at full size on a software renderer of
//     its own, only what the content keeps of it, with a caption band along the bottom: the
//     title line, then the rest of the caption below it
//   - window: the clipboard through SDL_SetClipboardText; vibration as a rumble of the first
//     connected game controller, else a 0.3 s shake of the window (not when fullscreen or
//     maximised, where there is nowhere to move)
//   - headless: the card drawn by the software renderer; clipboard and vibration do nothing
//     (the stand-ins record them)
// Missing:
//   - no haptics other than controller rumble (no SDL_Haptic devices, no trackpad force)
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/BridgeHost.h"

struct SDL_Renderer;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace ecto {

class Engine;
class JavaBridge;
class OffscreenRenderer;
class Renderer;
class Window;

class SdlBridgeHost : public BridgeHost {
public:
    static std::unique_ptr<SdlBridgeHost> ForWindow(Engine& engine, Window& window);
    static std::unique_ptr<SdlBridgeHost> ForOffscreen(Engine& engine, OffscreenRenderer& offscreen);
    ~SdlBridgeHost() override;
    SdlBridgeHost(const SdlBridgeHost&) = delete;
    SdlBridgeHost& operator=(const SdlBridgeHost&) = delete;

    static constexpr int kCardWidth = 1080, kCardHeight = 1920;
    bool SaveScreenCard(int fd, const std::string& pngPath, const CardContent& content) override;
    bool SetClipboardText(const std::string& text) override;
    std::string Vibrate(int milliseconds) override;

private:
    struct Shake;
    SdlBridgeHost(Engine& engine, Window* window, OffscreenRenderer* offscreen);
    static void DrawCaption(Renderer& renderer, SDL_Renderer* sdl, const std::vector<std::string>& caption);
    bool RumbleController(int milliseconds);
    bool ShakeWindow(int milliseconds);

    Engine& _engine;
    JavaBridge& _bridge;
    Window* _window;
    OffscreenRenderer* _offscreen;
    SDL_GameController* _controller = nullptr;
    bool _controllerSystem = false;
    std::shared_ptr<Shake> _shake;  // the engine's input phase holds it weakly
};

}  // namespace ecto
