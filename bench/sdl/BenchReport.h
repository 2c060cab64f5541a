#pragma once
// What a benchmark program measures about itself, printed as one "key=value ..." line on
// standard output for the driver. POSIX clocks only, so the bare program and the engine
// program measure the same way.
#include <sys/resource.h>
#include <time.h>

#include <cstdint>
#include <cstdio>

namespace ecto::bench {

inline int64_t Nanoseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
inline int64_t MonotonicNs() { return Nanoseconds(CLOCK_MONOTONIC); }
// CPU time of every thread of the process (audio and driver threads included).
inline int64_t ProcessCpuNs() { return Nanoseconds(CLOCK_PROCESS_CPUTIME_ID); }
inline long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Frames for the frame benchmark, and how long the idle one runs.
inline constexpr int kWarmupFrames = 60;
inline constexpr int kSpriteCount = 200;
inline constexpr int kIdleSpriteCount = 12;
inline constexpr int kHighFrameRate = 100000;  // "no cap": frames back to back

// One report line; the driver reads the keys it knows.
inline void Report(const char* mode, int64_t a, int64_t b, long frames) {
    std::printf("mode=%s a=%lld b=%lld frames=%ld rss_kb=%ld\n", mode, static_cast<long long>(a),
                static_cast<long long>(b), frames, PeakRssKb());
    std::fflush(stdout);
}

}  // namespace ecto::bench
