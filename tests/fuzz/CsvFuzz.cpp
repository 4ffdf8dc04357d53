// The stage and unlock tables: the CSV reader and the table built from its records, then the
// start-up check of both tables.
#include "FuzzSupport.h"

#include "engine/core/ContentError.h"
#include "game/data/ContentCheck.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::Text(data, size);
    const auto records = TovelFunc::CSVRead(text);
    const TableManager::Table table = TableManager::BuildTable(records, "fuzz");
    for (const auto& [key, row] : table.Rows()) (void)row.size();
    for (auto check : {&ContentCheck::StageTable, &ContentCheck::UnlockTable}) {
        try {
            check(text, "fuzz.csv");
        } catch (const engine::ContentError&) {
        }
    }
    return 0;
}
