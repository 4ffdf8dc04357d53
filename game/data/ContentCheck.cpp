/*
 * Checks the game's tables and its item catalogue against the resources they name, and throws at
 * the first fault with the file, the place in it and the reason. `ShippedContent` reads the text
 * tables, then loads the catalogue and hands it to `Catalogue`. The stage and unlock tables share
 * `Table`, which settles the layout before their own cells are read; the localisation table goes
 * through the game's record reader instead. Catalogue checks follow references from an item to its
 * prefab, and for models, sounds and dances into that prefab's JSON.
 */
#include "game/data/ContentCheck.h"

#include "engine/core/ContentError.h"
#include "engine/core/JsonGuard.h"
#include "engine/core/Resources.h"
#include "engine/text/Utf8.h"
#include "game/data/GameData.h"
#include "game/data/MinigunData.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <charconv>
#include <map>
#include <set>
#include <vector>

namespace ContentCheck {

namespace {

using engine::ContentError;

std::string Line(std::size_t n) { return fmt::format("line {}", n); }

void CheckText(std::string_view text, const std::string& file) {
    // Refusing blank text here is what lets `Table` take `lines[0]` as the header without a check
    // of its own.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ContentError(file, Line(1), "the table is empty");
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') ++line;
        auto c = engine::Utf8::DecodeStrict(text.substr(i));
        if (!c) throw ContentError(file, Line(line), fmt::format("byte {} is not valid UTF-8", i + 1));
        if (c->codePoint == 0) throw ContentError(file, Line(line), "holds a NUL byte");
        i += c->length;
    }
}

// The physical lines, split the way the table reader splits them (\r\n, \n\r, \n or \r).
std::vector<std::string_view> Lines(std::string_view text) {
    // The pieces are views into `text`, so they are valid only as long as the caller's text is.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.push_back(text.substr(start, i - start));
        // Two different line-end characters in a row make one break, two equal ones make two. So
        // "a\r\nb" gives two lines, while "a\n\nb" gives three with a blank one between, and line
        // numbers stay right.
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != text[i])
            ++i;
        start = i + 1;
    }
    // The rest after the last break is kept even when empty, so text that ends in a line break
    // yields a final blank line, which `Table` trims.
    out.push_back(text.substr(start));
    return out;
}

// Cells separated by commas outside quotes, quotes dropped, as the reader keeps them.
std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// `line` is the number in the file counted from 1, kept for messages; `cells[0]` is the key and
// the other cells follow the header's order.
struct Row {
    std::size_t line;
    std::vector<std::string> cells;
};

