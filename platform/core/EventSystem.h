#pragma once
// Turns raw pointer and key input into UI events. A press goes to the topmost object that
// catches touches, and from there to the first handler up its parent chain. A click is a
// release on the same handler that got the press, with no drag in between. Moving past the
// drag threshold starts a drag with the first drag handler up the chain; leaving the pressed
// object sends it an exit. Arrow keys move the selected control. The keyboard's focus ring
// (Tab, Shift+Tab) walks the push buttons a touch could reach now, and a key press presses one
// as a tap at its centre would.
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/Ref.h"

namespace ecto {

class Engine;
class Screen;

struct PointerInput {
    enum class Type { Down, Move, Up } type;
    int pointerId = 0;
    Vec2 screen{};  // window pixels
};

class EventSystem {
public:
    static constexpr float kDragThreshold = 12;  // reference units

    explicit EventSystem(Engine& engine);

    void Queue(PointerInput in) { _queue.push_back(in); }
    void QueueMove(MoveDirection d) { _moves.push_back(d); }
    // The frame's input phase: delivers everything queued.
    void Dispatch();

    // The control that receives arrow-key moves (the last one pressed that takes moves).
    SceneObject* Selected() const { return _selected.Get(); }
    void Select(SceneObject* o) { _selected = o; }

    // A push button that a touch could reach now (nothing covers its centre), with where it is
    // drawn, in reference units.
    struct KeyTarget {
        SceneObject* button = nullptr;
        Vec2 min{}, max{};
        Vec2 Centre() const { return (min + max) * 0.5f; }
    };
    // Every one of them, in reading order: rows from the top, left to right in a row.
    std::vector<KeyTarget> KeyTargets();
    // Moves the focus to the next reachable button (or the previous one), wrapping around; from
    // no focus, or one that cannot be reached any more, to the first (or the last). False when
    // no button can be reached.
    bool FocusNext(bool backwards);
    SceneObject* Focused() const { return _focused.Get(); }
    void ClearFocus() { _focused = nullptr; }
    // Taps the centre of `button` through the ordinary touch path (on the next input phase) when
    // a touch could reach it; false, and nothing queued, when something covers it or it is hidden.
    bool PressByKey(SceneObject& button);
    // PressByKey on the focused button; false when there is none or it cannot be reached.
    bool PressFocused();
    static constexpr int kKeyPointer = 90;  // the pointer id of key presses

    // Hit test and handler lookup, shared with the automation driver.
    SceneObject* TopmostAt(Vec2 world);
    Screen& GetScreen();
    void SetSpriteSizer(DrawList::SpriteSizer s) { _sizer = std::move(s); }
    const DrawList::SpriteSizer& Sizer() const { return _sizer; }

private:
    struct Pointer {
        int id = 0;
        bool down = false, dragging = false;
        Vec2 pressWorld{}, lastWorld{};
        Ref<SceneObject> press, drag, hover;
    };
    Pointer& PointerFor(int id);
    void Handle(const PointerInput& in);
    void TrackPrimary(const PointerInput& in, bool wasDown);
    PointerEvent Event(const Pointer& p, Vec2 screen, Vec2 world) const;

    Engine& _engine;
    DrawList _hits;
    DrawList::SpriteSizer _sizer;
    std::vector<PointerInput> _queue, _work;
    std::vector<MoveDirection> _moves;
    std::vector<Pointer> _pointers;
    Ref<SceneObject> _selected;
    Ref<SceneObject> _focused;
};

// The first handler on `o` or its parents that accepts `pred`, with the object that carries it.
PointerHandler* FindHandler(SceneObject* o, bool (*pred)(const PointerHandler&), SceneObject** carrier = nullptr);

}  // namespace ecto
