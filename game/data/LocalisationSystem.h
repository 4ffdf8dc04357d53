#pragma once
// Every text the player sees: one table (text resource "localisation") whose header names the
// languages and whose rows give each key's text per language, the selected language kept in
// step with the options record, lookups with fallbacks, and the "OnLocalize" refresh of the
// localised components under "Canvas" when the language changes. Texts of a language whose
// name contains "Arabic" are shaped for right-to-left display.
//
// Static state, main thread only. Nothing is loaded before the first lookup or language change.
//
// Index: state · lookups · formatting · languages · loading · the table reader.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

class LocalisationSystem {
public:
    LocalisationSystem() = delete;

    using Bytes = std::string;  // raw resource bytes (UTF-8 text)
    using LoadFunction = std::function<std::optional<Bytes>(const std::string& name)>;
    using Dictionary = std::unordered_map<std::string, std::vector<std::string>>;

    // --- lookups ------------------------------------------------------------------------------

    // The text of `key` in the selected language; empty for an empty key or when nothing is
    // loaded. A key the table lacks gives its fallback text, else the key itself.
    static std::string Get(const std::string& key, bool warnIfMissing = false);
    static std::string Localize(const std::string& key) { return Get(key, false); }
    static bool Has(const std::string& key);
    // The key with " Mobile" appended, or the key itself, is in the table or the fallback texts.
    static bool Exists(const std::string& key);

    // --- formatting ---------------------------------------------------------------------------

    // One argument of a composite format ("{0}", "{1:#,###}", "{0,-5}").
    struct Arg {
        std::variant<long long, double, std::string> v;
        template <class T>
        requires std::is_integral_v<T> Arg(T i)
            : v(static_cast<long long>(i)) {}  // NOLINT: implicit on purpose, like object
        Arg(double d) : v(d) {}
        Arg(float f) : v(static_cast<double>(f)) {}
        Arg(std::string s) : v(std::move(s)) {}
        Arg(const char* s) : v(std::string(s)) {}
    };
    // The text of `key` formatted with the arguments; on a format error logs
    // "string.Format(n): <key>" and returns the key.
    static std::string Format(const std::string& key, const Arg& a0);
    static std::string Format(const std::string& key, const Arg& a0, const Arg& a1);
    static std::string Format(const std::string& key, const Arg& a0, const Arg& a1, const Arg& a2);
    static std::string Format(const std::string& key, const std::vector<Arg>& args);
    // The composite formatting itself, without the lookup: nullopt (with why) on a bad format.
    static std::optional<std::string> CompositeFormat(std::string_view format, const std::vector<Arg>& args,
                                                      std::string* error = nullptr);

    // --- languages ----------------------------------------------------------------------------

    // The selected language; when none is, the stored one is loaded and selected first.
    static std::string language();
    static void setLanguage(const std::string& value);
    static const std::vector<std::string>& knownLanguages();
    static const Dictionary& dictionary();
    static void setDictionary(Dictionary value);
    static bool isActive() { return true; }
    // The stored language (the options record's `language`); written at every selection.
    static std::string PlayerOptionLanguage();
    static void setPlayerOptionLanguage(const std::string& value);
    // Where PlayerOptionLanguage lives: the options record of LocalFile by default; tests and
    // tools may keep it elsewhere. Empty functions restore the default.
    static void SetPlayerOptionStore(std::function<std::string()> get,
                                     std::function<void(const std::string&)> set);

    // --- loading ------------------------------------------------------------------------------

    static bool Reload();
    // Single-language fallback texts ("key = value" lines): from the text resource
    // text/<name>.txt, from bytes, or ready made.
    static bool Load(const std::string& resourceName);
    // (Set of a language and its bytes; named apart since bytes are a std::string here.)
    static void SetBytes(const std::string& languageName, const Bytes& bytes);
    static void Set(const std::string& languageName,
                    const std::unordered_map<std::string, std::string>& dict);
    static void Set(const std::string& key, const std::string& value);
    // One table text; a language the table lacks becomes a new column (existing rows copy
    // their first-language text into it).
    static void Set(const std::string& languageName, const std::string& key, const std::string& text);
    static void ReplaceKey(const std::string& key, const std::string& val);
    static void ClearReplacements();
    static bool LoadCSV(const Bytes& bytes, bool merge = false);
    static bool LoadDictionary(std::string value, bool merge = false);
    static bool LoadAndSelect(const std::string& value);

    // Supplies resource bytes instead of the built-in resources ("Localization" for the table,
    // a language name for a fallback file).
    static void SetLoadFunction(LoadFunction fn);
    // Told after each language change or load.
    static void AddOnLocalize(std::function<void()> listener);

    // Parses the fallback format.
    static std::unordered_map<std::string, std::string> ReadDictionary(const Bytes& bytes);
    // Splits table bytes into records by the table's rules (see the cpp); for tools and tests.
    static std::vector<std::vector<std::string>> ReadRecords(const Bytes& bytes);
    // The same records with the line each starts on (from 1); `unclosedLine` gets the line of a
    // quoted cell that never closes, 0 when there is none.
    struct NumberedRecord {
        size_t line;
        std::vector<std::string> cells;
    };
    static std::vector<NumberedRecord> ReadNumberedRecords(const Bytes& bytes,
                                                           size_t* unclosedLine = nullptr);

    // The selection, for tests and the state dump.
    static int languageIndex() { return _languageIndex; }

    // Test-only: back to the state at process start (hooks too).
    static void ResetForTests();

private:
    static void Notify();
    static void Broadcast();
    static std::optional<Bytes> ResourceBytes(const std::string& name, bool table);
    static void AddCSV(const std::vector<std::string>& record, const std::vector<int>& columns, bool merge);

    inline static LoadFunction loadFunction;
    inline static std::vector<std::function<void()>> onLocalize;
    inline static bool localizationHasBeenSet = false;
    inline static std::vector<std::string> _languages;
    inline static std::unordered_map<std::string, std::string> _oldDictionary;
    inline static Dictionary _dictionary;
    inline static std::unordered_map<std::string, std::string> _replacement;
    inline static int _languageIndex = -1;
    inline static std::string _language;
    inline static bool mMerging = false;
    inline static const std::string arabic = "Arabic";

    inline static std::function<std::string()> optionGet;
    inline static std::function<void(const std::string&)> optionSet;
};
