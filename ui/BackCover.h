#pragma once
// A full-screen colour cover that fades itself in and out frame by frame. At most one exists;
// it is made under a parent the caller names, drawn behind that parent's other children, and
// destroys itself once faded out.
#include "platform/core/Component.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ecto {

class SceneObject;

class BackCover : public Component {
public:
    Ref<Image> image;
    bool inAction = false;

    // The cover, made if none exists (an existing one keeps its colour and speed).
    static BackCover& Create(Color color, SceneObject& parent, float speed);
    static BackCover* Instance() { return _instance.Get(); }
    // Starts the fade-out of the existing cover unless it is fading.
    static void Destroy();

    // Restarts the fade-in towards `color` at `speed` progress per second.
    void SetData(Color color, float speed);
    // Starts this cover's fade-out from wherever it is.
    void StartDestruction();

    void OnFrame() override;

    float LineValue() const { return _lineValue; }
    int Direction() const { return _direction; }

private:
    void Finish();

    Color _colorStart{}, _colorFinish{};
    float _lineValue = -1;  // fade progress 0..1; -1 until it gets data, which keeps it still
    float _fadeSpeed = 0;
    int _direction = 1;

    static inline Ref<BackCover> _instance;
};

}  // namespace ecto
