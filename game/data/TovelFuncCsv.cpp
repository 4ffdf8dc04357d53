// TovelFunc::CSVRead: the reader of the stage and unlock tables.

#include "game/data/TovelFunc.h"

#include <algorithm>
#include <regex>

namespace {

// The reader's constants (kept beside the reader rather than in the shared header).
const char* const LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
// A comma followed, up to the end of the line, by an even number of double quotes: a comma
// outside quotes.
const char* const SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
const char* const TRIM_CHARS = "\"";

const std::regex& LineSplit() {
    static const std::regex re(LINE_SPLIT_RE, std::regex::ECMAScript);
    return re;
}

const std::regex& FieldSplit() {
    static const std::regex re(SPLIT_RE, std::regex::ECMAScript);
    return re;
}

// libstdc++ matches the look-ahead recursively, about one stack frame per character, so very
// long lines would exhaust the stack. Past this length the same rule is applied by counting
// quotes, which is what the expression means (tests check that the two agree).
constexpr size_t kRegexLineLimit = 2048;

// Pieces between matches, keeping empty ones, a trailing empty piece after a final separator,
// and one empty piece for empty input (std::regex_token_iterator would drop the last two).
std::vector<std::string> Split(const std::string& s, const std::regex& re) {
    std::vector<std::string> out;
    auto begin = s.cbegin();
    for (std::sregex_iterator it(s.cbegin(), s.cend(), re), end; it != end; ++it) {
        out.emplace_back(begin, (*it)[0].first);
        begin = (*it)[0].second;
    }
    out.emplace_back(begin, s.cend());
    return out;
}

std::vector<std::string> SplitFieldsByCount(const std::string& s) {
    std::vector<size_t> quotesAfter(s.size() + 1, 0);
    for (size_t i = s.size(); i-- > 0;) quotesAfter[i] = quotesAfter[i + 1] + (s[i] == '"' ? 1 : 0);
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(s.substr(start));
    return out;
}

std::vector<std::string> SplitFields(const std::string& line) {
    return line.size() <= kRegexLineLimit ? Split(line, FieldSplit()) : SplitFieldsByCount(line);
}

// Copies rather than edits in place: GCC 12 at -O3 warns falsely (-Wrestrict) on in-place
// std::string replace.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    size_t at = s.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    size_t done = 0;
    for (; at != std::string::npos; at = s.find(from, done)) {
        out.append(s, done, at - done);
        out.append(to);
        done = at + from.size();
    }
    out.append(s, done, std::string::npos);
    s.swap(out);
}

std::string CleanCell(const std::string& field) {
    const size_t first = field.find_first_not_of(TRIM_CHARS);
    if (first == std::string::npos) return {};
    std::string cell = field.substr(first, field.find_last_not_of(TRIM_CHARS) - first + 1);
    std::erase(cell, '\\');
    ReplaceAll(cell, "<br>", "\n");
    ReplaceAll(cell, "<c>", ",");
    return cell;
}

}  // namespace

// The header comes back as split; every later line whose first field is not empty comes back as
// its key (as written) followed by its cleaned cells, cut to the header's width. Fewer than two
// lines: no records at all.
std::vector<std::vector<std::string>> TovelFunc::CSVRead(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    const std::vector<std::string> lines = Split(text, LineSplit());
    if (lines.size() < 2) return records;
    records.push_back(SplitFields(lines[0]));
    const size_t width = records.front().size();
    for (size_t l = 1; l < lines.size(); ++l) {
        std::vector<std::string> fields = SplitFields(lines[l]);
        if (fields.front().empty()) continue;
        std::vector<std::string> record;
        record.reserve(std::min(width, fields.size()));
        record.push_back(std::move(fields.front()));
        for (size_t c = 1; c < width && c < fields.size(); ++c) record.push_back(CleanCell(fields[c]));
        records.push_back(std::move(record));
    }
    return records;
}
