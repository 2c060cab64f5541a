#include "platform/bridge/JavaBridge.h"

#include <utility>

#include "platform/bridge/AndroidCameraStandIn.h"
#include "platform/bridge/BridgeMessageTarget.h"
#include "platform/bridge/CameraHelperStandIn.h"
#include "platform/bridge/CommonHelperStandIn.h"
#include "platform/bridge/ProximitySensorHelperStandIn.h"
#include "platform/core/Engine.h"

namespace ecto {

namespace {
// One entry per live engine. The engine owns its bridge through the async phase the bridge
// joins, so the bridge goes with the engine and an entry left behind reads as expired.
struct BridgeEntry {
    const Engine* engine;
    std::weak_ptr<JavaBridge> bridge;
};
std::vector<BridgeEntry>& Entries() {
    static std::vector<BridgeEntry> entries;
    return entries;
}
}  // namespace

// Returns the live bridge of this engine or builds one. The reference holds as long as the engine
// keeps the phase added below, since the list itself has only weak pointers.
JavaBridge& JavaBridge::Of(Engine& engine) {
    auto& entries = Entries();
    for (auto& e : entries)
        if (e.engine == &engine)
            if (auto b = e.bridge.lock()) return *b;
    // A new engine can get the address of one that is gone. Its old entry fails the lock above, so
    // the search goes on to here, where expired entries are swept out before the new one is added.
    std::erase_if(entries, [](const BridgeEntry& e) { return e.bridge.expired(); });
    auto bridge = std::make_shared<JavaBridge>(engine);
    bridge->InstallDesktopStandIns();
    entries.push_back({&engine, bridge});
    std::weak_ptr<JavaBridge> weak = bridge;
    // The check takes a weak pointer so that it does not extend the bridge's life. The phase below
    // takes the shared one, and that copy keeps the bridge alive once the local pointer goes.
    engine.AddPendingCheck([weak] {
        auto b = weak.lock();
        return b && b->HasQueuedMessages();
    });
    engine.AddAsyncPhase([bridge] { bridge->DeliverMessages(); });
    return *bridge;
}

JavaBridge::JavaBridge(Engine& engine) : _engine(engine) {}
JavaBridge::~JavaBridge() = default;

Log& JavaBridge::GetLog() const { return _engine.GetLog(); }

void JavaBridge::InstallDesktopStandIns() {
    AddStandIn<CommonHelperStandIn>();
    AddStandIn<CameraHelperStandIn>();
    AddStandIn<ProximitySensorHelperStandIn>();
    AddStandIn<AndroidCameraStandIn>();
}

// ---- classes and objects ---------------------------------------------------------------------

void JavaBridge::DefineStatic(std::string className, std::string method, StaticMethod fn) {
    _methods.push_back({std::move(className), std::move(method), std::move(fn), {}});
}

void JavaBridge::DefineMethod(std::string className, std::string method, InstanceMethod fn) {
    _methods.push_back({std::move(className), std::move(method), {}, std::move(fn)});
}

// The first match wins, so defining the same method again does not replace it. The pointer leads
// into _methods and holds only until the next Define call, which may move the entries.
const JavaBridge::Method* JavaBridge::FindMethod(std::string_view className, std::string_view name,
                                                 bool isStatic) const {
    for (const Method& m : _methods)
        if (m.className == className && m.name == name && static_cast<bool>(m.staticFn) == isStatic) return &m;
    return nullptr;
}

// A class exists here only through its methods: one of either kind makes it known.
bool JavaBridge::ClassKnown(std::string_view className) const {
    for (const Method& m : _methods)
        if (m.className == className) return true;
    return false;
}

// Takes a freed slot before growing the list. Slot 0 is there from the start and is never freed,
// so a new handle has an index of at least 1. The class name must not be empty, because ClassOf's
// empty answer means the object is gone.
JavaObject JavaBridge::NewObject(std::string className) {
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_objects.size());
        _objects.emplace_back();
    }
    ObjectSlot& slot = _objects[index];
    slot.live = true;
    slot.className = std::move(className);
    return {index, slot.generation};
}

// A stale or null handle is ignored, so deleting twice cannot put a slot on the free list twice.
void JavaBridge::DeleteObject(JavaObject object) {
    if (ClassOf(object).empty()) return;
    ObjectSlot& slot = _objects[object.index];
    slot.live = false;
    slot.className.clear();
    // Outdates the handles still held. Handle {1, 0} is refused from here on, and the next object
    // in slot 1 gets {1, 1}.
    ++slot.generation;
    _freeSlots.push_back(object.index);
}

