#pragma once
// The tree of tables and arrays while a document is being read. Tables keep their
// entries in document order with what the reader needs to refuse redefinitions
// (how each table was made); big tables get a hash index. Entries and items are
// stored as they will end up in the value tree, so `finish` only fills in the
// nested tables and arrays and sorts each table's entries, in place.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "toml/value.hpp"

namespace lexora::toml::detail {

using NodeId = std::uint32_t;
inline constexpr NodeId no_node = ~NodeId{0};

struct Child {
    std::uint32_t position;
    NodeId node;
};

struct Node {
    bool is_array = false;
    Table::Origin origin = Table::Origin::Implicit;
    bool dotted = false;     // an implicit table made by a dotted key: more dotted keys may extend it
    bool of_tables = false;  // an array made by [[...]] headers: more such headers may extend it
    bool taken = false;      // an array of tables whose elements are handed over as they complete
    std::size_t depth = 0;   // 0 for the root
    Span span;
    std::vector<TableEntry> entries;  // a table's, in document order
    std::vector<Value> items;         // an array's
    // The entries or items that hold a table or an array, by ascending position.
    std::vector<Child> children;
    std::vector<std::uint32_t> index;  // open addressing over entry positions + 1 (0: free); empty when small

    std::size_t size() const { return is_array ? items.size() : entries.size(); }
};

// A table's entry found by its key.
struct FoundEntry {
    TableEntry* entry = nullptr;  // null when there is none; valid until the table changes
    NodeId node = no_node;        // its table or array, or no_node for a scalar

    explicit operator bool() const { return entry != nullptr; }
};

class TreeBuilder {
public:
    TreeBuilder();  // with the root table as node 0

    static constexpr NodeId root = 0;

    Node& node(NodeId id) { return nodes_[id]; }

    NodeId add_node(bool is_array, Table::Origin origin, std::size_t depth, Span span);

    // The entry of a table with this key, if any.
    FoundEntry find(NodeId table, std::string_view key);
    // Adds an entry (whose key the table does not hold yet); returns its position.
    std::size_t add_entry(NodeId table, std::string key, Span key_span);
    // Adds an item to an array; returns its position.
    std::size_t add_item(NodeId array);

    // The value of an entry or item, to be filled with a scalar.
    Value& value_at(NodeId container, std::size_t position);
    // Makes the last entry or item added to the container hold a table or an array.
    void set_child(NodeId container, std::size_t position, NodeId child);

    // The root table as a value. The builder is spent afterwards.
    Value finish();

    // A table or an array as a value, built now: the node is left as an empty table or array.
    Value build(NodeId id);

private:
    void index_entry(Node& table, std::uint32_t position);
    void rebuild_index(Node& table);
    void sort_by_key(std::vector<TableEntry>& entries);

    std::deque<Node> nodes_;  // a deque, so that references to nodes survive new nodes
    // The keys of the table sorted last, in document order, and the order that sorted them.
    std::vector<std::string> sorted_keys_;
    std::vector<std::uint32_t> sorted_order_;
    std::vector<std::uint32_t> order_;  // scratch
};

}  // namespace lexora::toml::detail
