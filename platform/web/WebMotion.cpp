/*
 * Keeps the newest usable device motion reading from the browser, converted to units of gravity,
 * until Take collects it.
 */
#include "platform/web/WebMotion.h"

#include <emscripten/html5.h>

#include <cmath>

namespace ecto {

namespace {
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    // Browsers without the gravity part leave it out; a reading of all zeros is no reading.
    if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
    const double x = e->accelerationIncludingGravityX, y = e->accelerationIncludingGravityY,
                 z = e->accelerationIncludingGravityZ;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || (x == 0 && y == 0 && z == 0)) return EM_FALSE;
    static_cast<WebMotion*>(user)->OnReading(x, y, z);
    return EM_FALSE;
}
}  // namespace

WebMotion::WebMotion() { emscripten_set_devicemotion_callback(this, EM_FALSE, &OnMotion); }

// The registered callback holds a raw pointer to this object, so it must be removed before the
// object goes away.
WebMotion::~WebMotion() { emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr); }

Vec3 WebMotion::ToPhone(double x, double y, double z) {
    // Each axis is divided by gravity and changes sign: a z of -kStandardGravity becomes 1.
    return {static_cast<float>(-x / kStandardGravity), static_cast<float>(-y / kStandardGravity),
            static_cast<float>(-z / kStandardGravity)};
}

void WebMotion::OnReading(double x, double y, double z) { _latest = ToPhone(x, y, z); }

// Empties the slot, so a second call before another event gives nullopt; of several events between
// calls, the last one wins.
std::optional<Vec3> WebMotion::Take() {
    std::optional<Vec3> out = _latest;
    _latest.reset();
    return out;
}

}  // namespace ecto