// Checks the shape every table shares: the header holds exactly `columns` after the key column,
// every row has a whole-number key counting 1, 2, 3 ... and one cell per column. Returns the
// rows with their line numbers.
std::vector<Row> Table(std::string_view text, const std::string& file,
                       const std::vector<std::string>& columns) {
    CheckText(text, file);
    std::vector<std::string_view> lines = Lines(text);
    // Only trailing blank lines are forgiven. One in the middle stays and fails below, because its
    // key is empty.
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
        lines.pop_back();
    // Quotes are counted line by line, so in these tables a quoted cell cannot run on to the next
    // line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::count(lines[i].begin(), lines[i].end(), '"') % 2 != 0)
            throw ContentError(file, Line(i + 1), "a quote is opened and never closed");

    const std::vector<std::string> header = Cells(lines[0]);
    // Columns may stand in any order. An unknown name and a repeated name are refused in the loop,
    // and a missing one after it, which together leave exactly the wanted set. The title of the
    // key column, at index 0, is not looked at.
    std::set<std::string> seen;
    for (std::size_t c = 1; c < header.size(); ++c) {
        if (std::find(columns.begin(), columns.end(), header[c]) == columns.end())
            throw ContentError(file, Line(1),
                               fmt::format("unknown column {} (the columns are {})",
                                           engine::QuoteExcerpt(header[c], 40), fmt::join(columns, ", ")));
        if (!seen.insert(header[c]).second)
            throw ContentError(file, Line(1), fmt::format("column \"{}\" is written twice", header[c]));
    }
    for (const std::string& want : columns)
        if (!seen.count(want)) throw ContentError(file, Line(1), fmt::format("no column \"{}\"", want));
    if (lines.size() < 2) throw ContentError(file, Line(1), "the table has a header and no rows");

    std::vector<Row> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Row row{i + 1, Cells(lines[i])};
        const std::string& key = row.cells[0];
        int value = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
        // `from_chars` stops at the first character it cannot use and reports overflow in `ec`, so
        // "12a" fails on `end` and a huge number on `ec`. It would accept "007" and "-1", which
        // the last two conditions refuse. A lone "0" passes here and fails the count below.
        const bool whole = !key.empty() && ec == std::errc() && end == key.data() + key.size() &&
                           (key.size() == 1 || key[0] != '0') && key[0] != '-';
        if (!whole)
            throw ContentError(
                file, Line(row.line),
                fmt::format("the key {} is not a whole number", engine::QuoteExcerpt(key, 40)));
        // A row is stored only after it passes, so `rows.size() + 1` is the next key due: with two
        // rows stored it must be 3. Gaps, repeats and swapped rows all fail here.
        if (value != static_cast<int>(rows.size()) + 1)
            throw ContentError(
                file, Line(row.line),
                fmt::format("the key is {} where {} comes next (keys count 1, 2, 3 ... in order)", value,
                            rows.size() + 1));
        // Equal cell counts are what let `Cell` use a header index on any row without a range
        // check.
        if (row.cells.size() != header.size())
            throw ContentError(
                file, Line(row.line),
                fmt::format("{} cells where the header has {}", row.cells.size(), header.size()));
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::string& Cell(const Row& row, const std::vector<std::string>& header, std::string_view column) {
    // The search skips index 0, so the key column cannot be fetched by its title.
    for (std::size_t c = 1; c < header.size(); ++c)
        if (header[c] == column) return row.cells[c];
    // The result is a reference, so the fallback for an unknown column has to outlive the call.
    // Otherwise it points into `row`, which the caller must keep.
    static const std::string none;
    return none;
}

// --- the catalogue's templates -------------------------------------------------------------------

// The avatar every skin, weapon and dance is shown on.
constexpr const char* kAvatarPrefab = "characters/player_avatar";

std::string Stripped(const std::string& ref, std::string_view prefix) {
    // `rfind` with position 0 tests only the start of the string. "prefab:a/b" becomes "a/b", and
    // a reference without the prefix comes back unchanged.
    return ref.rfind(prefix, 0) == 0 ? ref.substr(prefix.size()) : ref;
}

std::string PrefabFile(const std::string& name) { return "prefabs/" + name + ".prefab.json"; }

nlohmann::json ReadPrefab(const std::string& name) {
    return engine::ParseJsonGuarded(engine::Resources::ReadText("prefabs/" + name, ".prefab.json"),
                                    PrefabFile(name));
}

// Calls `visit(object, path)` for every object of a prefab, paths as "Root/Child/...".
template <class Visit>
void EachObject(const nlohmann::json& objects, const std::string& parent, Visit& visit) {
    // Parents are visited before their children, and anything that is not an array or an object is
    // passed over. `visit` is taken by reference, so one visitor gathers its result over the whole
    // tree.
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
        if (!o.is_object()) continue;
        const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", std::string("?"));
        visit(o, path);
        if (auto kids = o.find("children"); kids != o.end()) EachObject(*kids, path, visit);
    }
}

