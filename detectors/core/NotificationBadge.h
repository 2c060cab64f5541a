#pragma once
// The pulsing badge on a detector's skin-selector button. It pulses until the user opens the
// selector from a detector once; after that the stored "Notified" keeps it hidden for good,
// across restarts and skins. Every detector with a selector button uses these two calls.
#include "platform/core/OpacityGroup.h"

namespace ecto {

class Engine;

class NotificationBadge {
public:
    NotificationBadge() = delete;

    static constexpr const char* kNotifiedKey = "Notified";

    // On the detector's first frame: hidden when "Notified" is set, else an endless pulse
    // from 0.3 to full opacity and back, 0.6 s each way.
    static void Setup(Engine& engine, OpacityGroup* badge);
    // When the user opens the selector: stores "Notified" = 1, hides the badge, stops the pulse.
    static void Dismiss(Engine& engine, OpacityGroup* badge);
};

}  // namespace ecto
