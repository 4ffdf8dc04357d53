#pragma once
// Frame times of a run, split into logic and rendering, summarised as one line: the frame count,
// then the mean, median, 95th and 99th percentile (nearest rank) in milliseconds of the whole
// frame, of its logic and of its rendering, then the peak resident memory of the process.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    void add(double logicSeconds, double renderSeconds);
    size_t frames() const { return logic_.size(); }
    void clear();

    struct Summary {
        double mean = 0, median = 0, p95 = 0, p99 = 0;  // milliseconds
    };
    // `part`: 0 the whole frame, 1 logic, 2 rendering. All zero without frames.
    Summary summary(int part) const;

    // "frames 600 | frame ms mean 1.20 median 1.10 p95 1.90 p99 2.40 | logic ... | render ... |
    // peak RSS 95.1 MB"
    std::string line() const;

    // The peak resident memory of this process so far, in bytes (0 when unknown).
    static size_t PeakResidentBytes();

private:
    std::vector<float> logic_, render_;  // milliseconds
};

}  // namespace engine
