#include "ui/BackCover.h"

#include <cassert>

#include "platform/core/Engine.h"

namespace ecto {

BackCover& BackCover::Create(Color color, SceneObject& parent, float speed) {
    if (BackCover* existing = Instance()) return *existing;
    Engine& engine = parent.GetEngine();
    SceneObject& o = engine.CreateObject("BackCover", &parent);
    o.transform.MakeRect({});
    Image& img = o.Add<Image>();
    img.catchesTouches = true;  // a cover stops touches reaching what it covers
    BackCover& cover = o.Add<BackCover>();
    _instance = &cover;
    cover.image = &img;
    cover.SetData(color, speed);
    o.SetAsFirstSibling();
    o.transform.SetAnchors({0, 0}, {1, 1});
    o.transform.SetPivot({0.5f, 0.5f});
    o.transform.SetSizeDelta({0, 0});
    o.transform.SetAnchoredPosition({0, 0});
    return cover;
}

void BackCover::SetData(Color color, float speed) {
    assert(speed > 0 && "a cover's fade speed is progress per second and must be positive");
    _colorFinish = color;
    _fadeSpeed = speed;
    inAction = true;
    _direction = 1;
    _lineValue = GetEngine().GetClock().DeltaTime() * _fadeSpeed * static_cast<float>(_direction);
    _colorStart = color;
    _colorStart.a = _lineValue;
    image = Object().Get<Image>();
    if (Image* img = image.Get()) img->color = _colorStart;
    Object().SetAsLastSibling();
    // A step that already reaches the end finishes the fade at once: otherwise the cover would
    // never update again and could never be taken away.
    if (_lineValue >= 1) Finish();
}

void BackCover::Destroy() {
    BackCover* cover = Instance();
    if (cover && !cover->inAction) cover->StartDestruction();
}

void BackCover::StartDestruction() {
    _direction = -1;
    inAction = true;
    _lineValue -= GetEngine().GetClock().DeltaTime() * _fadeSpeed;
}

void BackCover::Finish() {
    _lineValue = 1;
    inAction = false;
    if (Image* img = image.Get()) img->color = _colorFinish;
}

void BackCover::OnFrame() {
    // Runs while a fade is under way. A start step of zero (a frame without time) simply waits
    // for the next frame instead of freezing the cover.
    if (!inAction) return;
    _lineValue += GetEngine().GetClock().DeltaTime() * _fadeSpeed * static_cast<float>(_direction);
    if (_lineValue >= 1) {
        Finish();
    } else if (_lineValue <= 0 && _direction < 0) {
        _lineValue = 0;
        inAction = false;
        GetEngine().Destroy(Object());
        if (_instance == this) _instance.Reset();
    } else if (Image* img = image.Get()) {
        img->color = Lerp(_colorStart, _colorFinish, _lineValue < 0 ? 0 : _lineValue);
    }
}

}  // namespace ecto
