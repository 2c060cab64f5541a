#pragma once
// Runs the frame routines: resumes each once its wait is over, in start order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ecto {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. now: the current frame time.
    RoutineHandle Start(Component& owner, Routine routine, double now);
    void Stop(RoutineHandle h);
    void StopAllOf(const Component& owner);
    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const { return _running; }

    // The frame's routine phase: resumes routines whose seconds or operation wait is over.
    void ResumeDue(double now);
    // The end of the frame: resumes routines that waited for it.
    void ResumeEndOfFrame(double now);

private:
    struct Entry {
        Routine::Handle h{};
        Ref<Component> owner;
        uint32_t generation = 1;
        double wakeAt = 0;  // for second waits
    };
    void Resume(uint32_t index, double now);
    void Finish(uint32_t index);

    std::vector<Entry> _entries;
    std::vector<uint32_t> _free;
    size_t _running = 0;
};

}  // namespace ecto
