#pragma once
// The bridge to the maker's native helper plugin (web views, image downloads, vibration,
// proximity sensor) and the camera flashlight through Android's camera class. Calls go out
// by class and method name through the platform's Java bridge; the plugin's reports come back
// as named messages to this manager's object, whose name InitContent hands to each helper.
#include <string>
#include <string_view>

#include "platform/bridge/BridgeMessageTarget.h"
#include "platform/bridge/JavaValue.h"
#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ecto {

class JavaBridge;

class ManagerPlugin : public Component, public BridgeMessageTarget {
public:
    static constexpr float kInitDelaySeconds = 2.0f;

    std::string prefix = "korvane.app.helperplugin";
    bool enableCommon = false;
    bool enableCamera = false;
    bool enableProximitySensor = false;
    // Proximity reports: true for a near object. Nobody in the app subscribes.
    Action<bool> callBackProximitySensor;

    static ManagerPlugin* Instance();

    // Initialises the enabled helpers; runs once, two seconds after the first frame.
    void InitContent();

    // These use the registered instance and do nothing without one.
    static void CreateWebView(const std::string& title, const std::string& url);
    static void CreateImageForDownload(const std::string& title, const std::string& url);
    static void Vibrate();
    // true: torch on the first time, toggled on later calls while the camera is held;
    // false: torch off and the camera freed.
    static void FlashLightOn(bool bl);

    void ToggleAndroidFlashlight();
    void ReleaseAndroidJavaObjects();

    // Message handlers.
    void CallBackTrace(const std::string& value);
    void CallBackProximity(const std::string& value);
    bool ReceiveBridgeMessage(std::string_view method, const std::string& value) override;

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    JavaBridge& Bridge() const;
    std::string HelperClass(std::string_view helper) const { return prefix + "." + std::string(helper); }
    Routine InitAfterDelay();

    JavaObject _camera;
    JavaObject _cameraParameters;
};

}  // namespace ecto
