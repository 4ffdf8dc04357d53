/*
 * Reads and writes three on/off preferences as integers and remaps outline colours. Nothing is
 * cached, so a changed option shows at the next query.
 */
#include "game/presentation/ComfortOptions.h"

#include "engine/platform/services/PlayerPrefs.h"

using engine::Color;
using engine::PlayerPrefs;

namespace {
// A key that was never stored reads as 0, which is off.
bool Flag(const char* key) { return PlayerPrefs::GetInt(key, 0) != 0; }
void SetFlag(const char* key, bool on) {
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    PlayerPrefs::Save();
}
}  // namespace

bool ComfortOptions::ReduceMotion() { return Flag(kReduceMotion); }
bool ComfortOptions::SafeColours() { return Flag(kSafeColours); }
bool ComfortOptions::LargeText() { return Flag(kLargeText); }
void ComfortOptions::SetReduceMotion(bool on) { SetFlag(kReduceMotion, on); }
void ComfortOptions::SetSafeColours(bool on) { SetFlag(kSafeColours, on); }
void ComfortOptions::SetLargeText(bool on) { SetFlag(kLargeText, on); }

Color ComfortOptions::OutlineColour(Color c) {
    if (!SafeColours()) return c;
    // Strict limits on all three channels: (0.9, 0.2, 0.1) turns orange, while yellow (1, 1, 0)
    // matches neither test and stays. Alpha is kept.
    const bool reddish = c.r > 0.6f && c.g < 0.4f && c.b < 0.4f;
    const bool greenish = c.g > 0.6f && c.r < 0.4f && c.b < 0.4f;
    // Orange and blue stay apart for the common red-green deficiencies.
    if (reddish) return {1.0f, 0.55f, 0.0f, c.a};
    if (greenish) return {0.0f, 0.45f, 1.0f, c.a};
    return c;
}
