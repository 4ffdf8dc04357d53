/*
 * Turns the bytes of a WAV file into interleaved float samples. Parse first walks the chunks and
 * notes the format fields and where the sample data lies, then validates them together, and last
 * converts each sample according to its width. Because validation waits until the walk is done,
 * the format and data chunks may come in either order. Failures leave through one helper that
 * fills the error text and returns nullopt.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// Builds the value byte by byte, lowest first, so neither the host's byte order nor the pointer's
// alignment matters.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

std::optional<WavData> WavFile::Parse(std::string_view bytes, std::string& error) {
    auto fail = [&](std::string why) -> std::optional<WavData> {
        error = "WAV: " + std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > kMaxBytes) return fail("file larger than 64 MB");
    if (bytes.size() < 12) return fail("too short for a RIFF header");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
    while (pos + 8 <= bytes.size()) {
        uint32_t size = U32(data + pos + 4);
        size_t body = pos + 8;
        // The loop condition guarantees body is at most the file size, so this subtraction cannot
        // wrap, whereas adding size to body first could on a 32-bit size_t.
        if (size > bytes.size() - body)
            return fail("chunk at byte " + std::to_string(pos) + " runs past the end");
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            if (size < 16) return fail("fmt chunk shorter than 16 bytes");
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            // The sub-format sits at bytes 24 and 25 of the chunk, hence the need for 26 bytes.
            if (format == 0xFFFE && size >= 26) format = U16(data + body + 24);  // extensible: sub-format
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            pcm = data + body;
            pcmBytes = size;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. Unknown chunks are
        // skipped by the same step.
        pos = body + size + (size & 1u);
    }
    if (!format) return fail("no fmt chunk");
    if (!pcm) return fail("no data chunk");
    if (channels < 1 || channels > 8) return fail(std::to_string(channels) + " channels (1 to 8 supported)");
    if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " out of range");
    bool isFloat = format == 3;
    if (!(format == 1 || (isFloat && bits == 32)) || !(bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits (PCM 8/16/24/32 or float 32 supported)");

    size_t bytesPer = static_cast<size_t>(bits / 8);
    size_t frameBytes = bytesPer * static_cast<size_t>(channels);
    // Integer division drops an incomplete last frame. For 16-bit stereo a frame is 4 bytes, so 10
    // data bytes give 2 frames and 4 samples, and the reads below stay inside the chunk.
    size_t frames = pcmBytes / frameBytes;
    WavData out;
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const unsigned char* p = pcm + i * bytesPer;
        float v = 0.0f;
        if (isFloat) {
            uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
            if (!(v == v)) v = 0.0f;  // NaN in a file must not poison the mix
            // Also brings infinities back to 1 or -1.
            v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, unlike the wider signed formats.
            v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        } else if (bits == 24) {
            // Places the 24 bits at the top of the word so the shift back down copies the sign: FF
            // FF FF becomes -1, not 16777215.
            int32_t s =
                static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
        }
        out.samples[i] = v;
    }
    return out;
}

}  // namespace engine
