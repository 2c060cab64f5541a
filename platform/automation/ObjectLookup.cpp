/*
 * Resolves script words to live scene objects by walking the engine's objects on each call, so
 * nothing is cached between lookups. The three searches collect candidates and succeed only when
 * exactly one is left; otherwise they return null and write the reason to the error string, which
 * a success leaves untouched. Touch points are worked out in an object's own space, then carried
 * through its world matrix and the inverse of the camera that sees it. The pointers handed back
 * are borrowed from the scene, so they hold only while the object lives.
 */
#include "platform/automation/ObjectLookup.h"

#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/HandlerControl.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"

namespace ecto {

namespace {
constexpr size_t kListedPaths = 8;

// Matches whole path segments: "GO_Content" fits "PopUp_Suggest/GO_Content" but not
// "PopUp_Suggest/MyGO_Content". The equal-size test must come before the index, which would
// otherwise wrap below zero when the tail is the whole path.
bool PathEndsWith(const std::string& path, std::string_view tail) {
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0) return false;
    return path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/';
}
}  // namespace

// Joins at most kListedPaths paths and counts the rest: 11 objects give eight paths and "... (3
// more)".
std::string ObjectLookup::ListPaths(const std::vector<const SceneObject*>& objects) {
    std::string out;
    for (size_t i = 0; i < objects.size() && i < kListedPaths; ++i) {
        if (i) out += ", ";
        out += objects[i]->Path();
    }
    if (objects.size() > kListedPaths) out += ", ... (" + std::to_string(objects.size() - kListedPaths) + " more)";
    return out;
}

SceneObject* ObjectLookup::FindOne(std::string_view name, std::string& error) const {
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        error = "an object name must not be empty or start or end with '/'";
        return nullptr;
    }
    std::vector<const SceneObject*> matches;
    SceneObject* first = nullptr;
    _engine.ForEachObject([&](SceneObject& o) {
        // Objects queued for destruction are still visited, so they are skipped here; otherwise a
        // dying copy would make its replacement's name ambiguous.
        if (o.DestroyQueued() || !PathEndsWith(o.Path(), name)) return;
        if (!first) first = &o;
        matches.push_back(&o);
    });
    if (matches.size() == 1) return first;
    if (matches.empty())
        error = "no object named " + std::string(name);
    else
        error = std::to_string(matches.size()) + " objects match " + std::string(name) + ": " + ListPaths(matches);
    return nullptr;
}

Button* ObjectLookup::FindButton(std::string_view handler, std::string& error) const {
    std::vector<const SceneObject*> usable, unusable;
    Button* found = nullptr;
    _engine.ForEachObject([&](SceneObject& o) {
        if (o.DestroyQueued()) return;
        for (auto& c : o.Components()) {
            auto* b = dynamic_cast<Button*>(c.get());
            if (!b || !b->onClick.HasHandler(handler)) continue;
            if (b->IsInteractable()) {
                // Overwritten by each further match, which is harmless because it is returned only
                // when the list holds exactly one entry. Two matching buttons on one object add
                // two entries and so count as ambiguous.
                found = b;
                usable.push_back(&o);
            } else {
                unusable.push_back(&o);
            }
        }
    });
    if (usable.size() == 1) return found;
    if (usable.empty()) {
        error = "no active, interactable button is bound to " + std::string(handler);
        // The usual cause in a test is a button that is there but hidden or disabled: say so.
        if (!unusable.empty()) error += " (inactive or not interactable: " + ListPaths(unusable) + ")";
    } else {
        error = std::to_string(usable.size()) + " active, interactable buttons are bound to " + std::string(handler) +
                ": " + ListPaths(usable);
    }
    return nullptr;
}

