#pragma once
// The desktop stand-in of Android's android.hardware.Camera, as far as the flashlight needs it:
// static open(id), and on the camera getParameters(), setParameters(p), release(); on the
// parameters (class "android.hardware.Camera$Parameters") getFlashMode(), setFlashMode(mode).
//
// Implemented:
//   - one camera, id "0", which one owner at a time can open (a second open fails, as on
//     the phone, and returns null)
//   - the torch state: the flash mode "torch" written back with setParameters lights it,
//     anything else or release() puts it out; every change is one log line, because a
//     desktop has no torch light to show it
//   - release() ends the camera and its parameter objects: later calls on them are dropped
// Missing:
//   - no other flash modes than "torch" and "off" mean anything; no preview, no pictures
#include <string>

#include "platform/bridge/JavaBridge.h"

namespace ecto {

class AndroidCameraStandIn : public JavaStandIn {
public:
    static constexpr const char* kClassName = "android.hardware.Camera";
    static constexpr const char* kParametersClass = "android.hardware.Camera$Parameters";

    void Define(JavaBridge& bridge);
    bool IsOpen() const { return _camera.Valid(); }
    bool TorchOn() const { return _torch; }

private:
    void SetTorch(JavaBridge& bridge, bool on);

    JavaObject _camera;
    JavaObject _parameters;  // the camera's one parameter object, refreshed on every fetch
    std::string _paramsFlashMode = "off";
    bool _torch = false;
};

}  // namespace ecto
