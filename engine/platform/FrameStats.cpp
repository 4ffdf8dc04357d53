/*
 * Keeps two parallel arrays of milliseconds, one entry in each per frame, and reduces them to a
 * mean, a median and nearest-rank percentiles. line() calls summary() for each of the three parts,
 * and each call copies and sorts the whole history, so the cost grows with the length of the run.
 */
#include "engine/platform/FrameStats.h"

#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace engine {

void FrameStats::add(double logicSeconds, double renderSeconds) {
    // A negative duration counts as zero. Both arrays grow together, which lets summary() index
    // them with one counter.
    logic_.push_back(static_cast<float>(std::max(0.0, logicSeconds) * 1e3));
    render_.push_back(static_cast<float>(std::max(0.0, renderSeconds) * 1e3));
}

void FrameStats::clear() {
    logic_.clear();
    render_.clear();
}

FrameStats::Summary FrameStats::summary(int part) const {
    Summary s;
    const size_t n = logic_.size();
    if (n == 0) return s;
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = part == 1 ? logic_[i] : part == 2 ? render_[i] : static_cast<double>(logic_[i]) + render_[i];
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(n);
    std::sort(v.begin(), v.end());
    // Nearest rank: the smallest value with at least p of the frames at or below it.
    auto rank = [&](double p) {
        // With 50 frames and p = 0.95, ceil(47.5) is 48, so the result is v[47]; the clamp keeps
        // the rank within 1..n.
        size_t r = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        return v[std::clamp<size_t>(r, 1, n) - 1];
    };
    // An even count averages the two middle values: for n = 4, v[1] and v[2].
    s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    return s;
}

std::string FrameStats::line() const {
    std::string out = fmt::format("frames {}", frames());
    const char* names[] = {"frame ms", "logic ms", "render ms"};
    for (int part = 0; part < 3; ++part) {
        Summary s = summary(part);
        out += fmt::format(" | {} mean {:.2f} median {:.2f} p95 {:.2f} p99 {:.2f}", names[part], s.mean,
                           s.median, s.p95, s.p99);
    }
    out += fmt::format(" | peak RSS {:.1f} MB", static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0));
    return out;
}

size_t FrameStats::PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<size_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

}  // namespace engine
