#pragma once
// The tree of tables and arrays while a document is being read. Tables keep their
// entries in document order with what the reader needs to refuse redefinitions
// (how each table was made); big tables get a hash index. `finish` turns it all
// into the value tree, sorting each table's entries once.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "toml/value.hpp"

namespace lexora::toml::detail {

using NodeId = std::uint32_t;
inline constexpr NodeId no_node = ~NodeId{0};

// An entry of a table (with its key) or an item of an array.
struct Slot {
    std::string key;
    Span key_span;
    Value value;            // a scalar; unused when `node` is set
    NodeId node = no_node;  // a table or an array
};

struct Node {
    bool is_array = false;
    Table::Origin origin = Table::Origin::Implicit;
    bool dotted = false;     // an implicit table made by a dotted key: more dotted keys may extend it
    bool of_tables = false;  // an array made by [[...]] headers: more such headers may extend it
    std::size_t depth = 0;   // 0 for the root
    Span span;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> index;  // open addressing over slot positions + 1 (0: free); empty when small
};

class TreeBuilder {
public:
    TreeBuilder();  // with the root table as node 0

    static constexpr NodeId root = 0;

    Node& node(NodeId id) { return nodes_[id]; }

    NodeId add_node(bool is_array, Table::Origin origin, std::size_t depth, Span span);

    // The entry of a table with this key, or null. Valid until the table changes.
    Slot* find(NodeId table, std::string_view key);
    // Adds an entry (whose key the table does not hold yet); returns its position.
    std::size_t add_entry(NodeId table, std::string key, Span key_span);
    // Adds an item to an array; returns its position.
    std::size_t add_item(NodeId array);

    // The root table as a value. The builder is spent afterwards.
    Value finish();

private:
    Value build(NodeId id);
    void index_slot(Node& table, std::uint32_t position);
    void rebuild_index(Node& table);

    std::deque<Node> nodes_;  // a deque, so that references to nodes survive new nodes
    std::size_t max_depth_ = 0;
    std::vector<std::vector<std::uint32_t>> order_by_depth_;  // reused sorting scratch, one per depth
};

}  // namespace lexora::toml::detail
