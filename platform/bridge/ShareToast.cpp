/*
 * Builds the scene objects of a notice, then ages it out frame by frame. Show makes the canvas
 * root, the panel and its label, and gives the component on the root a pointer to the root's
 * OpacityGroup. OnFrame then fades through that group's alpha and ends by destroying the root.
 */
#include "platform/bridge/ShareToast.h"

#include <algorithm>

#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/Text.h"

namespace ecto {

SceneObject& ShareToast::Show(Engine& engine, const std::string& text) {
    // Must come before the new root is created, since both carry the same name.
    if (SceneObject* old = engine.Find(kObjectName)) engine.Destroy(*old);
    SceneObject& root = engine.CreateObject(kObjectName);
    root.KeepAcrossScenes();
    root.transform.MakeRect({});
    root.transform.SetRootSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    root.Add<Canvas>().sortOrder = kSortOrder;
    OpacityGroup& group = root.Add<OpacityGroup>();
    group.blocksTouches = false;  // a notice, not a pop-up: the app stays usable under it
    group.interactable = false;
    ShareToast& toast = root.Add<ShareToast>();
    toast._group = &group;

    SceneObject& panel = engine.CreateObject("Panel_Message", &root);
    panel.transform.MakeRect(
        {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .anchoredPosition = {0, 520}, .sizeDelta = {980, 230}});
    Image& back = panel.Add<Image>();
    back.color = {0.05f, 0.06f, 0.08f, 0.85f};
    back.catchesTouches = false;
    SceneObject& label = engine.CreateObject("Text_Message", &panel);
    label.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-60, -40}});
    Text& t = label.Add<Text>(text, 34);
    t.color = {0.93f, 0.97f, 0.95f, 1};
    return root;
}

void ShareToast::OnFrame() {
    _age += GetEngine().GetClock().DeltaTime();
    // Up to 3 s the expression is 1 or more and the clamp holds it at 1; at 3.25 s it gives 1 -
    // 0.25 / 0.5 = 0.5.
    if (_group) _group->alpha = std::clamp(1.0f - (_age - kShowSeconds) / kFadeSeconds, 0.0f, 1.0f);
    if (_age >= kShowSeconds + kFadeSeconds) GetEngine().Destroy(Object());
}

}  // namespace ecto
