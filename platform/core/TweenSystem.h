#pragma once
// One value-tween facility: a pool of tweens and sequences advanced once per frame.
//
// The app has two of these with different default easings (out-quadratic for the colour,
// opacity, move, rotate and scale tweens and sequences; out-exponential for the number tweens).
// Capacity is reserved up front and slots are recycled, so a steady frame allocates nothing.
//
// Timing: a tween or sequence started during a frame does not advance in that frame; it
// reaches its end on the first frame whose time is at or past start + delay + duration.
// A sequence keeps one clock for all its steps, so a chain lands on time within a frame.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/TweenSpec.h"

namespace ecto {

struct TweenHandle {
    uint32_t index = 0, generation = 0;
    bool operator==(const TweenHandle&) const = default;
};
struct SequenceHandle {
    uint32_t index = 0, generation = 0;
    bool operator==(const SequenceHandle&) const = default;
};

class TweenSystem {
public:
    explicit TweenSystem(Ease defaultEase, size_t tweenCapacity = 300, size_t sequenceCapacity = 100);

    Ease DefaultEase() const { return _defaultEase; }
    void Reserve(size_t tweens, size_t sequences);

    TweenHandle Start(const TweenSpec& def, TweenOptions options = {});
    bool IsActive(TweenHandle h) const;
    void Kill(TweenHandle h);  // no completion callback

    // Sequences: steps placed on one timeline. `target` anchors the sequence's life and is
    // what KillTarget matches.
    //
    // A callback names the `owner` it touches, held weakly: once the owner is gone the callback
    // is skipped. A chain anchored on one object (an LED) may so call into another (the meter
    // that built it) and never reach it after it has been destroyed.
    SequenceHandle NewSequence(Slotted& target);
    void Append(SequenceHandle s, const TweenSpec& def, TweenOptions options = {});
    void Insert(SequenceHandle s, float at, const TweenSpec& def, TweenOptions options = {});
    void AppendInterval(SequenceHandle s, float seconds);
    void AppendCallback(SequenceHandle s, const Slotted& owner, std::function<void()> fn);
    void InsertCallback(SequenceHandle s, float at, const Slotted& owner, std::function<void()> fn);
    void OnComplete(SequenceHandle s, const Slotted& owner, std::function<void()> fn);
    float Duration(SequenceHandle s) const;
    bool IsActive(SequenceHandle s) const;
    void Kill(SequenceHandle s);

    // Kills, without completion, every tween and sequence whose target is exactly `target`.
    void KillTarget(const Slotted& target);
    // Kills every tween and sequence whose target is `object` or one of its components.
    void KillAllOn(const SceneObject& object);

    // The engine's frame number: tweens started in this frame wait for the next one.
    void BeginFrame(int64_t frame) { _frame = frame; }
    // Advances everything by dt.
    void Step(float dt);
    size_t ActiveTweens() const { return _activeTweens; }
    size_t ActiveSequences() const { return _activeSequences; }

private:
    struct Tween {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        bool finished = false;  // inside a sequence: reached its end
        int32_t sequence = -1;
        int64_t createdFrame = 0;
        SlotTable::Id owner{};  // empty: the target is the only anchor
        TweenSpec def;
        float delay = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        int loopsDone = 0;
        std::function<void(float)> onUpdate;
        std::function<void()> onLoop, onComplete;
    };
    struct Entry {
        float at = 0;
        uint32_t tween = 0;  // 0: a callback entry
        bool fired = false;
        SlotTable::Id owner{};  // a callback entry is skipped once its owner is gone
        std::function<void()> callback;
    };
    struct Sequence {
        uint32_t generation = 1;
        bool alive = false;
        int64_t createdFrame = 0;
        SlotTable::Id target{};
        std::vector<Entry> entries;
        float cursor = 0, duration = 0;
        // In double: a float sum of frame times falls short of a long wait by more than the
        // landing tolerance (138 frames of 1/60 s end below 2.3 s) and the end slips a frame.
        double elapsed = 0;
        SlotTable::Id completeOwner{};
        std::function<void()> onComplete;
    };

    uint32_t AllocTween(const TweenSpec& def, TweenOptions&& options);
    void FreeTween(uint32_t index);
    void FreeSequence(uint32_t index);
    Sequence* Seq(SequenceHandle s);
    // Moves tween `index` to local time `local` (seconds since its own start, delay excluded);
    // returns false if a callback freed it.
    bool Advance(Tween& t, uint32_t index, float local, Slotted* target);
    void Capture(Tween& t, Slotted* target);
    static void Apply(const Tween& t, float progress, Slotted* target);
    void StepSequence(uint32_t index, float dt);

    Ease _defaultEase;
    int64_t _frame = 0;
    // Deques keep every element where it is while the pools grow, so a callback that starts
    // a tween never pulls the running callback out from under itself. Slots freed while
    // stepping wait until the step ends before they can be reused, for the same reason.
    std::deque<Tween> _tweens;
    std::vector<uint32_t> _freeTweens, _freedWhileStepping;
    std::deque<Sequence> _sequences;
    std::vector<uint32_t> _freeSequences, _seqFreedWhileStepping;
    bool _stepping = false;
    size_t _activeTweens = 0, _activeSequences = 0;
    // One past the highest slot in use: scans stop there instead of walking the whole pool.
    // Free slots are handed out lowest first after Reserve and most recently freed after that,
    // so the bound stays near the peak number of tweens alive at once.
    uint32_t _tweenEnd = 1, _sequenceEnd = 1;
    void TrimEnds();
};

}  // namespace ecto
