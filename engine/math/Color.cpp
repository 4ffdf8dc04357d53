/*
 * Blends colours and converts them between float channels, bytes and hex text. Text passes through
 * Color32 both ways: ParseHex collects bytes and divides them into floats, and toHex rounds floats
 * to bytes before writing digits. A parsed colour therefore writes back the same digits, in upper
 * case and with alpha added if it was left out.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    // The result of lround on NaN is unspecified, so NaN must not reach it.
    if (std::isnan(channel)) return 0;
    // Clamping first keeps the cast from wrapping. A channel of 0.5 gives 127.5, which rounds to
    // 128.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lets ParseHex report and leave in one statement; a null error just drops the message.
std::optional<Color> Fail(std::string* error, std::string_view text, const std::string& why) {
    if (error) *error = "bad colour \"" + std::string(text) + "\": " + why;
    return std::nullopt;
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
            Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t)};
}

std::optional<Color> Color::ParseHex(std::string_view text, std::string* error) {
    if (text.empty() || text.front() != '#') return Fail(error, text, "it must start with '#'");
    const std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) {
        return Fail(error, text,
                    "expected 6 or 8 hex digits after '#', got " + std::to_string(digits.size()));
    }
    // Alpha starts at 255 because six digits fill only the first three bytes.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        // The length is 6 or 8 by now, so digits[i + 1] exists for every even i.
        const int high = HexDigit(digits[i]);
        const int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0) {
            // When both digits are bad the first is named. Positions count the '#' as 0, so the G
            // in "#12G456" is at position 3.
            const std::size_t bad = high < 0 ? i : i + 1;
            return Fail(error, text,
                        std::string("'") + digits[bad] + "' at position " + std::to_string(bad + 1) +
                            " is not a hex digit");
        }
        bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).toColor();
}

std::string Color::toHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 c = Color32::FromColor(*this);
    std::string out = "#";
    for (std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
        // High half first, as ParseHex reads it: 175 is written as A, then F.
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::toColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

}  // namespace engine
