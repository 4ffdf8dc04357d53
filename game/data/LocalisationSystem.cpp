/*
 * Finds the text for a key in the current language and loads, selects and extends the languages
 * behind it. Text comes from a CSV table with one column per language (_dictionary) or, failing
 * that, from a key=value file for a single language (_oldDictionary); RecordReader parses the
 * bytes of both. The first lookup loads on demand, with localizationHasBeenSet recording that this
 * was tried. _languageIndex is the column of _language, or -1 while it is not worked out.
 * Selecting a language stores it in the player's options, calls the registered listeners and then
 * sends a message through the scene's canvas.
 */
#include "game/data/LocalisationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/ArabicShaper.h"
#include "game/data/LocalFile.h"

#include <algorithm>
#include <exception>

namespace {

using engine::Log;

// Both copy rather than edit in place: GCC 12 at -O3 warns falsely (-Wrestrict) on in-place
// std::string replace.
void ReplaceBackslashN(std::string& s) {
    // Most of the work is skipped when there is nothing to replace. Otherwise the two characters
    // backslash and n become one line feed, and any other backslash is copied as it stands.
    if (s.find("\\n") == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    s.swap(out);
}

// A doubled quote stands for one.
std::string Unquote(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out.push_back(s[i]);
        // Skips the second quote of a pair, so four quotes in a row give two.
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

// Reads the table one record at a time. Works on bytes: only ASCII matters to the grammar, so
// UTF-8 text passes through whole.
class RecordReader {
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit RecordReader(const std::string& bytes) : b_(bytes) {}

    // True means only that bytes are left. They may be nothing but line ends, in which case Next
    // still returns nullopt, so callers check both.
    bool canRead() const { return offset_ < b_.size(); }

    // The next record; nullopt when no data is left (or a quoted cell never closes).
    std::optional<std::vector<std::string>> Next() {
        std::vector<std::string> cells;
        std::string line;
        bool insideQuotes = false;
        size_t wordStart = 0;
        size_t scanFrom = 0;
        size_t recordLine = 0;
        // A record can span several lines, which are joined in line while wordStart marks where
        // the current cell begins. Take the line a,"x followed by y",b. The first gives the cell a
        // and opens a quote at index 2. The second is appended after a line feed, and scanning
        // goes on at index 5. The quote at index 6 closes the cell x, line feed, y, and the rest
        // gives b.
        while (canRead() || insideQuotes) {
            if (insideQuotes) {
                // Control characters are kept here, because inside quotes an empty line or a
                // leading tab belongs to the text.
                std::optional<std::string> more = ReadLine(false);
                if (!more) {
                    unclosedAt_ = recordStart_;
                    Log::Warning("localisation: a quoted cell opened on line " + std::to_string(recordLine) +
                                 " never closes; that record is dropped");
                    return std::nullopt;
                }
                ReplaceBackslashN(*more);
                // Skips the part already scanned and the joining line feed. Scanning it again
                // would take the opening quote for a closing one.
                scanFrom = line.size() + 1;
                line += "\n" + *more;
            } else {
                std::optional<std::string> first = ReadLine(true);
                if (!first) return std::nullopt;
                line = std::move(*first);
                recordStart_ = lastLineStart_;
                ReplaceBackslashN(line);
                wordStart = 0;
                scanFrom = 0;
                recordLine = lineNumber_;
            }
            for (size_t i = scanFrom; i < line.size(); ++i) {
                const char ch = line[i];
                if (ch == ',') {
                    if (!insideQuotes) {
                        cells.push_back(line.substr(wordStart, i - wordStart));
                        wordStart = i + 1;
                    }
                } else if (ch == '"') {
                    if (!insideQuotes) {
                        wordStart = i + 1;
                        insideQuotes = true;
                    } else if (i + 1 >= line.size()) {
                        // A closing quote that ends the line ends the record.
                        cells.push_back(Unquote(line.substr(wordStart, i - wordStart)));
                        return cells;
                    } else if (line[i + 1] != '"') {
                        cells.push_back(Unquote(line.substr(wordStart, i - wordStart)));
                        insideQuotes = false;
                        // The separator is consumed together with the closing quote; otherwise the
                        // loop would meet it next and add a cell of its own for it.
                        if (line[i + 1] == ',') {
                            ++i;
                            wordStart = i + 1;
                        }
                    } else {
                        ++i;  // a doubled quote inside quotes: one quote, unquoted later
                    }
                }
            }
            // The line ended inside a quoted cell, so the next line still belongs to this record.
            if (insideQuotes) continue;
            // What follows the last separator is the last cell, empty after a trailing comma.
            cells.push_back(wordStart <= line.size() ? line.substr(wordStart) : std::string());
            return cells;
        }
        return std::nullopt;
    }

    // Lines of the fallback format (control characters before each line skipped).
    std::optional<std::string> ReadLine(bool skipControlCharacters) {
        if (skipControlCharacters) {
            // The cast matters: where char is signed, the bytes of UTF-8 letters are negative and
            // would pass as control characters. Skipping also removes blank lines and the line
            // feed left over from a CR LF pair, since only one line-end character is consumed per
            // line.
            while (offset_ < b_.size() && static_cast<unsigned char>(b_[offset_]) < 32) {
                if (b_[offset_] == '\n') ++lineNumber_;
                ++offset_;
            }
        }
        if (offset_ >= b_.size()) return std::nullopt;
        size_t end = offset_;
        lastLineStart_ = offset_;
        while (end < b_.size() && b_[end] != '\n' && b_[end] != '\r') ++end;
        std::string line = b_.substr(offset_, end - offset_);
        if (end < b_.size() && b_[end] == '\n') ++lineNumber_;
        offset_ = end < b_.size() ? end + 1 : end;  // one line-end character is consumed
        if (lineNumber_ == 0) lineNumber_ = 1;
        return line;
    }

    // Where the record Next returned last starts, and where one that never closes started
    // (npos when none did).
    size_t recordStart() const { return recordStart_; }
    size_t unclosedAt() const { return unclosedAt_; }

private:
    const std::string& b_;
    size_t offset_ = 0;
    size_t lineNumber_ = 1;
    size_t lastLineStart_ = 0;
    size_t recordStart_ = 0;
    size_t unclosedAt_ = std::string::npos;
};

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(ws);
    // Text made only of white space has no first position to cut from; substr would throw on npos.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

}  // namespace

// --- state ----------------------------------------------------------------------------------

void LocalisationSystem::ResetForTests() {
    loadFunction = nullptr;
    onLocalize.clear();
    localizationHasBeenSet = false;
    _languages.clear();
    _oldDictionary.clear();
    _dictionary.clear();
    _replacement.clear();
    _languageIndex = -1;
    _language.clear();
    mMerging = false;
    optionGet = nullptr;
    optionSet = nullptr;
}

void LocalisationSystem::SetLoadFunction(LoadFunction fn) { loadFunction = std::move(fn); }
void LocalisationSystem::AddOnLocalize(std::function<void()> listener) {
    // An empty function is ignored, because calling it in Notify would throw.
    if (listener) onLocalize.push_back(std::move(listener));
}

void LocalisationSystem::SetPlayerOptionStore(std::function<std::string()> get,
                                              std::function<void(const std::string&)> set) {
    optionGet = std::move(get);
    optionSet = std::move(set);
}

// A registered getter takes precedence over the save record. Otherwise the options are loaded on
// demand, so text can be looked up before LocalFile::Initialized has run. No saved language gives
// an empty string.
std::string LocalisationSystem::PlayerOptionLanguage() {
    if (optionGet) return optionGet();
    LocalFile* file = LocalFile::Instance();
    if (!file) return {};
    if (!file->IsGameOptionLoaded) file->GameOptionLoad();
    return file->GameOptionData.language.value_or(std::string());
}

void LocalisationSystem::setPlayerOptionLanguage(const std::string& value) {
    if (optionSet) return optionSet(value);
    LocalFile* file = LocalFile::Instance();
    if (!file) return;
    if (!file->IsGameOptionLoaded) file->GameOptionLoad();
    // Changes the record and writes the whole options file, so each successful language selection
    // costs a save when no setter is registered.
    file->GameOptionData.language = value;
    file->GameOptionSave();
}

void LocalisationSystem::Notify() {
    // mMerging is raised while listeners run. A listener that changes the language again therefore
    // does not start a second round inside the first.
    if (mMerging || onLocalize.empty()) return;
    mMerging = true;
    // A listener may add listeners; they are told from the next change on.
    const std::vector<std::function<void()>> listeners = onLocalize;
    for (const auto& l : listeners) l();
    mMerging = false;
}

void LocalisationSystem::Broadcast() {
    // Only the object named "Canvas" and what lies below it get the message. Objects without a
    // handler are no error.
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
        canvas->BroadcastMessage("OnLocalize", engine::SendMessageOptions::DontRequireReceiver);
}

// --- lookups --------------------------------------------------------------------------------

std::string LocalisationSystem::Get(const std::string& key, bool /*warnIfMissing*/) {
    if (key.empty()) return {};
    // The first lookup loads the table; after that the flag keeps lookups from reading files
    // again.
    if (!localizationHasBeenSet) LoadDictionary(PlayerOptionLanguage(), false);
    if (_languages.empty()) {
        Log::Error("No localization data present");
        return {};
    }
    // May itself select a language when none is set, which also fills _languageIndex. That is why
    // the index is checked only afterwards.
    const std::string lang = language();
    if (_languageIndex == -1) {
        auto it = std::find(_languages.begin(), _languages.end(), lang);
        if (it != _languages.end()) _languageIndex = static_cast<int>(it - _languages.begin());
    }
    if (_languageIndex == -1) {
        // Falling back to the first column also changes _language, so the warning is given once
        // and not on each lookup.
        _languageIndex = 0;
        _language = _languages[0];
        Log::Warning("Language not found: " + lang);
    }
    // Replacements win over the table, and the table over the single-language dictionary. A key
    // found nowhere comes back as itself.
    if (auto r = _replacement.find(key); r != _replacement.end()) return r->second;
    if (auto d = _dictionary.find(key); d != _dictionary.end()) {
        const std::vector<std::string>& vals = d->second;
        const auto index = static_cast<size_t>(_languageIndex);
        if (index < vals.size()) {
            std::string text = vals[index];
            // An untranslated cell shows the first column: a row of "Play" and an empty second
            // cell gives "Play" in the second language too. Rows shorter than the column index end
            // the same way below.
            if (text.empty() && !vals.empty()) text = vals[0];
            if (_language.find(arabic) != std::string::npos) text = engine::ArabicShaper::Shape(text);
            return text;
        }
        return vals.empty() ? std::string() : vals[0];
    }
    if (auto o = _oldDictionary.find(key); o != _oldDictionary.end()) return o->second;
    return key;
}

bool LocalisationSystem::Has(const std::string& key) {
    if (!localizationHasBeenSet) LoadDictionary(PlayerOptionLanguage(), false);
    if (_replacement.count(key)) return true;
    // Table rows count only once a column is chosen, whereas Exists looks at the rows whatever the
    // column.
    if (_languageIndex != -1 && _dictionary.count(key)) return true;
    return _oldDictionary.count(key) != 0;
}

bool LocalisationSystem::Exists(const std::string& key) {
    if (!localizationHasBeenSet) setLanguage(PlayerOptionLanguage());
    // A key counts as existing when only its " Mobile" variant does. Replacements are not
    // considered here.
    const std::string mobile = key + " Mobile";
    if (_dictionary.count(mobile) || _oldDictionary.count(mobile)) return true;
    return _dictionary.count(key) || _oldDictionary.count(key);
}

// --- languages ------------------------------------------------------------------------------

std::string LocalisationSystem::language() {
    if (_language.empty()) {
        // Assigned before the selection runs, so a listener that asks for the language during it
        // gets this value and does not start another selection.
        _language = PlayerOptionLanguage();
        LoadAndSelect(_language);
    }
    return _language;
}

void LocalisationSystem::setLanguage(const std::string& value) {
    if (_language == value) return;
    // _language changes only when the selection succeeds, so a language the table lacks leaves
    // the current one in force.
    LoadAndSelect(value);
}

const std::vector<std::string>& LocalisationSystem::knownLanguages() {
    if (!localizationHasBeenSet) LoadDictionary(PlayerOptionLanguage(), false);
    return _languages;
}

const LocalisationSystem::Dictionary& LocalisationSystem::dictionary() {
    if (!localizationHasBeenSet) LoadDictionary(PlayerOptionLanguage(), false);
    return _dictionary;
}

void LocalisationSystem::setDictionary(Dictionary value) {
    // Marks the data as loaded, so the next lookup does not read the table over the dictionary
    // given here.
    localizationHasBeenSet = true;
    _dictionary = std::move(value);
}

bool LocalisationSystem::LoadAndSelect(const std::string& value) {
    if (!value.empty()) {
        // The table is loaded only when no rows are held. LoadDictionary may instead fall back to
        // a single-language file, which leaves _dictionary empty, so the search below does not
        // apply to it.
        if (_dictionary.empty() && !LoadDictionary(value, false)) return false;
        auto it = std::find(_languages.begin(), _languages.end(), value);
        if (it != _languages.end() && !_dictionary.empty()) {
            // The table now supplies the text, so leftovers of a single-language file must not
            // answer for keys it lacks.
            _oldDictionary.clear();
            _languageIndex = static_cast<int>(it - _languages.begin());
            _language = value;
            setPlayerOptionLanguage(value);
            Notify();
            Broadcast();
            return true;
        }
    }
    // A single-language dictionary is in force. When LoadDictionary has just read it, Set has
    // already stored the language and told the listeners, so nothing is left to do.
    if (!_oldDictionary.empty()) return true;
    // A table that is loaded stays: only its language is missing.
    if (!value.empty() && !_dictionary.empty()) {
        Log::Warning("Language not found: " + value);
        return false;
    }
    _oldDictionary.clear();
    _dictionary.clear();
    // Only an empty request clears the stored language. A name that could not be loaded leaves the
    // player's stored choice untouched.
    if (value.empty()) setPlayerOptionLanguage("");
    return false;
}

// --- loading --------------------------------------------------------------------------------

std::optional<LocalisationSystem::Bytes> LocalisationSystem::ResourceBytes(const std::string& name,
                                                                           bool table) {
    // A registered load function replaces the resource folder entirely and is asked for the table
    // under the name "Localization".
    if (loadFunction) return loadFunction(table ? std::string("Localization") : name);
    const std::string path = table ? std::string("text/localisation") : "text/" + name;
    const char* ext = table ? ".csv" : ".txt";
    try {
        // The name can come from the player's options, so one that is not a valid resource name is
        // treated like a missing file.
        if (engine::Resources::ValidateName(path) || !engine::Resources::Exists(path, ext))
            return std::nullopt;
        return engine::Resources::ReadText(path, ext);
    } catch (const std::exception& e) {
        Log::Error(std::string("localisation: cannot read ") + path + ext + ": " + e.what());
        return std::nullopt;
    }
}

bool LocalisationSystem::LoadDictionary(std::string value, bool merge) {
    std::optional<Bytes> bytes;
    if (!localizationHasBeenSet) {
        bytes = ResourceBytes("", true);
        // Raised before parsing, so a missing or unusable table is not looked for again on each
        // lookup; Reload lowers it to force another try.
        localizationHasBeenSet = true;
    }
    if (bytes && LoadCSV(*bytes, merge)) return true;
    // Without a usable table the language's own text file is tried, using the current language
    // when none was asked for.
    if (value.empty()) value = _language;
    if (value.empty()) return false;
    std::optional<Bytes> single = ResourceBytes(value, false);
    if (!single) return false;
    SetBytes(value, *single);
    return true;
}

bool LocalisationSystem::Reload() {
    localizationHasBeenSet = false;
    // Merging keeps the rows and languages already held: the file's cells overwrite theirs, and
    // keys no longer in the file stay.
    if (!LoadDictionary(_language, true)) return false;
    Notify();
    Broadcast();
    return true;
}

bool LocalisationSystem::Load(const std::string& resourceName) {
    std::optional<Bytes> bytes = ResourceBytes(resourceName, false);
    if (!bytes) {
        Log::Error("localisation: no text resource \"" + resourceName + "\"");
        return false;
    }
    // Loading a resource also switches to it: its name becomes the current and only known language
    // and is stored in the options.
    SetBytes(resourceName, *bytes);
    return true;
}

void LocalisationSystem::SetBytes(const std::string& languageName, const Bytes& bytes) {
    Set(languageName, ReadDictionary(bytes));
}

void LocalisationSystem::Set(const std::string& languageName,
                             const std::unordered_map<std::string, std::string>& dict) {
    _language = languageName;
    setPlayerOptionLanguage(languageName);
    _oldDictionary = dict;
    localizationHasBeenSet = true;
    // The column belonged to the previous language list; the next Get works it out again.
    _languageIndex = -1;
    _languages = {languageName};
    Notify();
    Broadcast();
}

void LocalisationSystem::Set(const std::string& key, const std::string& value) {
    // Goes to the single-language dictionary, so a table row with the same key still wins in Get.
    // Listeners are not told.
    _oldDictionary[key] = value;
}

void LocalisationSystem::Set(const std::string& languageName, const std::string& key,
                             const std::string& text) {
    // Called for its side effect: the table must be loaded before a column or row is added to it.
    knownLanguages();
    if (_languages.empty()) _languages = {languageName};
    auto it = std::find(_languages.begin(), _languages.end(), languageName);
    if (it == _languages.end()) {
        _languages.push_back(languageName);
        for (auto& [k, vals] : _dictionary) {
            // Existing rows are filled up to the old width before the new column gets a copy of
            // the first. With two languages and a third being added, a row holding only "Play"
            // becomes "Play", empty, "Play".
            vals.resize(_languages.size() - 1);
            vals.push_back(vals.empty() ? std::string() : vals[0]);
        }
        it = _languages.end() - 1;
    }
    const auto column = static_cast<size_t>(it - _languages.begin());
    auto [row, added] = _dictionary.try_emplace(key, std::vector<std::string>(_languages.size()));
    // A new row also gets the text in its first column, which is what Get shows for languages
    // whose cell is empty.
    if (added) row->second[0] = text;
    if (row->second.size() < _languages.size()) row->second.resize(_languages.size());
    row->second[column] = text;
}

void LocalisationSystem::ReplaceKey(const std::string& key, const std::string& val) {
    // An empty value removes the replacement, so a key cannot be replaced by empty text.
    if (val.empty())
        _replacement.erase(key);
    else
        _replacement[key] = val;
}

void LocalisationSystem::ClearReplacements() { _replacement.clear(); }

bool LocalisationSystem::LoadCSV(const Bytes& bytes, bool merge) {
    if (bytes.empty()) return false;
    RecordReader reader(bytes);
    std::optional<std::vector<std::string>> header = reader.Next();
    if (!header || header->size() < 2) return false;
    // The first heading stands above the keys. What remains are the languages, in column order.
    header->erase(header->begin());
    // With no language chosen yet, lowering the flag makes the plain load below take the one from
    // the options. A language already chosen is kept.
    if (_language.empty()) localizationHasBeenSet = false;

    std::vector<int> columns(header->size());
    if (!merge || _languages.empty()) {
        // Merging into nothing is a plain load, and from here on it is treated as one.
        merge = false;
        _dictionary.clear();
        _languages = *header;
        if (!localizationHasBeenSet) {
            _language = PlayerOptionLanguage();
            // Nothing stored yet (a first launch before any selection): the first column.
            if (_language.empty()) _language = _languages[0];
            localizationHasBeenSet = true;
        }
        for (size_t i = 0; i < _languages.size(); ++i) {
            columns[i] = static_cast<int>(i);
            if (_languages[i] == _language) _languageIndex = static_cast<int>(i);
        }
    } else {
        // columns maps each column of the file to its place in _languages. With English and Korean
        // loaded, a file headed Korean, Japanese adds Japanese as the third language and gives 1
        // and 2.
        for (size_t i = 0; i < header->size(); ++i) {
            auto it = std::find(_languages.begin(), _languages.end(), (*header)[i]);
            if (it == _languages.end()) {
                _languages.push_back((*header)[i]);
                for (auto& [k, vals] : _dictionary) {
                    vals.resize(_languages.size() - 1);
                    vals.push_back(vals.empty() ? std::string() : vals[0]);
                }
                it = _languages.end() - 1;
            }
            columns[i] = static_cast<int>(it - _languages.begin());
        }
    }

    while (reader.canRead()) {
        std::optional<std::vector<std::string>> record = reader.Next();
        // A record that never closes ends the loading here; the rows added before it are kept.
        if (!record || record->empty()) break;
        AddCSV(*record, columns, merge);
    }
    Notify();
    // After a plain load only the listeners are told. LoadAndSelect sends the message itself once
    // the language is selected.
    if (merge) Broadcast();
    return true;
}

void LocalisationSystem::AddCSV(const std::vector<std::string>& record, const std::vector<int>& columns,
                                bool merge) {
    // Rows without a key or without any text cell are passed over.
    if (record.size() < 2 || record[0].empty()) return;
    const std::string& key = record[0];
    try {
        if (merge) {
            // Creates the row when the key is new. Only cells present in the record are written:
            // with columns 1 and 2 and a single text cell, column 1 changes and column 2 keeps its
            // text. An empty cell that is present does overwrite.
            std::vector<std::string>& vals = _dictionary[key];
            if (vals.size() < _languages.size()) vals.resize(_languages.size());
            for (size_t i = 1; i < record.size() && i - 1 < columns.size(); ++i)
                vals[static_cast<size_t>(columns[i - 1])] = record[i];
            return;
        }
        std::vector<std::string> vals(record.begin() + 1, record.end());
        // Cells beyond the last heading are cut off. A short row stays short, and Get then uses
        // its first column.
        if (vals.size() > _languages.size()) vals.resize(_languages.size());
        auto [it, added] = _dictionary.try_emplace(key, vals);
        if (!added) {
            // The later of two rows with the same key wins. vals can still be moved from here,
            // since try_emplace was given a copy.
            it->second = std::move(vals);
            Log::Warning("Localization key '" + key + "' is already present");
        }
    } catch (const std::exception& e) {
        Log::Error("Unable to add '" + key + "' to the Localization dictionary.\n" + e.what());
    }
}

std::unordered_map<std::string, std::string> LocalisationSystem::ReadDictionary(const Bytes& bytes) {
    std::unordered_map<std::string, std::string> dict;
    RecordReader reader(bytes);
    while (std::optional<std::string> line = reader.ReadLine(true)) {
        if (line->rfind("//", 0) == 0) continue;
        const size_t eq = line->find('=');
        // Splits at the first equals sign, so "a = b=c" gives the key a and the value b=c. Lines
        // with nothing on either side of it are skipped.
        if (eq == std::string::npos || eq == 0 || eq + 1 >= line->size()) continue;
        const std::string key = Trim(line->substr(0, eq));
        std::string value = Trim(line->substr(eq + 1));
        // Done after trimming, so a line break written at the end of a value survives.
        ReplaceBackslashN(value);
        dict[key] = value;
    }
    return dict;
}

std::vector<LocalisationSystem::NumberedRecord> LocalisationSystem::ReadNumberedRecords(
    const Bytes& bytes, size_t* unclosedLine) {
    const auto lineOf = [&bytes](size_t offset) {
        return 1 + static_cast<size_t>(
                       std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
    std::vector<NumberedRecord> out;
    RecordReader reader(bytes);
    while (reader.canRead()) {
        std::optional<std::vector<std::string>> record = reader.Next();
        // Records read before an unclosed quote are still returned, and unclosedLine tells where
        // the broken one starts. It is 0 when every quoted cell closed.
        if (!record || record->empty()) break;
        out.push_back({lineOf(reader.recordStart()), std::move(*record)});
    }
    if (unclosedLine)
        *unclosedLine = reader.unclosedAt() == std::string::npos ? 0 : lineOf(reader.unclosedAt());
    return out;
}

// The header comes back as the first record, like any other row. Reading stops at a quoted cell
// that never closes, which is reported only in the log.
std::vector<std::vector<std::string>> LocalisationSystem::ReadRecords(const Bytes& bytes) {
    std::vector<std::vector<std::string>> out;
    RecordReader reader(bytes);
    while (reader.canRead()) {
        std::optional<std::vector<std::string>> record = reader.Next();
        if (!record || record->empty()) break;
        out.push_back(std::move(*record));
    }
    return out;
}