// `field` of `item` (in `file`) names a prefab that exists; returns its name.
std::string NeedPrefab(const std::string& ref, const std::string& file, const ItemData& item,
                       const char* field) {
    const std::string place = item.name() + "/" + field;
    if (ref.empty()) throw ContentError(file, place, "is empty: the item has nothing to show or play");
    const std::string name = Stripped(ref, "prefab:");
    // `ValidateName` gives a reason when the name is bad and nothing when it is fine. It comes
    // before the lookup, so a malformed name is reported as such and not as a missing prefab.
    if (auto why = engine::Resources::ValidateName(name))
        throw ContentError(file, place, fmt::format("\"{}\" is not a prefab name: {}", name, *why));
    if (!engine::Resources::Exists("prefabs/" + name, ".prefab.json"))
        throw ContentError(file, place, fmt::format("no prefab \"{}\" ({})", name, PrefabFile(name)));
    return name;
}

void CheckModel(const std::string& name) {
    const nlohmann::json doc = ReadPrefab(name);
    // One renderer anywhere in the tree is enough. The type is matched by the substring
    // "Renderer", so "MeshRenderer" counts as well as "Renderer" itself.
    bool draws = false;
    auto visit = [&](const nlohmann::json& o, const std::string&) {
        if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
            for (const auto& c : *comps)
                if (c.is_object() && c.value("type", std::string()).find("Renderer") != std::string::npos)
                    draws = true;
    };
    EachObject(doc.value("objects", nlohmann::json::array()), "", visit);
    if (!draws) throw ContentError(PrefabFile(name), "", "the model has no renderer: nothing would be drawn");
}

void CheckSoundObject(const std::string& name) {
    const nlohmann::json doc = ReadPrefab(name);
    // A throw inside the visitor ends the walk at the first source with a bad clip; the count
    // afterwards catches a prefab that has no source at all. The clip "clip:a" must exist as
    // sounds/a.sound.json.
    int sources = 0;
    auto visit = [&](const nlohmann::json& o, const std::string& path) {
        auto comps = o.find("components");
        if (comps == o.end() || !comps->is_array()) return;
        for (const auto& c : *comps) {
            if (!c.is_object() || c.value("type", std::string()) != "AudioSource") continue;
            ++sources;
            const auto clip = c.find("clip");
            if (clip == c.end() || !clip->is_string() || clip->get<std::string>().empty())
                throw ContentError(PrefabFile(name), path, "the audio source has no clip");
            const std::string sound = Stripped(clip->get<std::string>(), "clip:");
            if (engine::Resources::ValidateName(sound) ||
                !engine::Resources::Exists("sounds/" + sound, ".sound.json"))
                throw ContentError(PrefabFile(name), path,
                                   fmt::format("no sound \"{}\" (sounds/{}.sound.json)", sound, sound));
        }
    };
    EachObject(doc.value("objects", nlohmann::json::array()), "", visit);
    if (sources == 0) throw ContentError(PrefabFile(name), "", "the sound object holds no audio source");
}

void CheckPicture(const ItemData& item, const std::string& file, const std::string& picture,
                  const char* field) {
    // A picture is optional, so an empty name passes; a name that is given must resolve to an SVG
    // sprite.
    if (picture.empty()) return;
    if (engine::Resources::ValidateName(picture) || !engine::Resources::Exists("sprites/" + picture, ".svg"))
        throw ContentError(file, item.name() + "/" + field,
                           fmt::format("no picture \"{}\" (sprites/{}.svg)", picture, picture));
}

// The player rig holds one scope overlay per style; a weapon picks one by its index.
constexpr const char* kPlayerRigPrefab = "player/player_rig";

// The number of overlays, or none to compare with when there is no rig (a catalogue checked on
// its own, away from the game's resources).
std::optional<std::size_t> ScopeOverlayCount() {
    if (!engine::Resources::Exists(std::string("prefabs/") + kPlayerRigPrefab, ".prefab.json"))
        return std::nullopt;
    const nlohmann::json rig = ReadPrefab(kPlayerRigPrefab);
    // If the rig has several managers, the longest list counts. A rig without any gives 0, which
    // makes every scope index fail, unlike the missing rig above, which switches the comparison
    // off.
    std::size_t count = 0;
    auto visit = [&](const nlohmann::json& o, const std::string&) {
        if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
            for (const auto& c : *comps)
                if (c.is_object() && c.value("type", std::string()) == "ScopeActionManager")
                    if (auto list = c.find("listScopeActions"); list != c.end() && list->is_array())
                        count = std::max(count, list->size());
    };
    EachObject(rig.value("objects", nlohmann::json::array()), "", visit);
    return count;
}

