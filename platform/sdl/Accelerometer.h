#pragma once
// The phone's accelerometer on a desktop, in g and in the phone's convention (x right, y up,
// z out of the screen; lying still face up reads 0, 0, -1).
//
// Implemented:
//   - a real accelerometer through SDL's sensor API where the machine has one
//   - else the accelerometer of a connected game controller (hot-plugged ones too), its axes
//     turned so that a controller lying flat reads like a phone lying flat
//   - else, and always while the user asks for it, a simulated shake: holding S, or dragging
//     with the right mouse button, jitters z around -1 by about 0.3 g each frame, and the
//     right drag's offset tilts x and y (half the window's width or height is 1 g)
// Missing:
//   - no gyroscope, no screen-orientation handling (the app is portrait only)
//   - no calibration or filtering: the app filters readings itself
#include <cstdint>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_sensor.h>

#include "platform/core/Math.h"

namespace ecto {

class Log;

class Accelerometer {
public:
    enum class Source { Simulated, Sensor, Controller };
    static constexpr float kShakeAmplitude = 0.3f;  // g

    // With openDevices false only the simulated shake is used until OpenDevices (tests use it
    // so; the window opens them after its first frame, as the controller scan takes a while).
    explicit Accelerometer(Log& log, bool openDevices = true);
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    // Looks for a sensor, then a controller (once; later controllers arrive by hot-plugging).
    void OpenDevices();
    // Keys, the right mouse button and controller hot-plugging.
    void Handle(const SDL_Event& e);
    // This frame's reading (the shake draws a new jitter on every call).
    Vec3 Read();
    Source GetSource() const;
    bool Shaking() const { return _shakeKey || _rightDrag; }
    // The window's size in pixels, which scales the right drag's tilt.
    void SetWindowSize(int width, int height) {
        _windowW = width;
        _windowH = height;
    }

private:
    void OpenSensor();
    void OpenController();
    void CloseController();
    float Jitter();

    Log& _log;
    bool _devices = false;
    bool _sensorSystem = false, _controllerSystem = false;
    SDL_Sensor* _sensor = nullptr;
    SDL_GameController* _controller = nullptr;
    int32_t _controllerId = -1;
    bool _shakeKey = false, _rightDrag = false;
    Vec2 _dragStart{}, _dragNow{};
    int _windowW = 540, _windowH = 960;
    uint32_t _seed = 0x9E3779B9u;
};

}  // namespace ecto
