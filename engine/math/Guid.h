#pragma once
// 128-bit identifiers. New ones are random (version 4) from the operating system's entropy,
// never from the game's seeded generator, so making one does not shift a seeded run's numbers.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Guid {
public:
    // All zero: no identifier.
    Guid() = default;
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    static Guid NewGuid();

    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isEmpty() const;
    // Lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (bytes in order, high nibble first).
    std::string toString() const;

    friend bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
