#pragma once
// The one gate every JSON reader passes before it parses or walks a document: a size cap and a
// nesting cap checked on the raw text (so a hostile file cannot exhaust the stack in any later
// recursive walk, printing included), and bounded quoting of offending values for messages.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = std::size_t{64} << 20;
    int maxDepth = 256;
};

// What is wrong with the text's size or nesting, with the line and column where the nesting
// limit is passed; nullopt when within the limits. The text need not be valid JSON. A NUL byte
// is refused here too: the parser would take it for the end and ignore the rest.
struct JsonLimitProblem {
    std::string place;    // "line 3, column 7", empty for the size
    std::string problem;  // "nested deeper than 256 levels"
};
std::optional<JsonLimitProblem> CheckJsonLimits(std::string_view text, const JsonLimits& limits = {});

// Checks the limits, then parses. Every failure (limits, syntax, a number out of range) throws
// ContentError naming `file` and the line and column.
nlohmann::json ParseJsonGuarded(std::string_view text, const std::string& file,
                                const JsonLimits& limits = {});

// "line L, column C" of a byte offset, counted from 1.
std::string TextPosition(std::string_view text, std::size_t offset);

// At most about maxBytes of a text for a message, quoted and escaped, cut on a character
// boundary, with the full size named when cut: "abc…" (50000000 bytes).
std::string QuoteExcerpt(std::string_view text, std::size_t maxBytes = 200);

// A value as compact JSON for a message, cut the same way; never builds more than it shows.
std::string BriefJson(const nlohmann::json& value, std::size_t maxBytes = 200);

}  // namespace engine
