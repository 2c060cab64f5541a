#pragma once
// The phone's accelerometer in the browser: the page's device-motion events (acceleration
// including gravity) turned into the desktop's units and axes, in g, x right, y up, z out of
// the screen, lying still face up reading 0, 0, -1. The browser reports m/s^2 with the
// opposite sign (face up is +9.81 on z), so each axis is divided by -g.
//
// Implemented:
//   - the newest reading since the last frame; none when the device has no sensor or the
//     user has not granted it (iOS asks on the first touch: web/page/page.js), so the
//     desktop's simulated shake (S key, right drag) stays in charge
// Missing:
//   - no rotation rates and no screen-orientation correction (the app is portrait only)
#include <optional>

#include "platform/core/Math.h"

namespace ecto {

class WebMotion {
public:
    static constexpr double kStandardGravity = 9.80665;  // m/s^2 in one g

    WebMotion();
    ~WebMotion();
    WebMotion(const WebMotion&) = delete;
    WebMotion& operator=(const WebMotion&) = delete;

    // The reading that arrived since the last call, if any.
    std::optional<Vec3> Take();
    // A browser reading (m/s^2, gravity included) in the app's convention.
    static Vec3 ToPhone(double x, double y, double z);

    // Called by the browser's event (public for the C callback only).
    void OnReading(double x, double y, double z);

private:
    std::optional<Vec3> _latest;
};

}  // namespace ecto
