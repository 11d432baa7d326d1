#include "toml/tree_builder.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

namespace lexora::toml::detail {

namespace {

// Tables with fewer entries are searched linearly, which beats hashing there.
constexpr std::size_t index_threshold = 16;

std::size_t hash_key(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

TreeBuilder::TreeBuilder() { add_node(false, Table::Origin::Root, 0, Span{0, 0}); }

NodeId TreeBuilder::add_node(bool is_array, Table::Origin origin, std::size_t depth, Span span) {
    Node& node = nodes_.emplace_back();
    node.is_array = is_array;
    node.origin = origin;
    node.depth = depth;
    node.span = span;
    max_depth_ = std::max(max_depth_, depth);
    return static_cast<NodeId>(nodes_.size() - 1);
}

Slot* TreeBuilder::find(NodeId id, std::string_view key) {
    Node& table = nodes_[id];
    if (table.index.empty()) {
        for (Slot& slot : table.slots) {
            if (slot.key == key) return &slot;
        }
        return nullptr;
    }
    const std::size_t mask = table.index.size() - 1;
    for (std::size_t i = hash_key(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t entry = table.index[i];
        if (entry == 0) return nullptr;
        Slot& slot = table.slots[entry - 1];
        if (slot.key == key) return &slot;
    }
}

std::size_t TreeBuilder::add_entry(NodeId id, std::string key, Span key_span) {
    Node& table = nodes_[id];
    const auto position = static_cast<std::uint32_t>(table.slots.size());
    Slot& slot = table.slots.emplace_back();
    slot.key = std::move(key);
    slot.key_span = key_span;
    if (!table.index.empty() && table.slots.size() * 2 <= table.index.size()) {
        index_slot(table, position);
    } else if (table.slots.size() >= index_threshold) {
        rebuild_index(table);
    }
    return position;
}

std::size_t TreeBuilder::add_item(NodeId id) {
    Node& array = nodes_[id];
    array.slots.emplace_back();
    return array.slots.size() - 1;
}

void TreeBuilder::index_slot(Node& table, std::uint32_t position) {
    const std::size_t mask = table.index.size() - 1;
    std::size_t i = hash_key(table.slots[position].key) & mask;
    while (table.index[i] != 0) i = (i + 1) & mask;
    table.index[i] = position + 1;
}

void TreeBuilder::rebuild_index(Node& table) {
    std::size_t size = 32;
    while (size < table.slots.size() * 4) size *= 2;
    table.index.assign(size, 0);
    for (std::uint32_t position = 0; position < table.slots.size(); ++position) index_slot(table, position);
}

Value TreeBuilder::finish() {
    order_by_depth_.resize(max_depth_ + 1);
    return build(root);
}

// Recursion here follows the nesting of the tree, which the reader bounds.
Value TreeBuilder::build(NodeId id) {
    Node& node = nodes_[id];
    std::vector<Slot> slots = std::move(node.slots);
    std::vector<std::uint32_t>().swap(node.index);
    const auto take = [this](Slot& slot) {
        return slot.node != no_node ? build(slot.node) : std::move(slot.value);
    };

    if (node.is_array) {
        Array array;
        array.of_tables = node.of_tables;
        array.items.reserve(slots.size());
        for (Slot& slot : slots) array.items.push_back(take(slot));
        return Value{std::move(array), node.span};
    }

    std::vector<std::uint32_t>& order = order_by_depth_[node.depth];
    order.resize(slots.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto by_key = [&slots](std::uint32_t a, std::uint32_t b) { return slots[a].key < slots[b].key; };
    if (!std::is_sorted(order.begin(), order.end(), by_key)) std::sort(order.begin(), order.end(), by_key);

    Table table;
    table.origin = node.origin;
    table.entries.reserve(slots.size());
    for (const std::uint32_t position : order) {
        Slot& slot = slots[position];
        table.entries.push_back(TableEntry{std::move(slot.key), slot.key_span, take(slot)});
    }
    return Value{std::move(table), node.span};
}

}  // namespace lexora::toml::detail
