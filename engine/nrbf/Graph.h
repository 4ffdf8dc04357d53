#pragma once
// Owns every string, class object and array of one object graph. A Value handed out by a graph
// keeps the whole graph alive, so members and elements can point at each other (even in cycles)
// without owning each other.

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Types.h"
#include "engine/nrbf/Value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine::nrbf {

struct Node;

class Graph : public std::enable_shared_from_this<Graph> {
public:
    static std::shared_ptr<Graph> Create();
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    Value makeString(std::string text);
    // Primitive members start at zero of their type, all others at null.
    Value makeClass(std::shared_ptr<const ClassInfo> info);
    Value makeStringArray(std::size_t length);
    Value makePrimitiveArray(PrimitiveType type, std::size_t length);  // zero-filled
    Value makeObjectArray(std::size_t length);

    std::size_t objectCount() const { return nodes_.size(); }

    // For the codec: a bare node of that kind, and a handle to one of this graph's nodes.
    Node* newNode(Kind kind);
    Value wrap(Node* node);

private:
    Graph();
    std::vector<std::unique_ptr<Node>> nodes_;
};

}  // namespace engine::nrbf
