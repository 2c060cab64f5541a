/*
 * Drains the queued pointer input once per frame, hit-tests each event against a freshly built
 * draw list and calls the handlers found by climbing from the hit object. Each pointer id has a
 * record, filled in on the press and read by the moves and release that follow. Keyboard focus
 * uses the same hit list, and a key press on a button is queued as an ordinary press and release.
 * Queued arrow moves go out last, so they reach a control selected by a press in the same batch.
 */
#include "platform/core/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace ecto {

namespace {
bool Wants(const PointerHandler& h) { return h.WantsPointer(); }
bool Drags(const PointerHandler& h) { return h.TakesDrag(); }
bool Moves(const PointerHandler& h) { return h.TakesMove(); }
bool Presses(const PointerHandler& h) { return h.WantsPointer() && h.Presses(); }
float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// Climbs from `o` towards the root, skipping inactive or disabled components, so the nearest match
// wins. A null `o` gives null, so callers can pass a missed hit straight in. `carrier` is written
// only on a match, so callers set it to null first.
PointerHandler* FindHandler(SceneObject* o, bool (*pred)(const PointerHandler&), SceneObject** carrier) {
    for (; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && pred(*h)) {
                if (carrier) *carrier = o;
                return h;
            }
        }
    }
    return nullptr;
}

EventSystem::EventSystem(Engine& engine) : _engine(engine) {
    _queue.reserve(32);
    _work.reserve(32);
    _pointers.reserve(4);
}

Screen& EventSystem::GetScreen() { return _engine.GetScreen(); }

std::vector<EventSystem::KeyTarget> EventSystem::KeyTargets() {
    _hits.Build(_engine, _sizer);
    std::vector<KeyTarget> found;
    for (const DrawItem& item : _hits.Items()) {
        if (!item.catchesTouches || !item.object) continue;
        SceneObject* button = nullptr;
        if (!FindHandler(item.object, Presses, &button)) continue;
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        // All four corners go through the matrix, since under a rotation the extremes of the drawn
        // box can come from any of them. lo and hi start inside out so that the first corner
        // replaces both.
        for (Vec2 corner :
             {item.min, item.min + Vec2{item.size.x, 0}, item.min + Vec2{0, item.size.y}, item.min + item.size}) {
            const Vec2 p = item.matrix.Apply(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // Several items, such as a button's picture and its label, can lead to the same button;
        // their boxes merge into one target. Boxes spanning 0 to 100 and 80 to 140 across give 0
        // to 140, with the centre at 70.
        auto same = std::find_if(found.begin(), found.end(), [&](const KeyTarget& t) { return t.button == button; });
        if (same == found.end()) {
            found.push_back({button, lo, hi});
        } else {
            same->min = {std::min(same->min.x, lo.x), std::min(same->min.y, lo.y)};
            same->max = {std::max(same->max.x, hi.x), std::max(same->max.y, hi.y)};
        }
    }
    // Only what a touch would reach: a pop-up's cover hides the buttons below it.
    std::erase_if(found, [&](const KeyTarget& t) {
        const DrawItem* top = _hits.HitTest(t.Centre());
        SceneObject* taker = nullptr;
        return !top || !FindHandler(top->object, Wants, &taker) || taker != t.button;
    });
    // Reading order; centres within this many units of height read as one row.
    constexpr float kRow = 60;
    std::stable_sort(found.begin(), found.end(), [](const KeyTarget& a, const KeyTarget& b) {
        const float ya = a.Centre().y, yb = b.Centre().y;
        if (std::abs(ya - yb) > kRow) return ya > yb;
        return a.Centre().x < b.Centre().x;
    });
    return found;
}

bool EventSystem::FocusNext(bool backwards) {
    const std::vector<KeyTarget> targets = KeyTargets();
    if (targets.empty()) {
        _focused = nullptr;
        return false;
    }
    const auto at =
        std::find_if(targets.begin(), targets.end(), [&](const KeyTarget& t) { return t.button == _focused.Get(); });
    const auto n = static_cast<std::ptrdiff_t>(targets.size());
    // Stepping back is n - 1 steps forward, which keeps the index from going negative: with 3
    // targets, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives (2 + 1) % 3 = 0.
    std::ptrdiff_t i = 0;
    if (at == targets.end())
        i = backwards ? n - 1 : 0;
    else
        i = ((at - targets.begin()) + (backwards ? n - 1 : 1)) % n;
    _focused = targets[static_cast<size_t>(i)].button;
    return true;
}

bool EventSystem::PressByKey(SceneObject& button) {
    for (const KeyTarget& t : KeyTargets()) {
        if (t.button != &button) continue;
        // The centre is in world units while queued input is in window pixels; Handle converts it
        // back. Press and release share one point, so the tap itself never moves far enough to
        // become a drag.
        const Vec2 at = GetScreen().WorldToScreen(t.Centre());
        Queue({PointerInput::Type::Down, kKeyPointer, at});
        Queue({PointerInput::Type::Up, kKeyPointer, at});
        return true;
    }
    return false;
}

bool EventSystem::PressFocused() {
    SceneObject* focused = _focused.Get();
    return focused && PressByKey(*focused);
}

// Records stay after the release and are found again by id, so a press must reset what the last
// one left. Adding an id may move the records in memory, so a returned reference holds only until
// then.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : _pointers)
        if (p.id == id) return p;
    _pointers.push_back({});
    _pointers.back().id = id;
    return _pointers.back();
}

SceneObject* EventSystem::TopmostAt(Vec2 world) {
    _hits.Build(_engine, _sizer);
    const DrawItem* item = _hits.HitTest(world);
    return item ? item->object : nullptr;
}

PointerEvent EventSystem::Event(const Pointer& p, Vec2 screen, Vec2 world) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.screen = screen;
    e.position = world;
    e.delta = world - p.lastWorld;
    e.pressPosition = p.pressWorld;
    e.pressed = p.press.Get();
    return e;
}