// The view points into the slot: DeleteObject clears that text and a growing _objects may move it,
// so copy it before doing either.
std::string_view JavaBridge::ClassOf(JavaObject object) const {
    if (!object.Valid() || object.index >= _objects.size()) return {};
    const ObjectSlot& slot = _objects[object.index];
    if (!slot.live || slot.generation != object.generation) return {};
    return slot.className;
}

// ---- calls -----------------------------------------------------------------------------------

std::string JavaBridge::Describe(const JavaValue& v) const {
    if (!v.IsObject()) return v.Text();
    std::string_view cls = ClassOf(v.Object());
    return "<" + std::string(cls.empty() ? "stale object" : cls) + " #" + std::to_string(v.Object().index) + ">";
}

void JavaBridge::Record(std::string_view className, std::string_view method, std::span<const JavaValue> args,
                        JavaObject self) {
    EventRecorder& rec = _engine.Recorder();
    // Leaves before any text is built when nobody records.
    if (!rec.Enabled()) return;
    std::string list = "[";
    for (size_t i = 0; i < args.size(); ++i) list += (i ? "," : "") + JsonLine::Quote(Describe(args[i]));
    list += "]";
    JsonLine line;
    line.Str("type", "bridge").Str("class", className).Str("method", method).Raw("args", list);
    if (self.Valid()) line.Num("object", self.index);
    rec.Record(line.Done());
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args) {
    // Recorded before the lookup, so dropped calls show up too, and ahead of whatever the method
    // itself records.
    Record(className, method, args, {});
    if (const Method* m = FindMethod(className, method, true)) return m->staticFn(args);
    if (!ClassKnown(className))
        GetLog().Warn("Java bridge: no class " + std::string(className) + " (call to " + std::string(method) +
                      " dropped)");
    else
        GetLog().Warn("Java bridge: " + std::string(className) + " has no static method " + std::string(method));
    return {};
}

JavaValue JavaBridge::Call(JavaObject object, std::string_view method, std::vector<JavaValue> args) {
    const std::string className(ClassOf(object));
    // A stale handle is recorded with an empty class but still with its index; a null one has no
    // "object" field.
    Record(className.empty() ? "" : className, method, args, object);
    if (className.empty()) {
        GetLog().Warn("Java bridge: call to " + std::string(method) + " on " +
                      (object.Valid() ? "an object that is gone" : "a null object") + " dropped");
        return {};
    }
    if (const Method* m = FindMethod(className, method, false)) return m->instanceFn(object, args);
    GetLog().Warn("Java bridge: " + className + " has no method " + std::string(method));
    return {};
}

// ---- messages --------------------------------------------------------------------------------

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string value) {
    EventRecorder& rec = _engine.Recorder();
    if (rec.Enabled())
        rec.Record(JsonLine()
                       .Str("type", "bridge")
                       .Str("to", objectName)
                       .Str("message", method)
                       .Raw("args", "[" + JsonLine::Quote(value) + "]")
                       .Done());
    _messages.push_back({std::move(objectName), std::move(method), std::move(value)});
}

void JavaBridge::DeliverMessages() {
    if (_messages.empty()) return;
    // A handler may send again: those wait for the next frame, as they would on the phone.
    std::vector<Message> due = std::exchange(_messages, {});
    for (const Message& msg : due) {
        SceneObject* target = _engine.Find(msg.objectName);
        // An object already queued for destruction counts as missing, though Find still returns
        // it.
        if (!target || target->DestroyQueued()) {
            GetLog().Warn("Java bridge: message " + msg.method + " dropped: no object named " + msg.objectName);
            continue;
        }
        bool taken = false;
        // Collected first: a handler may add components to its object.
        std::vector<Ref<Component>> receivers;
        for (auto& c : target->Components())
            if (dynamic_cast<BridgeMessageTarget*>(c.get())) receivers.emplace_back(c.get());
        for (auto& ref : receivers) {
            // Looked at again when its turn comes, because an earlier handler may have destroyed
            // or disabled this component.
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            // The call stands left of the || on purpose: the other way round, the first component
            // to take the message would keep the later ones from getting it.
            taken = dynamic_cast<BridgeMessageTarget*>(c)->ReceiveBridgeMessage(msg.method, msg.value) || taken;
        }
        if (!taken) GetLog().Warn("Java bridge: message " + msg.method + " to " + msg.objectName + " has no receiver");
    }
}

}  // namespace ecto
