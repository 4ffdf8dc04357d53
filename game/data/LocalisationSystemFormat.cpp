// LocalisationSystem::Format and the composite formatting it uses: "{index[,alignment][:format]}"
// with "{{" and "}}" for braces, as the game's texts were written. Numbers take the standard
// formats D, N, F, G, X (with a precision) or a custom pattern of '#', '0', ',' and '.'
// ("{0:#,###}" gives "1,500" for 1500 and "" for 0: no digit is forced).

#include "game/data/LocalisationSystem.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

using Arg = LocalisationSystem::Arg;

// Thrown by the parsing and number helpers below and caught in CompositeFormat, which turns it
// into nullopt plus the reason. Throwing lets a helper several calls deep give up without passing
// a status back through each level.
struct Failure {
    std::string why;
};

// Puts a comma wherever the count of digits still to come is a multiple of three, so "1234567"
// gets one before the 2 (six left) and one before the 5 (three left). It expects bare digits: a
// sign or fraction would be counted as digits, so callers add those afterwards. Empty input stays
// empty.
std::string Group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Rounds half away from zero to `decimals` places and splits into integer and fraction digits.
void Digits(double value, int decimals, std::string& intPart, std::string& fracPart) {
    // fabs drops the sign here, so each caller has to put it back. With 0 decimals there is no
    // dot: find gives npos, the integer part takes the whole string and the fraction stays empty.
    const std::string s = fmt::format("{:.{}f}", std::fabs(value) + 0.0, decimals);
    const size_t dot = s.find('.');
    intPart = s.substr(0, dot);
    fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

// Must not be called with a string argument, since std::get<double> would throw. FormatOne returns
// strings before any number code runs. `integral` lets D and X refuse a double even when its value
// is whole.
double AsNumber(const Arg& a, bool& integral) {
    if (const auto* i = std::get_if<long long>(&a.v)) {
        integral = true;
        return static_cast<double>(*i);
    }
    integral = false;
    return std::get<double>(a.v);
}

std::string Custom(double value, std::string_view pattern) {
    // Literal text before the first and after the last placeholder stays as written.
    const size_t first = pattern.find_first_of("#0");
    const size_t last = pattern.find_last_of("#0");
    // Without any placeholder the pattern is plain text, so it is returned as it stands and the
    // value does not appear.
    if (first == std::string_view::npos) return std::string(pattern);
    const std::string_view prefix = pattern.substr(0, first);
    const std::string_view suffix = pattern.substr(last + 1);
    const std::string_view body = pattern.substr(first, last - first + 1);
    const size_t dot = body.find('.');
    const std::string_view intPat = body.substr(0, dot);
    const std::string_view fracPat =
        dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    // Only the part between the first and last placeholder is checked; other characters are
    // accepted in the prefix and suffix but not between digits.
    for (char c : body)
        if (c != '#' && c != '0' && c != ',' && c != '.') throw Failure{"unsupported custom format"};
    const bool grouping = intPat.find(',') != std::string_view::npos;
    const size_t firstZero = intPat.find('0');
    int minInt = 0;
    if (firstZero != std::string_view::npos)
        for (size_t i = firstZero; i < intPat.size(); ++i) minInt += intPat[i] == '0' ? 1 : 0;
    // maxFrac is the number of places to round to, minFrac the position of the last '0', below
    // which trailing zeros are not trimmed. For "0.0#" they are 2 and 1, so 2.5 becomes "2.50" and
    // then "2.5", while 2 gives "2.0".
    int maxFrac = 0, minFrac = 0;
    for (size_t i = 0; i < fracPat.size(); ++i) {
        if (fracPat[i] == '0' || fracPat[i] == '#') ++maxFrac;
        if (fracPat[i] == '0') minFrac = maxFrac;
    }
    std::string ip, fp;
    Digits(value, maxFrac, ip, fp);
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // A lone zero is dropped first and the padding below restores it only if the pattern has a '0'
    // in its integer part: 0.5 gives ".5" with "#.#" but "0.5" with "0.#".
    if (ip == "0") ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    // Grouping comes after the padding so that the added zeros are grouped too: 42 with "0,000" is
    // padded to "0042" and then becomes "0,042".
    std::string number = grouping ? Group(ip) : ip;
    if (!fp.empty()) number += "." + fp;
    // Tests the rounded digits rather than the value, so -0.4 with "0" gives "0" and not "-0".
    // Empty parts count as zero, because find_first_not_of returns npos for them.
    const bool zero =
        ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) number.insert(number.begin(), '-');
    return std::string(prefix) + number + std::string(suffix);
}