ObjectLookup::Control ObjectLookup::FindControl(std::string_view pathAndHandler, std::string& error) const {
    // Splits at the last slash, so the path may have several segments: "A/B/Button_Click" gives
    // path "A/B" and handler "Button_Click". Without a slash the path stays empty and objects are
    // not filtered by it.
    const size_t slash = pathAndHandler.rfind('/');
    const std::string_view handler =
        slash == std::string_view::npos ? pathAndHandler : pathAndHandler.substr(slash + 1);
    const std::string_view path =
        slash == std::string_view::npos ? std::string_view() : pathAndHandler.substr(0, slash);
    // Refuses "A/" (no handler), "/Button_Click" (empty path) and "/A/Button_Click" (leading
    // slash).
    if (handler.empty() || (slash != std::string_view::npos && (path.empty() || path.front() == '/'))) {
        error = "a handler is a name, optionally after the path of its object: Button_Other/Button_Click";
        return {};
    }
    std::vector<const SceneObject*> usable, unusable;
    Control found;
    _engine.ForEachObject([&](SceneObject& o) {
        // The empty path needs its own test, since PathEndsWith would reject ordinary paths for an
        // empty tail.
        if (o.DestroyQueued() || (!path.empty() && !PathEndsWith(o.Path(), path))) return;
        for (auto& c : o.Components()) {
            auto* control = dynamic_cast<HandlerControl*>(c.get());
            if (!control || !control->HasHandler(handler)) continue;
            if (control->TakesTouches()) {
                // An object's components are visited together, so comparing with the last entry is
                // enough to list it once. Several matching controls on one object are therefore
                // not ambiguous, and the last of them is returned.
                if (usable.empty() || usable.back() != &o) usable.push_back(&o);
                found = {control, &o};
            } else {
                unusable.push_back(&o);
            }
        }
    });
    if (usable.size() == 1) return found;
    const std::string what = path.empty() ? std::string(handler) : std::string(pathAndHandler);
    if (usable.empty()) {
        error = "no active, interactable button is bound to " + what;
        // The usual cause in a test is a control that is there but hidden or disabled: say so.
        if (!unusable.empty()) error += " (inactive or not interactable: " + ListPaths(unusable) + ")";
    } else {
        error = std::to_string(usable.size()) + " active, interactable buttons are bound to " + what + ": " +
                ListPaths(usable) + "; put the object's path in front to pick one (" + usable.front()->Path() + "/" +
                std::string(handler) + ")";
    }
    return {};
}

// The nearest enabled canvas up the parent chain decides the view; disabled ones are passed over.
// A canvas without a render camera gives the identity and does not fall back to a world camera,
// because onCanvas is already set.
Affine ObjectLookup::ViewOf(const SceneObject& object) const {
    const Camera* camera = nullptr;
    bool onCanvas = false;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* cv = o->Get<Canvas>(); cv && cv->IsEnabled()) {
            onCanvas = true;
            camera = cv->renderCamera.Get();
            break;
        }
    }
    if (!onCanvas) {
        // World objects are seen through the first active camera, as the draw list does.
        _engine.ForEachObject([&](SceneObject& o) {
            // The walk is not stopped early, so once a camera is found the remaining objects
            // return at once and the first one stands.
            if (camera || !o.ActiveInHierarchy()) return;
            if (auto* cam = o.Get<Camera>(); cam && cam->IsEnabled()) camera = cam;
        });
    }
    return camera ? camera->Object().transform.WorldMatrix().Inverse() : Affine{};
}

std::optional<Vec2> ObjectLookup::TouchPoint(const SceneObject& object, std::optional<Vec2> at) const {
    const Transform& t = object.transform;
    Vec2 local;
    // A given point is used only if the object has a rectangle or sprite; without either the
    // result is empty even when a point was passed.
    if (at && (t.IsRect() || object.Get<SpriteRenderer>())) {
        local = *at;
    } else if (t.IsRect()) {
        // Starts from the rectangle's minimum corner because the local origin need not be its
        // centre: minimum (0, -20) and size (100, 40) give (50, 0).
        local = t.RectMin() + t.RectSize() * 0.5f;
    } else if (auto* sr = object.Get<SpriteRenderer>()) {
        // Without an explicit size the picture's size is known only to the drawing backend;
        // its pivot is then the best point there is.
        local = (Vec2{0.5f, 0.5f} - sr->pivot) * sr->size;
    } else {
        return std::nullopt;
    }
    // The world matrix applies first, then the view, so the order of the product matters.
    return (ViewOf(object) * t.WorldMatrix()).Apply(local);
}

ObjectState ObjectLookup::StateOf(const SceneObject& o) {
    ObjectState s;
    s.name = o.Name();
    s.path = o.Path();
    s.active = o.ActiveInHierarchy();
    s.activeSelf = o.ActiveSelf();
    s.position = o.transform.Position();
    if (o.transform.IsRect()) s.anchored = o.transform.AnchoredPosition();
    s.rotation = o.transform.Rotation();
    s.scale = o.transform.LocalScale();
    // The first component found in this order supplies the opacity, so a group's alpha is reported
    // only for an object with no sprite, image or text. With none of the four it stays unset.
    if (auto* sr = o.Get<SpriteRenderer>())
        s.opacity = sr->Alpha();
    else if (auto* img = o.Get<Image>())
        s.opacity = img->Alpha();
    else if (auto* txt = o.Get<Text>())
        s.opacity = txt->Alpha();
    else if (auto* group = o.Get<OpacityGroup>())
        s.opacity = group->alpha;
    if (auto* txt = o.Get<Text>()) s.text = txt->text;
    for (auto& c : o.Components()) {
        auto* control = dynamic_cast<HandlerControl*>(c.get());
        if (!control) continue;
        // Tests whether a value is set, not whether it is true: the first control decides, and
        // later ones add only their handler names. An object without controls leaves it unset.
        if (!s.interactable) s.interactable = control->TakesTouches();
        for (std::string& name : control->HandlerNames()) s.handlers.push_back(std::move(name));
    }
    return s;
}

}  // namespace ecto
