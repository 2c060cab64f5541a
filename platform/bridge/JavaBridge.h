#pragma once
// The bridge to the phone's Java classes, one per engine:
//
//   JavaBridge& jb = JavaBridge::Of(engine);
//   jb.CallStatic("korvane.app.helperplugin.CommonHelper", "InitHelper", {"ManagerPlugin"});
//   JavaObject cam = jb.CallStatic("android.hardware.Camera", "open", {"0"}).Object();
//   jb.Call(cam, "release");
//
// Calls return at once. The Java side answers with named messages to a scene object
// (SendMessage), which are queued and handed over in the engine's async phase of the next
// frame to the components of that object that are BridgeMessageTargets. Every call and every
// message is recorded as {"type":"bridge",...}; an unknown class, method or object, or a
// message nobody takes, is one log line and otherwise nothing.
//
// Implemented:
//   - static calls and calls on object handles with string or handle arguments, one result
//   - objects with generation-counted handles: a stale handle is refused, never misdirected
//   - messages by object name, found across the loaded scenes when they are delivered
//   - on the desktop, stand-ins of the helper plugin's classes and of android.hardware.Camera
//     (see InstallDesktopStandIns), and a BridgeHost for what they need of the screen
// Missing:
//   - no real Java (JNI): that is an Android backend's work behind this same class
//   - no numbers, arrays or callbacks (proxies) as arguments: the app passes none
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bridge/JavaValue.h"
#include "platform/os/UrlOpener.h"

namespace ecto {

class BridgeHost;
class Engine;
class Log;

// A desktop stand-in of one Java class; the bridge owns it.
class JavaStandIn {
public:
    virtual ~JavaStandIn() = default;
};

class JavaBridge {
public:
    using StaticMethod = std::function<JavaValue(std::span<const JavaValue> args)>;
    using InstanceMethod = std::function<JavaValue(JavaObject self, std::span<const JavaValue> args)>;

    // The engine's bridge, made with the desktop stand-ins on first use and gone with the
    // engine. Make it before the frame's async phase (a component's creation step does): the
    // bridge joins that phase when it is made.
    static JavaBridge& Of(Engine& engine);

    explicit JavaBridge(Engine& engine);
    ~JavaBridge();
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    JavaValue CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args = {});
    JavaValue Call(JavaObject object, std::string_view method, std::vector<JavaValue> args = {});
    // A message from the Java side to the scene object of that name, delivered next frame.
    void SendMessage(std::string objectName, std::string method, std::string value);
    // Hands over the queued messages (the engine's async phase calls it).
    void DeliverMessages();
    bool HasQueuedMessages() const { return !_messages.empty(); }

    // The Java side: classes, their methods and their objects.
    void DefineStatic(std::string className, std::string method, StaticMethod fn);
    void DefineMethod(std::string className, std::string method, InstanceMethod fn);
    JavaObject NewObject(std::string className);
    void DeleteObject(JavaObject object);
    // The object's class, or "" when the handle is empty or stale.
    std::string_view ClassOf(JavaObject object) const;
    template <class T, class... Args>
    T& AddStandIn(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        _standIns.push_back(std::move(s));
        ref.Define(*this);
        return ref;
    }
    template <class T>
    T* StandIn() const {
        for (auto& s : _standIns)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void InstallDesktopStandIns();

    // The backend that shows the app (null: record and log only). Not owned.
    void SetHost(BridgeHost* host) { _host = host; }
    BridgeHost* Host() const { return _host; }
    // Opens web pages for the stand-ins; tests point it at a harmless program.
    UrlOpener& Opener() { return _opener; }
    Engine& GetEngine() const { return _engine; }
    Log& GetLog() const;

private:
    struct Method {
        std::string className, name;
        StaticMethod staticFn;
        InstanceMethod instanceFn;
    };
    struct ObjectSlot {
        uint32_t generation = 0;
        bool live = false;
        std::string className;
    };
    struct Message {
        std::string objectName, method, value;
    };
    const Method* FindMethod(std::string_view className, std::string_view name, bool isStatic) const;
    bool ClassKnown(std::string_view className) const;
    void Record(std::string_view className, std::string_view method, std::span<const JavaValue> args, JavaObject self);
    std::string Describe(const JavaValue& v) const;

    Engine& _engine;
    BridgeHost* _host = nullptr;
    UrlOpener _opener;
    std::vector<Method> _methods;
    std::vector<ObjectSlot> _objects{1};  // slot 0 stands for "no object"
    std::vector<uint32_t> _freeSlots;
    std::vector<Message> _messages;
    std::vector<std::unique_ptr<JavaStandIn>> _standIns;
};

}  // namespace ecto