// Handles a letter with up to two digits, the only shape FormatOne passes on. That check is what
// makes pattern[0] and the `c - '0'` arithmetic valid here.
std::string Standard(const Arg& a, std::string_view pattern) {
    bool integral = false;
    const double value = AsNumber(a, integral);
    const char kind = static_cast<char>(pattern[0] & ~0x20);  // upper case
    // -1 means no precision was written, which differs from an explicit 0: "N" shows two decimals,
    // "N0" none.
    int precision = -1;
    if (pattern.size() > 1) {
        precision = 0;
        for (char c : pattern.substr(1)) precision = precision * 10 + (c - '0');
        if (precision > 99) throw Failure{"precision above 99"};
    }
    const std::string sign = value < 0 ? "-" : "";
    std::string ip, fp;
    switch (kind) {
        case 'D': {
            if (!integral) throw Failure{"D needs an integer"};
            // Zeros are added before the sign, so the precision counts digits only: -7 with "D3"
            // gives "-007".
            Digits(value, 0, ip, fp);
            while (static_cast<int>(ip.size()) < precision) ip.insert(ip.begin(), '0');
            return sign + ip;
        }
        case 'N':
        case 'F': {
            Digits(value, precision < 0 ? 2 : precision, ip, fp);
            std::string s = kind == 'N' ? Group(ip) : ip;
            if (!fp.empty()) s += "." + fp;
            // The sign is left off when everything shown is zero, so -0.001 with "F2" gives
            // "0.00".
            return (ip.find_first_not_of('0') == std::string::npos &&
                    fp.find_first_not_of('0') == std::string::npos)
                       ? s
                       : sign + s;
        }
        case 'G':
            // Integers are printed from the stored long long, without the detour through double,
            // and ignore the precision. For a double, "G" and "G0" both give fmt's default form.
            if (integral) return fmt::format("{}", std::get<long long>(a.v));
            return precision > 0 ? fmt::format("{:.{}g}", value, precision) : fmt::format("{}", value);
        case 'X': {
            if (!integral) throw Failure{"X needs an integer"};
            // The unsigned cast makes a negative number print as its two's complement bits, so -1
            // gives a row of F digits instead of a minus sign. The case of the letter in the
            // pattern sets the case of the digits.
            std::string s = fmt::format("{:X}", static_cast<unsigned long long>(std::get<long long>(a.v)));
            if (pattern[0] == 'x')
                for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            while (static_cast<int>(s.size()) < precision) s.insert(s.begin(), '0');
            return s;
        }
        default: throw Failure{std::string("unknown format \"") + std::string(pattern) + "\""};
    }
}