void CheckWeapon(const WeaponData& w, std::optional<std::size_t> scopes) {
    const std::string file = "items/weapons.json";
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. With 5 overlays the indexes 0 to 4 pass, the same range `ScopeActionManager::At`
    // accepts; outside it, opening the scope would do nothing.
    if (scopes && (w.scopeIndex < 0 || static_cast<std::size_t>(w.scopeIndex) >= *scopes))
        throw ContentError(file, w.name() + "/scopeIndex",
                           fmt::format("{} is outside the {} scope overlays of {}", w.scopeIndex, *scopes,
                                       PrefabFile(kPlayerRigPrefab)));
    // `NeedPrefab` proves that the prefab exists before its JSON is opened. Model and sound are
    // required for every weapon and are looked into, while for projectiles only the prefab's
    // existence is checked.
    CheckModel(NeedPrefab(w.prefab, file, w, "prefab"));
    CheckSoundObject(NeedPrefab(w.sound, file, w, "sound"));
    // Every kind but the pistol shows its bullet: the rocket's tracer is what explodes.
    if (w.Kind() != "PistolData" || !w.bulletProjectile.empty())
        NeedPrefab(w.bulletProjectile, file, w, "bulletProjectile");
    if (!w.feverProjectile.empty()) NeedPrefab(w.feverProjectile, file, w, "feverProjectile");
    // `prefabFPS` is a field of `MinigunData`, so the cast both finds the weapons that have it and
    // gives access to it; for them it is required.
    if (const auto* minigun = dynamic_cast<const MinigunData*>(&w))
        NeedPrefab(minigun->prefabFPS, file, w, "prefabFPS");
    CheckPicture(w, file, w.sprite, "sprite");
    CheckPicture(w, file, w.unlock, "unlock");
}

void CheckSkin(const SkinData& skin) {
    const std::string file = "items/skins.json";
    if (skin.Materials().empty())
        throw ContentError(file, skin.name() + "/materials",
                           "is empty: the avatar would keep the last skin's look");
    // The place in the message carries the index, as in "name/materials[2]", counted from 0 like
    // the JSON array.
    for (std::size_t i = 0; i < skin.Materials().size(); ++i) {
        const std::string& m = skin.Materials()[i];
        if (engine::Resources::ValidateName(m) ||
            !engine::Resources::Exists("materials/" + m, ".material.json"))
            throw ContentError(file, fmt::format("{}/materials[{}]", skin.name(), i),
                               fmt::format("no material \"{}\" (materials/{}.material.json)", m, m));
    }
    // Having no mesh name is allowed, but a name that is given needs its parts file.
    if (!skin.SkinMesh().empty() && !engine::Resources::Exists("meshes/" + skin.SkinMesh(), ".parts.json"))
        throw ContentError(file, skin.name() + "/skinMesh", fmt::format("no mesh \"{}\"", skin.SkinMesh()));
    CheckPicture(skin, file, skin.sprite, "sprite");
    CheckPicture(skin, file, skin.unlock, "unlock");
}

