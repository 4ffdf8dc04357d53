#pragma once
// The shared part of an object (string, class object or array). Values point at nodes; a Graph
// owns them, so reference cycles in a stream cost nothing and leak nothing.

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Types.h"
#include "engine/nrbf/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::nrbf {

class Graph;

struct Node {
    Kind kind = Kind::Null;
    std::string text;                                  // String
    std::shared_ptr<const ClassInfo> classInfo;        // Class
    PrimitiveType elementType = PrimitiveType::Int32;  // PrimitiveArray
    std::vector<Value> slots;  // member values or array elements; they hold no graph of their own
    Graph* owner = nullptr;
};

}  // namespace engine::nrbf