// Picks the formatter for one argument. Alignment is not handled here; Run pads the returned text.
std::string FormatOne(const Arg& a, std::string_view pattern) {
    if (const auto* s = std::get_if<std::string>(&a.v)) return *s;  // strings ignore the format
    if (pattern.empty()) {
        if (const auto* i = std::get_if<long long>(&a.v)) return fmt::format("{}", *i);
        return fmt::format("{}", std::get<double>(a.v));
    }
    // A letter followed by at most two digits is a standard format, and everything else is a
    // custom pattern. So "N0" goes to Standard, while "#,###" and "000" go to Custom. An
    // unsupported letter such as "Q" also goes to Standard, which rejects it.
    const bool standard = std::isalpha(static_cast<unsigned char>(pattern[0])) && pattern.size() <= 3 &&
                          pattern.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    return standard
               ? Standard(a, pattern)
               : Custom(std::holds_alternative<long long>(a.v) ? static_cast<double>(std::get<long long>(a.v))
                                                               : std::get<double>(a.v),
                        pattern);
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so that alignment pads by
// characters: a two-byte "é" counts as one.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Scans the format once from left to right, copying literal text and replacing each placeholder.
// Inserted argument text is not scanned again, so braces inside an argument stay as they are. Any
// error throws, and the output built so far is lost.
std::string Run(std::string_view f, const std::vector<Arg>& args) {
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        // A '}' that closes a placeholder is consumed further down, so one met here has to be half
        // of a "}}" pair.
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            throw Failure{"a '}' without its '{' at " + std::to_string(i)};
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // Remembers where the placeholder began, for the error messages, and steps past the brace.
        const size_t open = i++;
        size_t index = 0;
        size_t digits = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            index = index * 10 + static_cast<size_t>(f[i] - '0');
            // The limit on digits also keeps the multiplication above from overflowing, however
            // long the number in the text is.
            if (++digits > 6) throw Failure{"index too large at " + std::to_string(open)};
            ++i;
        }
        if (digits == 0) throw Failure{"no index after '{' at " + std::to_string(open)};
        while (i < f.size() && f[i] == ' ') ++i;
        long alignment = 0;
        if (i < f.size() && f[i] == ',') {
            ++i;
            while (i < f.size() && f[i] == ' ') ++i;
            bool negative = false;
            if (i < f.size() && f[i] == '-') {
                negative = true;
                ++i;
            }
            size_t alignDigits = 0;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
                alignment = alignment * 10 + (f[i] - '0');
                if (++alignDigits > 4) throw Failure{"alignment too large at " + std::to_string(open)};
                ++i;
            }
            if (alignDigits == 0) throw Failure{"no alignment after ',' at " + std::to_string(open)};
            if (negative) alignment = -alignment;
            while (i < f.size() && f[i] == ' ') ++i;
        }
        std::string_view pattern;
        if (i < f.size() && f[i] == ':') {
            // The pattern runs to the next brace of either kind. Stopping at '{' makes a nested or
            // forgotten brace fail the check below instead of becoming part of the pattern. "{0:}"
            // leaves the pattern empty and acts like "{0}".
            const size_t start = ++i;
            while (i < f.size() && f[i] != '}' && f[i] != '{') ++i;
            pattern = f.substr(start, i - start);
        }
        if (i >= f.size() || f[i] != '}') throw Failure{"'{' at " + std::to_string(open) + " is not closed"};
        ++i;
        // Arguments the text never mentions are ignored; only an index past the end is an error.
        if (index >= args.size())
            throw Failure{"index " + std::to_string(index) + " but " + std::to_string(args.size()) +
                          " argument(s)"};
        std::string text = FormatOne(args[index], pattern);
        const size_t width = static_cast<size_t>(std::labs(alignment));
        const size_t len = Utf8Length(text);
        // Positive alignment puts the spaces in front, negative behind: "ab" gives "   ab" for
        // "{0,5}" and "ab   " for "{0,-5}". Text already wider than the field is kept whole.
        if (len < width) {
            if (alignment > 0)
                text.insert(0, width - len, ' ');
            else
                text.append(width - len, ' ');
        }
        out += text;
    }
    return out;
}

// Shared end of the Format overloads: looks the text up, formats it, and falls back to the key so
// the caller has something to show. `tag` is the argument count and serves only the log line.
std::string FormatOrKey(const std::string& key, const std::vector<Arg>& args, const std::string& tag) {
    std::string error;
    std::optional<std::string> out =
        LocalisationSystem::CompositeFormat(LocalisationSystem::Get(key), args, &error);
    if (out) return *out;
    engine::Log::Error("string.Format(" + tag + "): " + key);
    engine::Log::Message("  format of \"" + key + "\": " + error);
    return key;
}

}  // namespace

std::optional<std::string> LocalisationSystem::CompositeFormat(std::string_view format,
                                                               const std::vector<Arg>& args,
                                                               std::string* error) {
    try {
        return Run(format, args);
    } catch (const Failure& f) {
        // `error` is written only on failure, so after a success it still holds whatever the
        // caller had in it.
        if (error) *error = f.why;
        return std::nullopt;
    }
}

std::string LocalisationSystem::Format(const std::string& key, const Arg& a0) {
    return FormatOrKey(key, {a0}, "1");
}
std::string LocalisationSystem::Format(const std::string& key, const Arg& a0, const Arg& a1) {
    return FormatOrKey(key, {a0, a1}, "2");
}
std::string LocalisationSystem::Format(const std::string& key, const Arg& a0, const Arg& a1, const Arg& a2) {
    return FormatOrKey(key, {a0, a1, a2}, "3");
}
// Takes a list of any length, even an empty one; the text is still parsed then, so "{{" becomes
// "{" and any placeholder fails.
std::string LocalisationSystem::Format(const std::string& key, const std::vector<Arg>& args) {
    return FormatOrKey(key, args, std::to_string(args.size()));
}
