#pragma once
// The include rule of the source tree: which module may include which, read from the sources
// themselves. docs/ARCHITECTURE.md states the same rule in words.

#include <filesystem>
#include <string>
#include <vector>

namespace layout {

struct Violation {
    std::string file;  // relative to the root, e.g. "game/data/Stage.cpp"
    int line = 0;
    std::string include;  // what it includes, as written between the quotes or brackets
    std::string why;
};

// Every include under root/engine and root/game that breaks the rule.
std::vector<Violation> Check(const std::filesystem::path& root);

}  // namespace layout
