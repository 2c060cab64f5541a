/*
 * Connects the app to native Android helpers and works the camera torch. OnCreate registers the
 * manager and makes the bridge, OnFirstFrame starts a delayed routine, and InitContent then gives
 * each enabled helper this object's name. Replies enter through ReceiveBridgeMessage, which picks
 * the handler by method name. The static calls go through the registered instance, and the torch
 * calls share _camera, which stays held from the first toggle until it is released.
 */
#include "services/ManagerPlugin.h"

#include "platform/bridge/JavaBridge.h"
#include "platform/core/Singleton.h"

namespace ecto {

namespace {
constexpr const char* kCameraClass = "android.hardware.Camera";
}

ManagerPlugin* ManagerPlugin::Instance() { return Singleton<ManagerPlugin>::Get(); }

JavaBridge& ManagerPlugin::Bridge() const { return JavaBridge::Of(GetEngine()); }

void ManagerPlugin::OnCreate() {
    if (!Singleton<ManagerPlugin>::Register(*this)) return;
    Bridge();  // made now, before any frame's async phase, so the plugin's messages find it
}

void ManagerPlugin::OnFirstFrame() {
    // OnCreate returning early does not remove this component, so an unregistered duplicate must
    // stop here or the helpers would be initialised a second time.
    if (Instance() != this) return;
    GetEngine().StartRoutine(*this, InitAfterDelay());
}

Routine ManagerPlugin::InitAfterDelay() {
    co_await WaitSeconds{kInitDelaySeconds};
    InitContent();
}

void ManagerPlugin::InitContent() {
    const std::string& name = Object().Name();
    if (enableCommon) Bridge().CallStatic(HelperClass("CommonHelper"), "InitHelper", {name});
    if (enableCamera) Bridge().CallStatic(HelperClass("CameraHelper"), "InitHelper", {name});
    if (enableProximitySensor) Bridge().CallStatic(HelperClass("ProximitySensorHelper"), "InitHelper", {name});
}

void ManagerPlugin::CreateWebView(const std::string& title, const std::string& url) {
    if (ManagerPlugin* m = Instance())
        m->Bridge().CallStatic(m->HelperClass("CommonHelper"), "CreateWebView", {title, url});
}

void ManagerPlugin::CreateImageForDownload(const std::string& title, const std::string& url) {
    if (ManagerPlugin* m = Instance())
        m->Bridge().CallStatic(m->HelperClass("CommonHelper"), "CreateImageForDownload", {title, url});
}

void ManagerPlugin::Vibrate() {
    if (ManagerPlugin* m = Instance()) m->Bridge().CallStatic(m->HelperClass("CameraHelper"), "Vibrate");
}

void ManagerPlugin::FlashLightOn(bool bl) {
    ManagerPlugin* m = Instance();
    if (!m) return;
    if (bl)
        m->ToggleAndroidFlashlight();
    else
        m->ReleaseAndroidJavaObjects();
}

// With no camera held, opens one and lights the torch. With one held, reads the flash mode back
// and flips it, so two calls in a row light the torch and then put it out, with the camera still
// held.
void ManagerPlugin::ToggleAndroidFlashlight() {
    JavaBridge& jb = Bridge();
    if (_camera.Valid()) {
        _cameraParameters = jb.Call(_camera, "getParameters").Object();
        const std::string mode = jb.Call(_cameraParameters, "getFlashMode").Text();
        jb.Call(_cameraParameters, "setFlashMode", {mode == "torch" ? "off" : "torch"});
        // The new mode takes effect only once the parameters are handed back to the camera.
        jb.Call(_camera, "setParameters", {_cameraParameters});
        return;
    }
    _camera = jb.CallStatic(kCameraClass, "open", {"0"}).Object();
    if (!_camera.Valid()) return;  // no camera: the request is dropped
    _cameraParameters = jb.Call(_camera, "getParameters").Object();
    jb.Call(_cameraParameters, "setFlashMode", {"torch"});
    jb.Call(_camera, "setParameters", {_cameraParameters});
}

void ManagerPlugin::ReleaseAndroidJavaObjects() {
    if (!_camera.Valid()) return;
    Bridge().Call(_camera, "release");
    // Clearing the handle lets the next toggle open the camera again and makes a repeated release
    // return early.
    _camera = {};
}

void ManagerPlugin::CallBackTrace(const std::string&) {}

// Only the exact text "true" counts as near; "True" or an empty text is reported as false.
void ManagerPlugin::CallBackProximity(const std::string& value) { callBackProximitySensor.Invoke(value == "true"); }

// Returns true only for a method name handled here.
bool ManagerPlugin::ReceiveBridgeMessage(std::string_view method, const std::string& value) {
    if (method == "CallBackTrace") {
        CallBackTrace(value);
        return true;
    }
    if (method == "CallBackProximity") {
        CallBackProximity(value);
        return true;
    }
    return false;
}

}  // namespace ecto