// State name -> clip name of the avatar's controller.
std::map<std::string, std::string> AvatarStates() {
    const nlohmann::json avatar = ReadPrefab(kAvatarPrefab);
    // The first Animator in tree order with a non-empty controller wins; `controller.empty()` in
    // the visitor keeps later ones from replacing it.
    std::string controller;
    auto visit = [&](const nlohmann::json& o, const std::string&) {
        if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
            for (const auto& c : *comps)
                if (controller.empty() && c.is_object() && c.value("type", std::string()) == "Animator")
                    controller = Stripped(c.value("controller", std::string()), "controller:");
    };
    EachObject(avatar.value("objects", nlohmann::json::array()), "", visit);
    if (controller.empty())
        throw ContentError(PrefabFile(kAvatarPrefab), "", "the avatar has no animator controller");
    const std::string file = "anim/" + controller + ".controller.json";
    const nlohmann::json doc =
        engine::ParseJsonGuarded(engine::Resources::ReadText("anim/" + controller, ".controller.json"), file);
    // `emplace` does not overwrite, so when two layers have a state of the same name, the clip of
    // the earlier layer is the one checked.
    std::map<std::string, std::string> states;
    for (const auto& layer : doc.value("layers", nlohmann::json::array()))
        for (const auto& state : layer.value("states", nlohmann::json::array()))
            if (state.is_object()) states.emplace(state.value("name", ""), state.value("clip", ""));
    return states;
}

void CheckDance(const DanceData& dance, const std::map<std::string, std::string>& states) {
    const std::string file = "items/dances.json";
    // The two names must agree first, because the state below is looked up by the dance's own
    // name.
    if (dance.DanceAnimationName() != dance.name())
        throw ContentError(file, dance.name() + "/danceAnimationName",
                           fmt::format("is \"{}\": the finale plays the state named after the dance",
                                       dance.DanceAnimationName()));
    auto state = states.find(dance.name());
    if (state == states.end())
        throw ContentError(file, dance.name(),
                           fmt::format("the avatar ({}) has no animator state \"{}\"",
                                       PrefabFile(kAvatarPrefab), dance.name()));
    const std::string& clip = state->second;
    // Follows the last link of the chain from dance to state to clip. A state without a clip fails
    // too, since the dance would have nothing to play.
    if (clip.empty() || engine::Resources::ValidateName(clip) ||
        !engine::Resources::Exists("anim/" + clip, ".clip.json"))
        throw ContentError(
            file, dance.name(),
            fmt::format("the avatar's state \"{}\" plays clip \"{}\", and anim/{}.clip.json is missing",
                        dance.name(), clip, clip));
    CheckPicture(dance, file, dance.sprite, "sprite");
    CheckPicture(dance, file, dance.unlock, "unlock");
}

}  // namespace

void Catalogue(const GameData& catalogue) {
    // The rig is read once and the count shared by both weapon lists, instead of parsing the
    // prefab again for each weapon.
    const std::optional<std::size_t> scopes = ScopeOverlayCount();
    for (const auto& w : catalogue.weaponDatas) CheckWeapon(*w, scopes);
    for (const auto& w : catalogue.stageWeaponDatas) CheckWeapon(*w, scopes);
    for (const auto& s : catalogue.skinDatas) CheckSkin(*s);
    // Leaving early means that a catalogue without dances does not need the avatar prefab or its
    // controller.
    if (catalogue.danceDatas.empty()) return;
    const auto states = AvatarStates();
    for (const auto& d : catalogue.danceDatas) CheckDance(*d, states);
}

void StageTable(std::string_view text, const std::string& file) {
    const std::vector<Row> rows = Table(text, file, TableManager::StageColumns());
    // `Table` returns only the rows, so the header is split again to find columns by name. Taking
    // the first line is fine here because `Table` would have thrown on blank text.
    const std::vector<std::string> header = Cells(Lines(text)[0]);
    for (const Row& row : rows) {
        if (Cell(row, header, "Stage").empty())
            throw ContentError(file, Line(row.line), "the Stage cell is empty");
        const std::string& scene = Cell(row, header, "scene");
        // Only the form of the name is checked, not whether such a scene exists.
        if (auto why = engine::Resources::ValidateName(scene))
            throw ContentError(
                file, Line(row.line),
                fmt::format("the scene {} is not a scene name: {}", engine::QuoteExcerpt(scene, 40), *why));
    }
}

