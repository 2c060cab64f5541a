#pragma once
// The scene author's kit: short functions that make the objects a scene is built from, so a
// builder reads like the scene (objects in drawing order, each with its art and placement).
//
//   SceneObject& canvas = kit::MakeCanvas(b, "Canvas_Buttons", 10);
//   Button& power = kit::MakeButton(b, canvas, "Button_OnOff", "emf/power_passive", {0, -560}, {220, 220});
//   power.Bind("Trigget_Click_ButtonOnOff", [&meter] { meter.Trigget_Click_ButtonOnOff(); });
//
// Positions are reference units (the portrait layout is 1080 x 1920, origin at the centre,
// y up). Sizes of zero take the picture's own size where the kit can know it (sprites).
#include <string>

#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"

namespace ecto::kit {

// An empty object (a group), optionally under a parent, at a local position.
SceneObject& MakeGroup(SceneBuild& b, SceneObject* parent, std::string name, Vec2 at = {});

SceneObject& MakeCamera(SceneBuild& b, std::string name, Color background = {0.02f, 0.03f, 0.04f, 1});

// A full-screen canvas drawn in sortOrder (higher on top).
SceneObject& MakeCanvas(SceneBuild& b, std::string name, int sortOrder, Camera* camera = nullptr);

// A UI rectangle centred on `at` (relative to the parent's centre) with `size`.
SceneObject& MakeRect(SceneBuild& b, SceneObject& parent, std::string name, Vec2 at, Vec2 size);
// A UI rectangle anchored to a point of the parent (0,0 bottom-left .. 1,1 top-right).
SceneObject& MakeAnchored(SceneBuild& b, SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 at,
                          Vec2 size);
// A UI rectangle stretched over the whole parent.
SceneObject& MakeStretched(SceneBuild& b, SceneObject& parent, std::string name);

Image& MakeImage(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at, Vec2 size,
                 Color color = {});
Text& MakeText(SceneBuild& b, SceneObject& parent, std::string name, std::string text, Vec2 at, Vec2 size,
               float fontSize, Color color = {});
// An image that is a button; the button tints its image while pressed.
Button& MakeButton(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at, Vec2 size);
// A round button whose touch area is its face: a clear square of 2 x faceRadius catches the
// touches and the picture (shadow and glow included) is drawn on a child named "Picture", which
// the press tints. With an empty sprite there is no picture: add the looks as children.
Button& MakeFaceButton(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at,
                       Vec2 pictureSize, float faceRadius);
OpacityGroup& MakeGroupFade(SceneBuild& b, SceneObject& parent, std::string name, Vec2 at, Vec2 size, float alpha = 1);

// A world sprite (drawn under the camera, before every canvas).
SpriteRenderer& MakeSprite(SceneBuild& b, SceneObject* parent, std::string name, std::string sprite, Vec2 at,
                           Vec2 pivot = {0.5f, 0.5f}, int sortingOrder = 0, Color color = {});

}  // namespace ecto::kit
