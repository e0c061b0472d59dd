#pragma once

#include <chrono>
#include <string>
#include <vector>

// Frame times of a run for `--stats`: each Tick() ends one frame; Report() gives the median,
// the 95th percentile and the worst, in milliseconds, as one JSON line.
class FrameStats {
public:
    void Tick();
    // The time since the last tick belongs to no frame.
    void Skip() { m_last = Clock::now(); }
    std::string Report() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last = Clock::now();
    std::vector<double> m_ms;
};
