#pragma once
// RIFF/WAVE reader for outside files: PCM 8/16/24/32-bit and 32-bit float, 1 to 8 channels.
// Every size is checked against the bytes there are; a bad file gives an error, never a crash.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, in [-1, 1]
};

class WavFile {
public:
    static constexpr size_t kMaxBytes = 64u << 20;
    static std::optional<WavData> Parse(std::string_view bytes, std::string& error);
};

}  // namespace engine
