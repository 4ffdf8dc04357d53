#pragma once
// Start-up check of the HUD and effect templates: each loads, and holds what the HUD, the pools
// and the effects rely on (a pool with its template and parent, a particle effect that returns
// itself to its pool, a popup with its text). A broken one is a ContentError naming the file, the
// object's path and what is missing (the app exits with 3), instead of a stage whose bars,
// popups or effects silently never appear.

#include <string>
#include <vector>

namespace PresentationContentCheck {

// The templates checked, by name ("ui/hud", "fx/explosion").
const std::vector<std::string>& ShippedTemplates();

// Loads the named template and checks it; throws engine::ContentError on the first problem.
void Template(const std::string& name);

// Every shipped template.
void ShippedContent();

}  // namespace PresentationContentCheck
