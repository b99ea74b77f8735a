#pragma once
// Clocks shared by bench_window and the floor program (which links nothing of ours).
#include <sys/resource.h>

#include <ctime>

namespace sextet::bench {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so a child can measure
// from the moment its parent spawned it.
inline double monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// CPU seconds of every thread of the process (software GL renders on worker threads).
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

inline double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace sextet::bench