void EventSystem::Dispatch() {
    // Handlers may queue more input (the driver does not, but be safe): take the batch.
    _work.swap(_queue);
    for (const PointerInput& in : _work) Handle(in);
    _work.clear();
    for (MoveDirection d : _moves) {
        SceneObject* carrier = nullptr;
        if (PointerHandler* h = FindHandler(_selected.Get(), Moves, &carrier)) h->OnMove(d);
    }
    _moves.clear();
}

// The mouse (id 0) or the first finger (id 1) is the primary pointer. A cancelled press is
// released far off the window and leaves the last real position standing, so it never reads
// as a long swipe.
void EventSystem::TrackPrimary(const PointerInput& in, bool wasDown) {
    if (in.pointerId > 1) return;
    Input& input = _engine.GetInput();
    const Screen& screen = GetScreen();
    const bool nearWindow = std::abs(in.screen.x) <= 4.0f * static_cast<float>(screen.Width()) &&
                            std::abs(in.screen.y) <= 4.0f * static_cast<float>(screen.Height());
    if (nearWindow) input.SetPointerScreen(in.screen);
    if (in.type == PointerInput::Type::Down) input.PrimaryDown(in.screen, _engine.Frame());
    // wasDown is the state before this event, so a release with no press before it leaves the
    // recorded release frame alone.
    if (in.type == PointerInput::Type::Up && wasDown) input.PrimaryUp(_engine.Frame());
}

void EventSystem::Handle(const PointerInput& in) {
    Pointer& p = PointerFor(in.pointerId);
    TrackPrimary(in, p.down);
    const Vec2 world = GetScreen().ScreenToWorld(in.screen);
    SceneObject* hit = TopmostAt(world);
    SceneObject* pressCarrier = nullptr;

    switch (in.type) {
        case PointerInput::Type::Down: {
            // A finger or the mouse takes over from the keyboard: the focus ring goes.
            if (in.pointerId != kKeyPointer) _focused = nullptr;
            p.down = true;
            p.dragging = false;
            p.pressWorld = p.lastWorld = world;
            PointerHandler* h = FindHandler(hit, Wants, &pressCarrier);
            // The carrier object is kept rather than the handler; later events look the handler up
            // again, so one disabled in the meantime is not called.
            p.press = pressCarrier;
            p.hover = pressCarrier;
            p.drag = nullptr;
            // The drag is looked up apart from the press: a button inside a draggable list can
            // take the press while the list takes the drag.
            if (SceneObject* dc = nullptr; FindHandler(hit, Drags, &dc)) p.drag = dc;
            if (SceneObject* mc = nullptr; FindHandler(hit, Moves, &mc)) _selected = mc;
            if (h) h->OnPointerDown(Event(p, in.screen, world));
            break;
        }
        case PointerInput::Type::Move: {
            if (!p.down) break;
            PointerEvent e = Event(p, in.screen, world);
            // Measured from the press point, so slow movement adds up: 8 across and 9 up is about
            // 12.04, past the threshold of 12. That same move then sends both OnBeginDrag and
            // OnDrag.
            if (!p.dragging && p.drag && Distance(world, p.pressWorld) >= kDragThreshold) {
                p.dragging = true;
                if (PointerHandler* dh = FindHandler(p.drag.Get(), Drags)) dh->OnBeginDrag(e);
            }
            if (p.dragging) {
                if (PointerHandler* dh = FindHandler(p.drag.Get(), Drags)) dh->OnDrag(e);
            }
            // Leaving the pressed object (the hit is no longer it or inside it) sends an exit.
            SceneObject* over = nullptr;
            FindHandler(hit, Wants, &over);
            if (p.hover && over != p.hover.Get()) {
                if (PointerHandler* ph = FindHandler(p.hover.Get(), Wants)) ph->OnPointerExit(e);
                p.hover = nullptr;
            } else if (!p.hover && over && over == p.press.Get()) {
                // Only the pressed object gets an enter, when the pointer comes back to it;
                // sliding onto another one sends that one nothing.
                p.hover = over;
                if (PointerHandler* ph = FindHandler(over, Wants)) ph->OnPointerEnter(e);
            }
            p.lastWorld = world;
            break;
        }
        case PointerInput::Type::Up: {
            if (!p.down) break;
            PointerEvent e = Event(p, in.screen, world);
            p.down = false;
            PointerHandler* ph = FindHandler(p.press.Get(), Wants);
            if (ph) ph->OnPointerUp(e);
            SceneObject* over = nullptr;
            FindHandler(hit, Wants, &over);
            // After a drag the flag is still set here, so ending it back over the pressed object
            // gives no click. It is cleared only once OnEndDrag has gone out.
            if (ph && !p.dragging && over && over == p.press.Get()) {
                // The handler may have been disabled by its own up event.
                if (PointerHandler* again = FindHandler(over, Wants)) again->OnPointerClick(e);
            }
            if (p.dragging) {
                if (PointerHandler* dh = FindHandler(p.drag.Get(), Drags)) dh->OnEndDrag(e);
            }
            p.dragging = false;
            p.press = p.drag = p.hover = nullptr;
            break;
        }
    }
}

}  // namespace ecto