void UnlockTable(std::string_view text, const std::string& file) {
    const std::vector<Row> rows = Table(text, file, TableManager::UnlockItemColumns());
    const std::vector<std::string> header = Cells(Lines(text)[0]);
    for (const Row& row : rows) {
        if (Cell(row, header, "Name").empty())
            throw ContentError(file, Line(row.line), "the Name cell is empty");
        // Looser than the key check in `Table`: "-5" and "05" pass, while "5.0", "+5", "5 " and an
        // empty cell are refused because the whole cell has to be used up by the number.
        for (const char* column : {"DesiredValue", "DesiredValueStep"}) {
            const std::string& cell = Cell(row, header, column);
            int value = 0;
            auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
            if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size())
                throw ContentError(
                    file, Line(row.line),
                    fmt::format("{} {} is not a whole number", column, engine::QuoteExcerpt(cell, 40)));
        }
        for (const char* column : {"Immediately", "NoAD"}) {
            const std::string& cell = Cell(row, header, column);
            // The match is exact, so "true" in lower case or a cell with a stray space is refused.
            if (cell != "TRUE" && cell != "FALSE")
                throw ContentError(
                    file, Line(row.line),
                    fmt::format("{} must be TRUE or FALSE, not {}", column, engine::QuoteExcerpt(cell, 40)));
        }
    }
}

void LocalisationTable(std::string_view text, const std::string& file) {
    CheckText(text, file);
    std::size_t unclosed = 0;
    // Reading with the game's own reader means the check sees the same records as the game does.
    // Lines count from 1, so 0 in `unclosed` can stand for no open quote.
    const std::vector<LocalisationSystem::NumberedRecord> records =
        LocalisationSystem::ReadNumberedRecords(std::string(text), &unclosed);
    if (unclosed != 0) throw ContentError(file, Line(unclosed), "a quoted cell opened here never closes");
    if (records.empty() || records.front().cells.size() < 2)
        throw ContentError(file, Line(1), "the header must be the key column and at least one language");
    // The header sets the width for all records, key column included: 4 cells mean a key and 3
    // languages. A language without a text still needs its empty cell.
    const std::size_t width = records.front().cells.size();
    std::set<std::string> keys;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& record = records[r];
        if (record.cells.empty() || record.cells[0].empty())
            throw ContentError(file, Line(record.line), "the key is empty");
        if (record.cells.size() != width)
            throw ContentError(file, Line(record.line),
                               fmt::format("{} cells where the header has {}", record.cells.size(), width));
        // `insert` reports false for a key already in the set, so the message points at the second
        // use, not the first. Unlike the numbered tables, keys here are free text in any order.
        if (!keys.insert(record.cells[0]).second)
            throw ContentError(
                file, Line(record.line),
                fmt::format("the key {} is written twice", engine::QuoteExcerpt(record.cells[0], 60)));
    }
    // A table with only a header skips the loop above and is caught here.
    if (records.size() < 2) throw ContentError(file, Line(1), "the table has a header and no rows");
}

void ShippedContent() {
    using engine::Resources;
    // The stage table's name comes from a default-built `ConfigData`, so changing that default
    // also changes which file is checked here.
    const std::string stages = RemoteConfig::ConfigData{}.StageTable;
    StageTable(Resources::ReadText("text/" + stages, ".csv"), "text/" + stages + ".csv");
    UnlockTable(Resources::ReadText("text/UnlockItemTable", ".csv"), "text/UnlockItemTable.csv");
    LocalisationTable(Resources::ReadText("text/localisation", ".csv"), "text/localisation.csv");
    const GameData catalogue = GameData::Load();  // throws naming the file and the place
    // `Catalogue` only loops over its lists and would accept an empty one without a word, so a
    // catalogue with no weapon has to be refused separately.
    if (catalogue.weaponDatas.empty())
        throw engine::ContentError("items/weapons.json", "", "holds no weapon");
    Catalogue(catalogue);
}

}  // namespace ContentCheck
