/*
 * Builds a TOML document's tree in a deque of numbered nodes, node 0 being the root table. The
 * reader adds nodes, entries and items, and links a nested table or array to its container's
 * position with set_child. find looks keys up linearly or, in big tables, through an
 * open-addressing hash index. finish then turns the nodes into values depth first, filling each
 * nested position and then sorting each table's entries by key.
 */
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
    return static_cast<NodeId>(nodes_.size() - 1);
}

FoundEntry TreeBuilder::find(NodeId id, std::string_view key) {
    Node& table = nodes_[id];
    // Children are pushed in the order set_child is called, which gives ascending positions when
    // it is called for the newest entry. A binary search then tells whether the entry holds a
    // nested node.
    const auto found = [&table](std::size_t position) {
        const auto child = std::lower_bound(
            table.children.begin(), table.children.end(), position,
            [](const Child& c, std::size_t p) { return c.position < p; });
        const bool nested = child != table.children.end() && child->position == position;
        return FoundEntry{&table.entries[position], nested ? child->node : no_node};
    };
    if (table.index.empty()) {
        for (std::size_t position = 0; position < table.entries.size(); ++position) {
            if (table.entries[position].key == key) return found(position);
        }
        return {};
    }
    // Index sizes are powers of two from 32 up, so the mask wraps the linear probe. Positions are
    // stored plus one, so 0 marks a free slot that ends the probe, and add_entry keeps at least
    // half the slots free.
    const std::size_t mask = table.index.size() - 1;
    for (std::size_t i = hash_key(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t entry = table.index[i];
        if (entry == 0) return {};
        if (table.entries[entry - 1].key == key) return found(entry - 1);
    }
}

std::size_t TreeBuilder::add_entry(NodeId id, std::string key, Span key_span) {
    Node& table = nodes_[id];
    const auto position = static_cast<std::uint32_t>(table.entries.size());
    TableEntry& entry = table.entries.emplace_back();
    entry.key = std::move(key);
    entry.key_span = key_span;
    // The new entry goes into the index while the index stays at most half full; otherwise, from
    // 16 entries on, the index is rebuilt at four times the entries or more. The 16th entry gives
    // 64 slots, entries 17 to 32 are indexed one by one, and the 33rd rebuilds it with 256.
    if (!table.index.empty() && table.entries.size() * 2 <= table.index.size()) {
        index_entry(table, position);
    } else if (table.entries.size() >= index_threshold) {
        rebuild_index(table);
    }
    return position;
}

std::size_t TreeBuilder::add_item(NodeId id) {
    Node& array = nodes_[id];
    array.items.emplace_back();
    return array.items.size() - 1;
}

void TreeBuilder::set_child(NodeId container, std::size_t position, NodeId child) {
    nodes_[container].children.push_back(Child{static_cast<std::uint32_t>(position), child});
}

Value& TreeBuilder::value_at(NodeId container, std::size_t position) {
    Node& node = nodes_[container];
    return node.is_array ? node.items[position] : node.entries[position].value;
}

void TreeBuilder::index_entry(Node& table, std::uint32_t position) {
    const std::size_t mask = table.index.size() - 1;
    std::size_t i = hash_key(table.entries[position].key) & mask;
    while (table.index[i] != 0) i = (i + 1) & mask;
    table.index[i] = position + 1;
}

void TreeBuilder::rebuild_index(Node& table) {
    std::size_t size = 32;
    while (size < table.entries.size() * 4) size *= 2;
    table.index.assign(size, 0);
    for (std::uint32_t position = 0; position < table.entries.size(); ++position) index_entry(table, position);
}

Value TreeBuilder::finish() { return build(root); }

// Sorts the positions, which is cheap, then moves each entry once along the cycles of the order.
// Tables of one array tend to have the same keys in the same order: the previous table's order is
// tried first.
void TreeBuilder::sort_by_key(std::vector<TableEntry>& entries) {
    // The same keys in the same document order as the table sorted last need the same permutation,
    // so that sort is reused.
    const bool as_before =
        entries.size() == sorted_keys_.size() &&
        std::equal(entries.begin(), entries.end(), sorted_keys_.begin(),
                   [](const TableEntry& entry, const std::string& key) { return entry.key == key; });
    if (!as_before) {
        // Byte order; keys mostly differ in their first byte, which is compared without a call.
        const auto by_key = [&entries](std::uint32_t a, std::uint32_t b) {
            const std::string& x = entries[a].key;
            const std::string& y = entries[b].key;
            // First bytes compare as unsigned, the order std::string comparison also uses, so this
            // shortcut does not change the result.
            if (!x.empty() && !y.empty() && x[0] != y[0]) {
                return static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]);
            }
            return x < y;
        };
        sorted_order_.resize(entries.size());
        std::iota(sorted_order_.begin(), sorted_order_.end(), 0u);
        std::sort(sorted_order_.begin(), sorted_order_.end(), by_key);
        sorted_keys_.clear();
        for (const TableEntry& entry : entries) sorted_keys_.push_back(entry.key);
    }
    // sorted_order_[i] is the position whose entry belongs at i.
    order_ = sorted_order_;
    for (std::uint32_t start = 0; start < order_.size(); ++start) {
        if (order_[start] == start) continue;
        TableEntry held = std::move(entries[start]);
        std::uint32_t at = start;
        while (order_[at] != start) {
            const std::uint32_t from = order_[at];
            entries[at] = std::move(entries[from]);
            order_[at] = at;
            at = from;
        }
        entries[at] = std::move(held);
        order_[at] = at;
    }
}

// Recursion here follows the nesting of the tree, which the reader bounds.
Value TreeBuilder::build(NodeId id) {
    Node& node = nodes_[id];
    // Children are moved out and the index freed before recursing. The node reference stays valid
    // because nodes_ is a deque and build adds no nodes.
    const std::vector<Child> children = std::move(node.children);
    std::vector<std::uint32_t>().swap(node.index);

    if (node.is_array) {
        Array array;
        array.of_tables = node.of_tables;
        array.items = std::move(node.items);
        for (const Child& child : children) array.items[child.position] = build(child.node);
        return Value{std::move(array), node.span};
    }

    Table table;
    table.origin = node.origin;
    table.entries = std::move(node.entries);
    // Nested values are filled in before sorting, because child positions count entries in
    // document order.
    for (const Child& child : children) table.entries[child.position].value = build(child.node);
    sort_by_key(table.entries);
    return Value{std::move(table), node.span};
}

}  // namespace lexora::toml::detail
