// Reading and writing an inventory-like record: three strings and three lists of 20 strings.

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/DotNetList.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace engine::nrbf;

namespace {

// Builds an inventory record in memory and times turning it into bytes and back. The write
// benchmark passes one prepared record to Write in every iteration, while the read benchmark
// encodes the record once beforehand and parses those same bytes each time. The record's values
// are made through a Graph, which each benchmark holds in a local until its loop has ended.
Value Inventory(Graph& graph) {
    const std::string listName = DotNetList::ClassName("System.String");
    auto info = std::make_shared<ClassInfo>();
    info->name = "tovelKit.InventorySaveData";
    info->libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The setMember calls below find members by these names, so both spellings must stay the same.
    info->members = {MemberInfo::String("selectSkin"),
                     MemberInfo::String("selectWeapon"),
                     MemberInfo::String("selectDance"),
                     MemberInfo::SystemClass("skins", listName),
                     MemberInfo::SystemClass("weapons", listName),
                     MemberInfo::SystemClass("dances", listName)};
    Value record = graph.makeClass(info);
    const char* lists[] = {"skins", "weapons", "dances"};
    const char* selections[] = {"selectSkin", "selectWeapon", "selectDance"};
    // Index l pairs each list with its selection, so skins goes with selectSkin.
    for (int l = 0; l < 3; ++l) {
        Value items = graph.makeStringArray(32);  // capacity past the size, as lists grow
        // Fills slots 0 to 19 of 32; the 20 given to Make is the list's size. The selection reuses
        // element 3, such as skins_item_3, instead of making another string.
        for (int i = 0; i < 20; ++i) {
            (void)items.setElement(static_cast<std::size_t>(i),
                                   graph.makeString(std::string(lists[l]) + "_item_" + std::to_string(i)));
        }
        (void)record.setMember(lists[l], DotNetList::Make(graph, items, 20).value());
        (void)record.setMember(selections[l], items.element(3).value());
    }
    return record;
}

void BM_NrbfWriteInventory(benchmark::State& state) {
    auto graph = Graph::Create();
    Value record = Inventory(*graph);
    for (auto _ : state) {
        auto bytes = Write(record);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_NrbfWriteInventory)->Unit(benchmark::kMicrosecond);

void BM_NrbfReadInventory(benchmark::State& state) {
    auto graph = Graph::Create();
    const std::vector<std::uint8_t> bytes = Write(Inventory(*graph)).value();
    // Reports the encoded size beside the timing.
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        auto root = Read(bytes);
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_NrbfReadInventory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
