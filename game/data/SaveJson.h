#pragma once
// Any of the five save files as JSON, for the save tool:
//   {"class": "tovelKit.<Record>", "fields": {<member>: <value>, ...}}
// members in field order; bools, ints and floats as JSON values, a missing string or list as
// null, a list as an array of exactly its elements in use (null strings kept).
//
// From JSON the form is checked whole: the class must be one of the five, every member present
// with the right type (ints within 32 bits, floats finite), no member it does not have.

#include "engine/nrbf/Result.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tovelKit {

class SaveJson {
public:
    SaveJson() = delete;

    static engine::nrbf::Result<nlohmann::ordered_json> DumpFile(const std::string& filePath);
    static engine::nrbf::Status WriteFile(const nlohmann::ordered_json& json, const std::string& filePath);
};

}  // namespace tovelKit
