/*
 * Collects one duration per frame and sorts them only when the report is asked for.
 */
#include "apps/bartender/FrameStats.h"

#include <algorithm>
#include <cstdio>

void FrameStats::Tick() {
    Clock::time_point now = Clock::now();
    m_ms.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
    m_last = now;
}

std::string FrameStats::Report() const {
    // Sorts a copy, so the recorded frames keep their order and more can be added after a report.
    std::vector<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double fraction) {
        // Checked first because size() - 1 would wrap round on an empty list.
        if (sorted.empty()) return 0.0;
        // The index is cut down to a whole number, with no blending of neighbours. For 10 frames
        // the median is index 4 (from 4.5) and the 95th percentile index 8 (from 8.55).
        return sorted[static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1))];
    };
    char line[160];
    std::snprintf(line, sizeof line,
                  "{\"frames\":%zu,\"medianMs\":%.2f,\"p95Ms\":%.2f,\"worstMs\":%.2f}",
                  sorted.size(), at(0.5), at(0.95), sorted.empty() ? 0.0 : sorted.back());
    return line;
}
