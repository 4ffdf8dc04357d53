/*
 * Scans raw JSON text for size, NUL bytes and nesting, and hands it to nlohmann's parser only once
 * the scan finds nothing. The parser's exceptions become ContentError, with a byte offset or the
 * offending token mapped back to a line and column of the same text. The rest makes text and
 * values fit for a message: both are cut to a byte budget on a character boundary, so a huge value
 * still yields a short excerpt.
 */
#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"

#include <fmt/format.h>

#include <array>

namespace engine {

namespace {

// Backs off continuation bytes so a cut never splits a UTF-8 sequence.
std::size_t CharBoundary(std::string_view text, std::size_t at) {
    // A position at or past the end is already a boundary, and text[at] has no byte to test there.
    // Inside the text, at = 1 in the two bytes C3 A9 backs off to 0.
    if (at >= text.size()) return text.size();
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, ...";
// the file and place are ours, so only the reason is kept.
std::string Reason(const std::string& what) {
    // Syntax errors lose everything before "syntax error"; other messages lose only the bracketed
    // id, so "[json.exception.out_of_range.406] number overflow parsing '1e999'" becomes "number
    // overflow parsing '1e999'".
    if (auto p = what.find("syntax error"); p != std::string::npos) return what.substr(p);
    if (auto p = what.find("] "); p != std::string::npos) return what.substr(p + 2);
    return what;
}

// Writes a value depth-first into out_ until the budget is used up. full() is asked before each
// value, so one piece may overshoot and result() trims it. With a budget of 4, [1,2,3] leaves
// "[1,2" in out_, the third element finds it full, and the result is "[1,2…"; the mark comes on
// top of the budget.
class Brief {
public:
    explicit Brief(std::size_t budget) : budget_(budget) {}

    void value(const nlohmann::json& v, int depth) {
        if (full()) return;
        if (depth > 16) return put("…");
        switch (v.type()) {
            case nlohmann::json::value_t::string: {
                const std::string& s = v.get_ref<const std::string&>();
                // Cannot wrap below zero: full() has just returned false, so out_ is shorter than
                // the budget. Cutting before escaping keeps a huge string from being copied whole,
                // though escapes may still grow the piece past the budget.
                const std::size_t room = budget_ - out_.size();
                const std::size_t cut = s.size() > room ? CharBoundary(s, room) : s.size();
                // The replace handler substitutes invalid UTF-8; the default one would throw while
                // a message is being built.
                put(nlohmann::json(s.substr(0, cut))
                        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                if (cut < s.size()) cut_ = true;
                return;
            }
            case nlohmann::json::value_t::array: {
                put("[");
                bool first = true;
                for (const auto& e : v) {
                    if (full()) return;
                    if (!first) put(",");
                    first = false;
                    value(e, depth + 1);
                }
                return put("]");
            }
            case nlohmann::json::value_t::object: {
                put("{");
                bool first = true;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (full()) return;
                    if (!first) put(",");
                    first = false;
                    // Keys take the same path as string values, so a long key is escaped and cut
                    // against the same budget.
                    value(nlohmann::json(it.key()), depth + 1);
                    put(":");
                    value(*it, depth + 1);
                }
                return put("}");
            }
            default: return put(v.dump());
        }
    }

    std::string result() {
        if (out_.size() > budget_) {
            out_.resize(CharBoundary(out_, budget_));
            cut_ = true;
        }
        if (cut_) out_ += "…";
        return std::move(out_);
    }

private:
    bool full() {
        if (out_.size() < budget_) return false;
        cut_ = true;
        return true;
    }
    void put(std::string_view s) { out_ += s; }

    std::size_t budget_;
    std::string out_;
    bool cut_ = false;
};

}  // namespace

std::optional<JsonLimitProblem> CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return JsonLimitProblem{"", fmt::format("{} bytes is more than the {} a document may hold",
                                                text.size(), limits.maxBytes)};
    // Most bytes matter to none of the rules below: one table look-up skips them.
    static constexpr auto kSpecial = [] {
        std::array<bool, 256> t{};
        for (unsigned char c : std::string_view("\"\\[]{}")) t[c] = true;
        t[0] = true;
        return t;
    }();
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) {
            // An escape covers one byte: the n of \n ends it here, an escaped quote or backslash
            // ends it in the string branch below.
            escaped = false;
            continue;
        }
        // The parser takes a NUL for the end of the text and would accept whatever follows.
        if (c == '\0') return JsonLimitProblem{TextPosition(text, i), "holds a NUL byte"};
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limits.maxDepth)
                return JsonLimitProblem{TextPosition(text, i),
                                        fmt::format("nested deeper than {} levels", limits.maxDepth)};
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

nlohmann::json ParseJsonGuarded(std::string_view text, const std::string& file, const JsonLimits& limits) {
    if (auto bad = CheckJsonLimits(text, limits)) throw ContentError(file, bad->place, bad->problem);
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and TextPosition takes an offset from 0, so byte 5
        // becomes offset 4; a byte of 0 stays at the start.
        throw ContentError(file, TextPosition(text, e.byte > 0 ? e.byte - 1 : 0),
                           "not valid JSON: " + Reason(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double; the library names the token but not where it is.
        std::string why = Reason(e.what());
        std::string place;
        // The token stands between the first and last single quote of the reason. Without one,
        // place stays empty and the reason is thrown as it is.
        if (auto open = why.find('\''), close = why.rfind('\'');
            open != std::string::npos && close > open + 1) {
            if (auto at = text.find(std::string_view(why).substr(open + 1, close - open - 1));
                at != std::string_view::npos)
                place = TextPosition(text, at);
            why = "number " + QuoteExcerpt(std::string_view(why).substr(open + 1, close - open - 1), 40) +
                  " is out of range";
        }
        throw ContentError(file, place, why);
    }
}

std::string TextPosition(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

std::string QuoteExcerpt(std::string_view text, std::size_t maxBytes) {
    const std::size_t cut = text.size() > maxBytes ? CharBoundary(text, maxBytes) : text.size();
    std::string out = "\"";
    for (std::size_t i = 0; i < cut; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // A raw control byte could break up the message, so a newline is written as \x0a.
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (cut < text.size()) out += fmt::format("… ({} bytes)", text.size());
    return out;
}

std::string BriefJson(const nlohmann::json& value, std::size_t maxBytes) {
    Brief brief(maxBytes);
    brief.value(value, 0);
    return brief.result();
}

}  // namespace engine
