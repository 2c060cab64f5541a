/*
 * Plays value tweens and sequences from two recycled slot pools. Start and Insert fill a tween
 * slot through AllocTween; Step then moves standalone tweens first and sequences after them, and
 * both paths lead to Advance, which captures the start value, applies the eased one and runs
 * callbacks. Handles pair a slot index with a generation that changes when the slot is freed, so
 * an old handle stops matching. While Step runs, freed slots are just marked dead, and they are
 * cleaned and recycled at its end. BeginFrame must supply a new frame number between steps, or
 * newly started tweens keep waiting.
 */
#include "platform/core/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "platform/core/Graphic.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SceneObject.h"

namespace ecto {

namespace {
constexpr size_t kSequenceEntryReserve = 8;
constexpr int kMaxLoopCallbacksPerStep = 64;

Slotted* Resolve(SlotTable::Id id) { return static_cast<Slotted*>(SlotTable::Resolve(id)); }
// An empty owner is no condition; a named one must still be there.
bool OwnerAlive(SlotTable::Id owner) { return owner.index == 0 || Resolve(owner) != nullptr; }
}  // namespace

TweenSystem::TweenSystem(Ease defaultEase, size_t tweenCapacity, size_t sequenceCapacity) : _defaultEase(defaultEase) {
    _tweens.emplace_back();     // index 0 means "no tween"
    _sequences.emplace_back();  // and "no sequence"
    Reserve(tweenCapacity, sequenceCapacity);
}

void TweenSystem::Reserve(size_t tweens, size_t sequences) {
    while (_tweens.size() < tweens + 1) {
        _freeTweens.push_back(static_cast<uint32_t>(_tweens.size()));
        _tweens.emplace_back();
    }
    while (_sequences.size() < sequences + 1) {
        _freeSequences.push_back(static_cast<uint32_t>(_sequences.size()));
        _sequences.emplace_back().entries.reserve(kSequenceEntryReserve);
    }
    _freedWhileStepping.reserve(_tweens.size());
    _seqFreedWhileStepping.reserve(_sequences.size());
    // Hand out low indices first, so a short run touches few slots.
    std::sort(_freeTweens.rbegin(), _freeTweens.rend());
    std::sort(_freeSequences.rbegin(), _freeSequences.rend());
}

// Fills a free slot with a fresh run, or grows the pool when none is left. The generation is kept
// from the last FreeTween, so handles to the slot's earlier use stay dead.
uint32_t TweenSystem::AllocTween(const TweenSpec& def, TweenOptions&& o) {
    assert(Resolve(def.target) && "a tween needs a live target: it is what ends the tween when destroyed");
    uint32_t index;
    if (_freeTweens.empty()) {
        index = static_cast<uint32_t>(_tweens.size());
        _tweens.emplace_back();
    } else {
        index = _freeTweens.back();
        _freeTweens.pop_back();
    }
    Tween& t = _tweens[index];
    t.alive = true;
    t.started = t.finished = false;
    t.sequence = -1;
    // Step compares this with the current frame. That also holds back a tween begun by a callback
    // in a slot the running scan has yet to reach.
    t.createdFrame = _frame;
    t.owner = o.owner ? o.owner->SlotId() : SlotTable::Id{};
    t.def = def;
    t.delay = std::max(0.0f, o.delay);
    t.elapsed = 0;
    t.ease = o.hasEase ? o.ease : _defaultEase;
    t.loops = o.loops == 0 ? 1 : o.loops;
    t.loopType = o.loopType;
    t.loopsDone = 0;
    t.onUpdate = std::move(o.onUpdate);
    t.onLoop = std::move(o.onLoop);
    t.onComplete = std::move(o.onComplete);
    ++_activeTweens;
    _tweenEnd = std::max(_tweenEnd, index + 1);
    return index;
}

void TweenSystem::FreeTween(uint32_t index) {
    Tween& t = _tweens[index];
    if (!t.alive) return;
    t.alive = false;
    // Generations skip 0 on wrap-around, so a handle with a zero generation cannot match.
    if (++t.generation == 0) t.generation = 1;
    --_activeTweens;
    // The callbacks are left in place during a step, since one of them may be the code that is
    // running now.
    if (_stepping) {
        _freedWhileStepping.push_back(index);
    } else {
        t.onUpdate = nullptr;
        t.onLoop = t.onComplete = nullptr;
        _freeTweens.push_back(index);
        TrimEnds();
    }
}

// Lowers both scan bounds past dead slots at the top. With slots 1 and 4 alive the bound is 5;
// freeing 4 brings it down to 2.
void TweenSystem::TrimEnds() {
    while (_tweenEnd > 1 && !_tweens[_tweenEnd - 1].alive) --_tweenEnd;
    while (_sequenceEnd > 1 && !_sequences[_sequenceEnd - 1].alive) --_sequenceEnd;
}

// Entries store a bare slot index with no generation. That works because a sequence's tweens keep
// their slots until this call, even after they finish; freeing one earlier could let another tween
// take the slot and be ended here by mistake.
void TweenSystem::FreeSequence(uint32_t index) {
    Sequence& s = _sequences[index];
    if (!s.alive) return;
    s.alive = false;
    if (++s.generation == 0) s.generation = 1;
    --_activeSequences;
    for (const Entry& e : s.entries)
        if (e.tween) FreeTween(e.tween);
    if (_stepping) {
        _seqFreedWhileStepping.push_back(index);
    } else {
        s.entries.clear();
        s.onComplete = nullptr;
        _freeSequences.push_back(index);
        TrimEnds();
    }
}

TweenHandle TweenSystem::Start(const TweenSpec& def, TweenOptions options) {
    uint32_t i = AllocTween(def, std::move(options));
    return {i, _tweens[i].generation};
}

bool TweenSystem::IsActive(TweenHandle h) const {
    return h.index && h.index < _tweens.size() && _tweens[h.index].alive && _tweens[h.index].generation == h.generation;
}

void TweenSystem::Kill(TweenHandle h) {
    if (IsActive(h)) {
        assert(_tweens[h.index].sequence < 0 && "a tween inside a sequence is killed with its sequence");
        FreeTween(h.index);
    }
}

TweenSystem::Sequence* TweenSystem::Seq(SequenceHandle s) {
    if (!s.index || s.index >= _sequences.size()) return nullptr;
    Sequence& q = _sequences[s.index];
    return q.alive && q.generation == s.generation ? &q : nullptr;
}

// Starts an empty timeline of zero duration. Steps must be added before it is first stepped, or
// that step completes and frees it.
SequenceHandle TweenSystem::NewSequence(Slotted& target) {
    uint32_t index;
    if (_freeSequences.empty()) {
        index = static_cast<uint32_t>(_sequences.size());
        _sequences.emplace_back().entries.reserve(kSequenceEntryReserve);
    } else {
        index = _freeSequences.back();
        _freeSequences.pop_back();
    }
    Sequence& s = _sequences[index];
    s.alive = true;
    s.createdFrame = _frame;
    s.target = target.SlotId();
    s.entries.clear();
    s.cursor = s.duration = 0;
    s.elapsed = 0;
    s.completeOwner = {};
    s.onComplete = nullptr;
    ++_activeSequences;
    _sequenceEnd = std::max(_sequenceEnd, index + 1);
    return {index, s.generation};
}

// Places a tween at time `at` without moving the append cursor. The timeline grows to cover delay
// and loops: at 1, with a delay of 0.5 and two loops of 2 seconds, it reaches 5.5.
void TweenSystem::Insert(SequenceHandle sh, float at, const TweenSpec& def, TweenOptions options) {
    Sequence* s = Seq(sh);
    if (!s) return;
    uint32_t ti = AllocTween(def, std::move(options));
    Tween& t = _tweens[ti];
    t.sequence = static_cast<int32_t>(sh.index);
    float span = t.loops < 0 ? 0 : t.def.duration * static_cast<float>(t.loops);
    assert(t.loops > 0 && "an endless tween inside a sequence would never let it finish");
    s = Seq(sh);  // the pool may have grown
    s->entries.push_back({at, ti, false, {}, nullptr});
    s->duration = std::max(s->duration, at + t.delay + span);
}

void TweenSystem::Append(SequenceHandle sh, const TweenSpec& def, TweenOptions options) {
    Sequence* s = Seq(sh);
    if (!s) return;
    float at = s->cursor;
    Insert(sh, at, def, std::move(options));
    // The cursor moves to the end of the whole timeline, not just of this step. If an inserted
    // tween already runs to 3 and this one ends at 2, the next append starts at 3.
    if ((s = Seq(sh))) s->cursor = s->duration;
}

void TweenSystem::AppendInterval(SequenceHandle sh, float seconds) {
    if (Sequence* s = Seq(sh)) {
        // The cursor moves by the pause alone, so it may stay before the end of a longer inserted
        // step. A negative pause counts as zero.
        s->cursor += std::max(0.0f, seconds);
        s->duration = std::max(s->duration, s->cursor);
    }
}

void TweenSystem::AppendCallback(SequenceHandle sh, const Slotted& owner, std::function<void()> fn) {
    if (Sequence* s = Seq(sh)) InsertCallback(sh, s->cursor, owner, std::move(fn));
}

void TweenSystem::InsertCallback(SequenceHandle sh, float at, const Slotted& owner, std::function<void()> fn) {
    if (Sequence* s = Seq(sh)) {
        s->entries.push_back({at, 0, false, owner.SlotId(), std::move(fn)});
        s->duration = std::max(s->duration, at);
    }
}

void TweenSystem::OnComplete(SequenceHandle sh, const Slotted& owner, std::function<void()> fn) {
    if (Sequence* s = Seq(sh)) {
        s->completeOwner = owner.SlotId();
        s->onComplete = std::move(fn);
    }
}

float TweenSystem::Duration(SequenceHandle sh) const {
    return const_cast<TweenSystem*>(this)->Seq(sh) ? _sequences[sh.index].duration : 0;
}

bool TweenSystem::IsActive(SequenceHandle sh) const { return const_cast<TweenSystem*>(this)->Seq(sh); }

void TweenSystem::Kill(SequenceHandle sh) {
    if (Seq(sh)) FreeSequence(sh.index);
}

// Tweens inside sequences are passed over, even when they change this target, because they end
// with their sequence. FreeTween may lower the scan bound during the loop, which cuts off dead
// slots and nothing else.
void TweenSystem::KillTarget(const Slotted& target) {
    if (_activeTweens == 0 && _activeSequences == 0) return;
    const SlotTable::Id id = target.SlotId();
    for (uint32_t i = 1; i < _tweenEnd; ++i)
        if (_tweens[i].alive && _tweens[i].sequence < 0 && _tweens[i].def.target == id) FreeTween(i);
    for (uint32_t i = 1; i < _sequenceEnd; ++i)
        if (_sequences[i].alive && _sequences[i].target == id) FreeSequence(i);
}

void TweenSystem::KillAllOn(const SceneObject& object) {
    // An id whose object is gone resolves to null, and dynamic_cast passes null through, so it
    // matches nothing.
    auto on = [&](SlotTable::Id id) {
        Slotted* s = Resolve(id);
        if (s == &object) return true;
        auto* c = dynamic_cast<Component*>(s);
        return c && &c->Object() == &object;
    };
    if (_activeTweens == 0 && _activeSequences == 0) return;
    for (uint32_t i = 1; i < _tweenEnd; ++i)
        if (_tweens[i].alive && _tweens[i].sequence < 0 && on(_tweens[i].def.target)) FreeTween(i);
    for (uint32_t i = 1; i < _sequenceEnd; ++i)
        if (_sequences[i].alive && on(_sequences[i].target)) FreeSequence(i);
}

// Runs when the tween first advances, after its delay, so a chained tween continues from where the
// previous one left the target. The start value is stored, and later loops reuse it.
void TweenSystem::Capture(Tween& t, Slotted* target) {
    TweenSpec& s = t.def;
    if (!s.hasFrom && target) {
        switch (s.property) {
            case TweenProperty::Number:
                break;
            case TweenProperty::Color: {
                Color c = static_cast<Graphic*>(target)->color;
                s.from[0] = c.r;
                s.from[1] = c.g;
                s.from[2] = c.b;
                s.from[3] = c.a;
                break;
            }
            case TweenProperty::Alpha:
                s.from[0] = static_cast<Graphic*>(target)->color.a;
                break;
            case TweenProperty::GroupAlpha:
                s.from[0] = static_cast<OpacityGroup*>(target)->alpha;
                break;
            case TweenProperty::AnchoredPosition: {
                Vec2 p = static_cast<SceneObject*>(target)->transform.AnchoredPosition();
                s.from[0] = p.x;
                s.from[1] = p.y;
                break;
            }
            case TweenProperty::LocalPosition: {
                Vec2 p = static_cast<SceneObject*>(target)->transform.LocalPosition();
                s.from[0] = p.x;
                s.from[1] = p.y;
                break;
            }
            case TweenProperty::Rotation:
                s.from[0] = static_cast<SceneObject*>(target)->transform.Rotation();
                break;
            case TweenProperty::LocalRotation:
                s.from[0] = static_cast<SceneObject*>(target)->transform.LocalRotationNormalized();
                break;
            case TweenProperty::Scale: {
                Vec2 p = static_cast<SceneObject*>(target)->transform.LocalScale();
                s.from[0] = p.x;
                s.from[1] = p.y;
                break;
            }
        }
        s.hasFrom = true;
    }
    // Turns the goal into the nearest equivalent angle: from 350 to 10 the difference is -340,
    // which becomes 20, so the tween runs to 370. Exactly half a turn keeps its sign.
    if (s.shortest) {
        float delta = std::fmod(s.to[0] - s.from[0], 360.0f);
        if (delta > 180) delta -= 360;
        if (delta < -180) delta += 360;
        s.to[0] = s.from[0] + delta;
        s.shortest = false;
    }
}

void TweenSystem::Apply(const Tween& t, float p, Slotted* target) {
    const TweenSpec& s = t.def;
    float v[4];
    for (int i = 0; i < s.dims; ++i) v[i] = Lerp(s.from[i], s.to[i], p);
    switch (s.property) {
        case TweenProperty::Number:
            break;
        case TweenProperty::Color:
            // All four channels are written, so a tint and an opacity fade running on one Graphic
            // both set its alpha, and the one advanced later in the step prevails.
            static_cast<Graphic*>(target)->color = {v[0], v[1], v[2], v[3]};
            break;
        case TweenProperty::Alpha:
            static_cast<Graphic*>(target)->color.a = v[0];
            break;
        case TweenProperty::GroupAlpha:
            static_cast<OpacityGroup*>(target)->alpha = v[0];
            break;
        case TweenProperty::AnchoredPosition:
            static_cast<SceneObject*>(target)->transform.SetAnchoredPosition({v[0], v[1]});
            break;
        case TweenProperty::LocalPosition:
            static_cast<SceneObject*>(target)->transform.SetLocalPosition({v[0], v[1]});
            break;
        case TweenProperty::Rotation:
            static_cast<SceneObject*>(target)->transform.SetRotation(v[0]);
            break;
        case TweenProperty::LocalRotation:
            static_cast<SceneObject*>(target)->transform.SetLocalRotation(v[0]);
            break;
        case TweenProperty::Scale:
            static_cast<SceneObject*>(target)->transform.SetLocalScale({v[0], v[1]});
            break;
    }
}

// Works from absolute local time instead of adding up steps, so a late frame still lands on the
// right loop and position. `target` must be resolved and not null, which both callers check.
bool TweenSystem::Advance(Tween& t, uint32_t index, float local, Slotted* target) {
    const float d = t.def.duration;
    // The common case first: a single pass under way, with no loop callbacks to count.
    if (t.started && t.loops == 1 && d > 0 && local < d * (1 - 1e-6f)) {
        float eased = ApplyEase(t.ease, local / d);
        Apply(t, eased, target);
        if (t.onUpdate)
            t.onUpdate(t.def.property == TweenProperty::Number ? Lerp(t.def.from[0], t.def.to[0], eased) : eased);
        return true;
    }
    // A callback may kill this very tween, so `gone` is asked after each one below before the
    // tween's state is used again.
    const uint32_t gen = t.generation;
    auto gone = [&] { return !t.alive || t.generation != gen; };
    if (!t.started) {
        Capture(t, target);
        t.started = true;
    }
    const bool endless = t.loops < 0;
    const int total = endless ? INT_MAX : t.loops;
    int done;  // whole loops finished by `local`
    float frac;
    if (d <= 0) {
        // With no duration, a counted tween finishes at once, while an endless one completes a
        // single loop per step.
        done = endless ? t.loopsDone + 1 : total;
        frac = 1;
    } else {
        // Two loops of 0.5 seconds at local time 0.75 give about 1.5 cycles: one loop done and
        // half of the next.
        double cycles = static_cast<double>(local) / d + 1e-6;  // land on the frame that reaches it
        if (!endless && cycles >= total) {
            done = total;
            frac = 1;
        } else {
            done = static_cast<int>(std::floor(cycles));
            frac = static_cast<float>(std::min(1.0, cycles - done));
        }
    }
    const bool finished = !endless && done >= total;
    // The finishing moment belongs to the last loop, not to the one after it. With two yoyo loops,
    // `done` is 2, `cycle` is 1 and the progress of 1 flips to 0, so the tween ends at its start
    // value.
    const int cycle = finished ? total - 1 : done;
    float p = frac;
    if (t.loopType == LoopType::Yoyo && (cycle & 1)) p = 1 - p;
    float eased = ApplyEase(t.ease, p);
    Apply(t, eased, target);
    if (t.onUpdate) {
        t.onUpdate(t.def.property == TweenProperty::Number ? Lerp(t.def.from[0], t.def.to[0], eased) : eased);
        if (gone()) return false;
    }
    // Loops past the cap are counted as done but not reported: 100 loops of zero duration call
    // onLoop 64 times.
    int newLoops = std::min(done - t.loopsDone, kMaxLoopCallbacksPerStep);
    t.loopsDone = done;
    for (int i = 0; i < newLoops && t.onLoop; ++i) {
        t.onLoop();
        if (gone()) return false;
    }
    if (finished) {
        // The slot stays taken until the sequence ends; this flag keeps StepSequence from
        // advancing and completing the tween again.
        if (t.sequence >= 0) t.finished = true;
        if (t.onComplete) {
            t.onComplete();
            if (gone()) return false;
        }
        if (t.sequence < 0) FreeTween(index);
        return false;
    }
    return true;
}

// Plays entries in the order they were added, not by time: after a long frame, an entry added
// earlier runs first even if its time is later. If the sequence's target is gone, it ends without
// callbacks.
void TweenSystem::StepSequence(uint32_t index, float dt) {
    Sequence& s = _sequences[index];
    const uint32_t gen = s.generation;
    auto gone = [&] { return !s.alive || s.generation != gen; };
    if (!Resolve(s.target)) {
        FreeSequence(index);
        return;
    }
    s.elapsed += dt;
    const float p = static_cast<float>(std::min(s.elapsed, static_cast<double>(s.duration)));
    for (size_t k = 0; k < s.entries.size(); ++k) {
        Entry& e = s.entries[k];
        if (!e.tween) {
            if (!e.fired && p + 1e-6f >= e.at) {
                e.fired = true;
                if (e.callback && OwnerAlive(e.owner)) e.callback();
                if (gone()) return;
            }
            continue;
        }
        Tween& t = _tweens[e.tween];
        if (!t.alive || t.finished) continue;
        float local = p - e.at - t.delay;
        if (local < -1e-6f) continue;
        Slotted* target = Resolve(t.def.target);
        if (!target || !OwnerAlive(t.owner)) continue;  // a step on another object that is gone stays where it is
        // A tween that a long frame passed over entirely still gets here, with a large local time,
        // so it applies its final value and completes.
        Advance(t, e.tween, std::max(0.0f, local), target);
        if (gone()) return;
    }
    // Time alone decides the end; a step skipped for a missing target does not hold the sequence
    // open.
    if (s.elapsed + 1e-6 >= s.duration) {
        if (s.onComplete && OwnerAlive(s.completeOwner)) {
            s.onComplete();
            if (gone()) return;
        }
        FreeSequence(index);
    }
}

void TweenSystem::Step(float dt) {
    if (_activeTweens == 0 && _activeSequences == 0) return;
    _stepping = true;
    const uint32_t tweenCount = _tweenEnd;
    uint32_t i = 1;
    for (auto it = _tweens.begin() + 1; i < tweenCount; ++it, ++i) {
        Tween& t = *it;
        if (!t.alive || t.sequence >= 0 || t.createdFrame == _frame) continue;
        Slotted* target = Resolve(t.def.target);
        if (!target || !OwnerAlive(t.owner)) {  // the target or the owner is gone: end quietly
            FreeTween(i);
            continue;
        }
        t.elapsed += dt;
        // Time beyond the delay carries over: with a delay of 0.5 and 0.6 elapsed, the tween
        // begins at local time 0.1.
        if (t.elapsed + 1e-6f < t.delay) continue;
        Advance(t, i, std::max(0.0f, t.elapsed - t.delay), target);
    }
    // Read after the tweens have run, so it covers sequences their callbacks made; the frame check
    // still holds those back until a later frame.
    const uint32_t seqCount = _sequenceEnd;
    for (uint32_t i = 1; i < seqCount; ++i)
        if (_sequences[i].alive && _sequences[i].createdFrame != _frame) StepSequence(i, dt);
    _stepping = false;
    // The callbacks of this step have returned, so the stored functions can be dropped, releasing
    // what they captured, and the slots offered again.
    for (uint32_t i : _freedWhileStepping) {
        Tween& t = _tweens[i];
        t.onUpdate = nullptr;
        t.onLoop = t.onComplete = nullptr;
        _freeTweens.push_back(i);
    }
    _freedWhileStepping.clear();
    for (uint32_t i : _seqFreedWhileStepping) {
        _sequences[i].entries.clear();
        _sequences[i].onComplete = nullptr;
        _freeSequences.push_back(i);
    }
    _seqFreedWhileStepping.clear();
    TrimEnds();
}

}  // namespace ecto
