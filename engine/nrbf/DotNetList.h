#pragma once
// The runtime's List<T> as it appears in a stream: a class object with a backing array "_items",
// the count in use "_size" and a change counter "_version". Only the first _size elements of the
// backing array are list content.

#include "engine/nrbf/Result.h"
#include "engine/nrbf/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

class Graph;

class DotNetList {
public:
    // "System.String" -> the assembly-qualified List`1 class name the runtime writes.
    static std::string ClassName(std::string_view elementType);

    // A List<T> over `items` (a string, primitive or object array of `graph`); T follows the
    // array: System.String, System.<primitive> or System.Object.
    static Result<Value> Make(Graph& graph, const Value& items, std::int32_t size, std::int32_t version = 0);

    // Exactly the first _size elements; a negative _size or one past the array is an error.
    static Result<std::vector<Value>> Items(const Value& list);
};

}  // namespace engine::nrbf
