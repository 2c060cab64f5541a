/*
 * Registers handlers on the bridge that emulate a single camera whose torch shows only as log
 * lines. Setting a flash mode just edits a pending string; setParameters compares it with "torch"
 * and hands the result to SetTorch, which keeps the lit state. The handlers capture this object,
 * and some also the bridge, without owning them, so both must outlive any call to a handler.
 */
#include "platform/bridge/AndroidCameraStandIn.h"

#include "platform/core/Log.h"

namespace ecto {

void AndroidCameraStandIn::SetTorch(JavaBridge& bridge, bool on) {
    // Only a real change gets logged, so writing "torch" back twice gives one line.
    if (on == _torch) return;
    _torch = on;
    bridge.GetLog().Write(on ? "Torch on (this desktop has no torch light)"
                             : "Torch off (this desktop has no torch light)");
}

void AndroidCameraStandIn::Define(JavaBridge& bridge) {
    bridge.DefineStatic(kClassName, "open", [this, &bridge](std::span<const JavaValue> args) {
        const std::string id = args.empty() ? std::string() : args[0].Text();
        if (id != "0") {
            bridge.GetLog().Write("Camera " + id + " cannot be opened: this desktop has only camera 0");
            return JavaValue{};
        }
        // The handle doubles as the in-use flag, so open succeeds again only after release clears
        // it.
        if (_camera.Valid()) {
            bridge.GetLog().Write("Camera 0 cannot be opened: it is in use");
            return JavaValue{};
        }
        _camera = bridge.NewObject(kClassName);
        _parameters = bridge.NewObject(kParametersClass);
        _paramsFlashMode = _torch ? "torch" : "off";
        return JavaValue{_camera};
    });
    bridge.DefineMethod(kClassName, "getParameters", [this](JavaObject self, std::span<const JavaValue>) {
        if (!(self == _camera)) return JavaValue{};
        // A fetch discards a mode not yet written back: with the torch out, setFlashMode("torch")
        // followed by getParameters leaves "off".
        _paramsFlashMode = _torch ? "torch" : "off";
        return JavaValue{_parameters};
    });
    bridge.DefineMethod(kClassName, "setParameters", [this, &bridge](JavaObject self, std::span<const JavaValue> args) {
        if (!(self == _camera) || args.empty() || !(args[0].Object() == _parameters)) {
            bridge.GetLog().Write("Camera.setParameters: not this camera's parameters");
            return JavaValue{};
        }
        SetTorch(bridge, _paramsFlashMode == "torch");
        return JavaValue{};
    });
    bridge.DefineMethod(kClassName, "release", [this, &bridge](JavaObject self, std::span<const JavaValue>) {
        if (!(self == _camera)) return JavaValue{};
        SetTorch(bridge, false);
        // Delete before clearing, since the members hold the handles DeleteObject needs.
        bridge.DeleteObject(_parameters);
        bridge.DeleteObject(_camera);
        _camera = {};
        _parameters = {};
        return JavaValue{};
    });
    bridge.DefineMethod(kParametersClass, "getFlashMode",
                        [this](JavaObject, std::span<const JavaValue>) { return JavaValue{_paramsFlashMode}; });
    bridge.DefineMethod(kParametersClass, "setFlashMode", [this](JavaObject, std::span<const JavaValue> args) {
        // Without an argument the mode becomes empty, which setParameters treats as torch off.
        _paramsFlashMode = args.empty() ? std::string() : args[0].Text();
        return JavaValue{};
    });
}

}  // namespace ecto
