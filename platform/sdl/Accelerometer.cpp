#include "platform/sdl/Accelerometer.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace ecto {

namespace {
// SDL reports the push that holds the device up (+z when it lies face up); the phone
// convention reports gravity itself (-1 z face up). Hence the minus.
Vec3 PhoneFromSensor(const float v[3]) {
    // SDL measures in m/s², so dividing by standard gravity gives g: a device face up reads (0, 0,
    // 9.80665) and becomes (0, 0, -1).
    return {-v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY, -v[2] / SDL_STANDARD_GRAVITY};
}

// A controller is held flat: its y points up and its z toward the player, where a phone lying
// flat has z up and y away from the player.
Vec3 PhoneFromController(const float v[3]) {
    // A flat controller reads about (0, 9.8, 0); this makes it (0, 0, 9.8), which PhoneFromSensor
    // then turns into (0, 0, -1).
    const float turned[3] = {v[0], -v[2], v[1]};
    return PhoneFromSensor(turned);
}
}  // namespace

Accelerometer::Accelerometer(Log& log, bool openDevices) : _log(log) {
    if (openDevices) OpenDevices();
}

void Accelerometer::OpenDevices() {
    if (_devices) return;
    _devices = true;
    _sensorSystem = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    _controllerSystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    OpenSensor();
    if (!_sensor) OpenController();
#ifndef __EMSCRIPTEN__
    // In a browser the motion sensor is the page's device-motion events (platform/web), which
    // SDL does not see: advice about the desktop's keys would be wrong there.
    if (!_sensor && !_controller)
        _log.Write("No accelerometer found: hold S or drag with the right mouse button to shake");
#endif
}

Accelerometer::~Accelerometer() {
    // Devices are closed while their subsystems still run; quitting first would leave the handles
    // pointing at freed devices.
    CloseController();
    if (_sensor) SDL_SensorClose(_sensor);
    if (_controllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_sensorSystem) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void Accelerometer::OpenSensor() {
    if (!_sensorSystem) return;
    for (int i = 0; i < SDL_NumSensors() && !_sensor; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        _sensor = SDL_SensorOpen(i);
        if (_sensor)
            _log.Write(std::string("Accelerometer: ") +
                       (SDL_SensorGetName(_sensor) ? SDL_SensorGetName(_sensor) : "sensor"));
    }
}

void Accelerometer::OpenController() {
    if (!_controllerSystem || _controller) return;
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* gc = SDL_GameControllerOpen(i);
        if (!gc) continue;
        // SDL delivers no readings until the sensor is switched on. A controller that fails either
        // test is closed again and the scan goes on.
        if (SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
            SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
            _controller = gc;
            // The removal event carries this instance id, not the index used for opening, so it is
            // kept for the comparison in Handle.
            _controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            const char* name = SDL_GameControllerName(gc);
            _log.Write(std::string("Accelerometer: controller ") + (name ? name : "(unnamed)"));
        } else {
            SDL_GameControllerClose(gc);
        }
    }
}

void Accelerometer::CloseController() {
    if (_controller) SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _controllerId = -1;
}

void Accelerometer::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_s) _shakeKey = e.type == SDL_KEYDOWN;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_RIGHT) {
                _rightDrag = true;
                // Both ends start at the press, so the tilt is zero until the mouse moves.
                _dragStart = _dragNow = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            }
            break;
        case SDL_MOUSEMOTION:
            if (_rightDrag) _dragNow = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_RIGHT) _rightDrag = false;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (_devices && !_sensor) OpenController();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_controller && e.cdevice.which == _controllerId) {
                CloseController();
                // Another controller may still be attached and can take over at once.
                OpenController();
            }
            break;
        default:
            break;
    }
}

float Accelerometer::Jitter() {
    // xorshift32: the shake must not draw from the app's seeded random numbers.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // Maps the 32-bit range onto -1 to 1. The seed starts nonzero, and xorshift never turns a
    // nonzero state into zero, where it would stick.
    return static_cast<float>(_seed) / 4294967295.0f * 2.0f - 1.0f;
}

Vec3 Accelerometer::Read() {
    if (Shaking()) {
        Vec2 tilt{};
        if (_rightDrag) {
            // In a window 540 wide, a drag of 135 pixels to the right gives 135 / 270 = 0.5 g. The
            // lower bound of 1 avoids dividing by zero.
            tilt.x = std::clamp((_dragNow.x - _dragStart.x) / (0.5f * static_cast<float>(std::max(1, _windowW))), -1.0f,
                                1.0f);
            // Window y grows downward, hence the minus: dragging up gives a positive y.
            tilt.y = std::clamp(-(_dragNow.y - _dragStart.y) / (0.5f * static_cast<float>(std::max(1, _windowH))),
                                -1.0f, 1.0f);
        }
        // With an amplitude of 0.3, z stays between -1.3 and -0.7.
        return {tilt.x, tilt.y, -1.0f + kShakeAmplitude * Jitter()};
    }
    float v[3] = {0, 0, 0};
    if (_sensor && SDL_SensorGetData(_sensor, v, 3) == 0) return PhoneFromSensor(v);
    if (_controller && SDL_GameControllerGetSensorData(_controller, SDL_SENSOR_ACCEL, v, 3) == 0)
        return PhoneFromController(v);
    return {0, 0, -1};
}

// Names the open device even while a shake is overriding it in Read.
Accelerometer::Source Accelerometer::GetSource() const {
    if (_sensor) return Source::Sensor;
    if (_controller) return Source::Controller;
    return Source::Simulated;
}

}  // namespace ecto
