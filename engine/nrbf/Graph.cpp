/*
 * Creates the nodes of an object graph and hands out values that refer to them. Each make function
 * gets a node from newNode, fills its slots with the right starting values and returns it through
 * wrap, which ties the value to the graph's lifetime.
 */
#include "engine/nrbf/Graph.h"

#include "engine/nrbf/Node.h"

namespace engine::nrbf {

Graph::Graph() = default;
Graph::~Graph() = default;

std::shared_ptr<Graph> Graph::Create() { return std::shared_ptr<Graph>(new Graph()); }

Node* Graph::newNode(Kind kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->owner = this;
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

// shared_from_this needs a graph already held by a shared_ptr. The private constructor and Create
// see to that.
Value Graph::wrap(Node* node) { return Value::FromNode(node, shared_from_this()); }

Value Graph::makeString(std::string text) {
    Node* node = newNode(Kind::String);
    node->text = std::move(text);
    return wrap(node);
}

Value Graph::makeClass(std::shared_ptr<const ClassInfo> info) {
    if (!info) info = std::make_shared<const ClassInfo>();
    Node* node = newNode(Kind::Class);
    node->slots.reserve(info->members.size());
    for (const MemberInfo& m : info->members) {
        // One slot per member in declaration order, so a member's index in ClassInfo is also its
        // slot index.
        node->slots.push_back(m.type == BinaryType::Primitive ? Value::Zero(m.primitive) : Value());
    }
    node->classInfo = std::move(info);
    return wrap(node);
}

Value Graph::makeStringArray(std::size_t length) {
    Node* node = newNode(Kind::StringArray);
    node->slots.resize(length);
    return wrap(node);
}

Value Graph::makePrimitiveArray(PrimitiveType type, std::size_t length) {
    Node* node = newNode(Kind::PrimitiveArray);
    node->elementType = type;
    node->slots.assign(length, Value::Zero(type));
    return wrap(node);
}

Value Graph::makeObjectArray(std::size_t length) {
    Node* node = newNode(Kind::ObjectArray);
    node->slots.resize(length);
    return wrap(node);
}

}  // namespace engine::nrbf
