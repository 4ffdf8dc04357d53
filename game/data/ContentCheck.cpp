#include "game/data/ContentCheck.h"

#include "engine/core/ContentError.h"
#include "engine/core/JsonGuard.h"
#include "engine/core/Resources.h"
#include "engine/text/Utf8.h"
#include "game/data/GameData.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

namespace ContentCheck {

namespace {

using engine::ContentError;

std::string Line(std::size_t n) { return fmt::format("line {}", n); }

void CheckText(std::string_view text, const std::string& file) {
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
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != text[i])
            ++i;
        start = i + 1;
    }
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
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
        lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::count(lines[i].begin(), lines[i].end(), '"') % 2 != 0)
            throw ContentError(file, Line(i + 1), "a quote is opened and never closed");

    const std::vector<std::string> header = Cells(lines[0]);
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
        const bool whole = !key.empty() && ec == std::errc() && end == key.data() + key.size() &&
                           (key.size() == 1 || key[0] != '0') && key[0] != '-';
        if (!whole)
            throw ContentError(
                file, Line(row.line),
                fmt::format("the key {} is not a whole number", engine::QuoteExcerpt(key, 40)));
        if (value != static_cast<int>(rows.size()) + 1)
            throw ContentError(
                file, Line(row.line),
                fmt::format("the key is {} where {} comes next (keys count 1, 2, 3 ... in order)", value,
                            rows.size() + 1));
        if (row.cells.size() != header.size())
            throw ContentError(
                file, Line(row.line),
                fmt::format("{} cells where the header has {}", row.cells.size(), header.size()));
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::string& Cell(const Row& row, const std::vector<std::string>& header, std::string_view column) {
    for (std::size_t c = 1; c < header.size(); ++c)
        if (header[c] == column) return row.cells[c];
    static const std::string none;
    return none;
}

}  // namespace

void StageTable(std::string_view text, const std::string& file) {
    const std::vector<Row> rows = Table(text, file, TableManager::StageColumns());
    const std::vector<std::string> header = Cells(Lines(text)[0]);
    for (const Row& row : rows) {
        if (Cell(row, header, "Stage").empty())
            throw ContentError(file, Line(row.line), "the Stage cell is empty");
        const std::string& scene = Cell(row, header, "scene");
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
    const std::vector<LocalisationSystem::NumberedRecord> records =
        LocalisationSystem::ReadNumberedRecords(std::string(text), &unclosed);
    if (unclosed != 0) throw ContentError(file, Line(unclosed), "a quoted cell opened here never closes");
    if (records.empty() || records.front().cells.size() < 2)
        throw ContentError(file, Line(1), "the header must be the key column and at least one language");
    const std::size_t width = records.front().cells.size();
    std::set<std::string> keys;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& record = records[r];
        if (record.cells.empty() || record.cells[0].empty())
            throw ContentError(file, Line(record.line), "the key is empty");
        if (record.cells.size() != width)
            throw ContentError(file, Line(record.line),
                               fmt::format("{} cells where the header has {}", record.cells.size(), width));
        if (!keys.insert(record.cells[0]).second)
            throw ContentError(
                file, Line(record.line),
                fmt::format("the key {} is written twice", engine::QuoteExcerpt(record.cells[0], 60)));
    }
    if (records.size() < 2) throw ContentError(file, Line(1), "the table has a header and no rows");
}

void ShippedContent() {
    using engine::Resources;
    const std::string stages = RemoteConfig::ConfigData{}.StageTable;
    StageTable(Resources::ReadText("text/" + stages, ".csv"), "text/" + stages + ".csv");
    UnlockTable(Resources::ReadText("text/UnlockItemTable", ".csv"), "text/UnlockItemTable.csv");
    LocalisationTable(Resources::ReadText("text/localisation", ".csv"), "text/localisation.csv");
    const GameData catalogue = GameData::Load();  // throws naming the file and the place
    if (catalogue.weaponDatas.empty())
        throw engine::ContentError("items/weapons.json", "", "holds no weapon");
}

}  // namespace ContentCheck
