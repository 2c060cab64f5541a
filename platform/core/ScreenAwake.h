#pragma once
// Keeping the screen on: a live detector is watched, not touched, and a phone that dims and
// locks in the middle of a reading spoils it. The app says what it wants through
// Engine::KeepScreenAwake; the backend that shows the app does what the device allows (the
// desktop window holds the screen saver off, the browser page takes a screen wake lock).
namespace ecto {

class ScreenAwake {
public:
    virtual ~ScreenAwake() = default;
    // On: keep the screen from dimming, blanking and locking until told otherwise.
    virtual void KeepAwake(bool on) = 0;
};

}  // namespace ecto
