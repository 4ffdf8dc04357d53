#pragma once
// RGBA colours with float channels (usually 0..1, not clamped: HDR and blending sums may leave
// the range) and their 8-bit form. Comparison with == is exact, like the vectors'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Transparent black: the value of a colour nobody set.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The slightly warm yellow game engines conventionally name so, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. On failure gives nullopt and,
    // if error is given, a message naming the text and what is wrong with it.
    static std::optional<Color> ParseHex(std::string_view text, std::string* error = nullptr);
    // "#RRGGBBAA" in upper case, each channel clamped and rounded to 8 bits.
    std::string toHex() const;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise: tinting one colour by another.
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

// Colour with byte channels, as images and vertex colours store it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // Channels clamped to [0, 1] and rounded to the nearest byte (NaN gives 0).
    static Color32 FromColor(const Color& c);
    // Each byte divided by 255, so FromColor(c.toColor()) gives back the same bytes.
    Color toColor() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
