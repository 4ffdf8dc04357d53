// Save files: the MS-NRBF stream reader, then every record type read from what it accepts.
#include "FuzzSupport.h"

#include "engine/nrbf/Reader.h"
#include "game/data/RecordCodec.h"
#include "game/data/SaveRecords.h"

#include <span>

namespace {

template <class T>
void AsRecord(const engine::nrbf::Value& root) {
    (void)tovelKit::RecordCodec<T>::FromValue(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    auto root = engine::nrbf::Read(std::span<const std::uint8_t>(data, size));
    if (!root) return 0;
    AsRecord<tovelKit::GameOptionDatas>(*root);
    AsRecord<tovelKit::StageSaveDatas>(*root);
    AsRecord<tovelKit::InventorySaveData>(*root);
    AsRecord<tovelKit::UnlockItemSaveDatas>(*root);
    AsRecord<tovelKit::SystemDailyDatas>(*root);
    return 0;
}
