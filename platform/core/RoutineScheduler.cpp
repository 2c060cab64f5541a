#include "platform/core/RoutineScheduler.h"

namespace ecto {

namespace {
// Waits land on the frame whose time reaches them; the tolerance absorbs float sums such as
// six frames of 1/60 s against 0.1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler() {
    _entries.reserve(64);
    _entries.emplace_back();  // index 0 is never a routine
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (e.h) e.h.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, double now) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.h = routine.Release();
    e.owner = &owner;
    ++_running;
    RoutineHandle handle{index, e.generation};
    Resume(index, now);
    return handle;
}

void RoutineScheduler::Resume(uint32_t index, double now) {
    Routine::Handle h = _entries[index].h;
    h.resume();
    // The routine may have started others, so the vector may have moved.
    Entry& e = _entries[index];
    if (e.h != h) return;  // stopped from inside itself
    if (h.done()) {
        Finish(index);
        return;
    }
    const RoutineWait& w = h.promise().wait;
    if (w.kind == RoutineWait::Kind::Seconds) e.wakeAt = now + w.seconds;
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = _entries[index];
    if (!e.h) return;
    Routine::Handle h = e.h;
    e.h = {};
    e.owner.Reset();
    if (++e.generation == 0) e.generation = 1;
    _free.push_back(index);
    --_running;
    h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (IsRunning(h)) Finish(h.index);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.index != 0 && h.index < _entries.size() && _entries[h.index].h &&
           _entries[h.index].generation == h.generation;
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (uint32_t i = 1; i < _entries.size(); ++i)
        if (_entries[i].h && _entries[i].owner.Get() == &owner) Finish(i);
}

void RoutineScheduler::ResumeDue(double now) {
    // Routines started during this pass already ran up to their first wait.
    const uint32_t count = static_cast<uint32_t>(_entries.size());
    for (uint32_t i = 1; i < count; ++i) {
        Entry& e = _entries[i];
        if (!e.h) continue;
        if (!e.owner) {
            Finish(i);
            continue;
        }
        const RoutineWait& w = e.h.promise().wait;
        bool due = (w.kind == RoutineWait::Kind::Seconds && now + kTimeEpsilon >= e.wakeAt) ||
                   (w.kind == RoutineWait::Kind::Operation && (!w.op || w.op->IsDone()));
        if (due) Resume(i, now);
    }
}

void RoutineScheduler::ResumeEndOfFrame(double now) {
    const uint32_t count = static_cast<uint32_t>(_entries.size());
    for (uint32_t i = 1; i < count; ++i) {
        Entry& e = _entries[i];
        if (e.h && e.owner && e.h.promise().wait.kind == RoutineWait::Kind::EndOfFrame) Resume(i, now);
    }
}

}  // namespace ecto
