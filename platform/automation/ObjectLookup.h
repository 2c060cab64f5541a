#pragma once
// How the driver finds things in the loaded scenes and reads them: objects by name or by the
// end of their path, buttons by the handler bound to them, the point on screen where an
// object can be touched, and the state a script checks (placement, opacity, text).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ecto {

class Engine;
class SceneObject;
class Button;
class HandlerControl;

// What `get` reports about one object.
struct ObjectState {
    std::string name;
    std::string path;
    bool active = false;  // in the hierarchy
    bool activeSelf = false;
    Vec2 position{};               // world
    std::optional<Vec2> anchored;  // UI rectangles only
    float rotation = 0;            // world, degrees in [0, 360)
    Vec2 scale{1, 1};              // local
    std::optional<float> opacity;
    std::optional<std::string> text;
    std::optional<bool> interactable;   // objects with a control (button, touch area, slider)
    std::vector<std::string> handlers;  // the names bound to its controls' events, in order
};

class ObjectLookup {
public:
    explicit ObjectLookup(Engine& engine) : _engine(engine) {}

    // `name` is an object name or a path of names joined by '/', matched against the end of
    // each object's path ("PopUp_Suggest/GO_Content"). Inactive objects count. Exactly one
    // match, or nullptr and a message naming the problem (unknown, or every candidate).
    SceneObject* FindOne(std::string_view name, std::string& error) const;

    // The one active, interactable button bound to `handler`, or nullptr and a message.
    Button* FindButton(std::string_view handler, std::string& error) const;

    // The one control that takes touches and has a handler named `handler` (a button, a
    // press-scale button, a touch area, a slider), or a null control and a message. A path in
    // front ("Button_Other/Button_Click") picks among several: only a control whose object's
    // path ends with it counts, matched as names are.
    struct Control {
        HandlerControl* control = nullptr;
        SceneObject* object = nullptr;
    };
    Control FindControl(std::string_view pathAndHandler, std::string& error) const;

    // Where to touch `object`: the centre of its UI rectangle or of its sprite, or `local` (its
    // own units) when given, in the view units the event system hit-tests in (reference units,
    // y up). Nothing when it has neither rectangle nor sprite.
    std::optional<Vec2> TouchPoint(const SceneObject& object, std::optional<Vec2> local = std::nullopt) const;

    static ObjectState StateOf(const SceneObject& object);

private:
    // Lists paths for an error message, a bounded number of them.
    static std::string ListPaths(const std::vector<const SceneObject*>& objects);
    // The view that draws `object`: its canvas's render camera, or the main camera for world
    // objects; identity when there is none.
    Affine ViewOf(const SceneObject& object) const;

    Engine& _engine;
};

}  // namespace ecto
