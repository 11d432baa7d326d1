// Hand-written: no TOML library gives exact byte spans, integers as written and one precise first error.
#include "toml/parser.hpp"

#include <string>
#include <vector>

#include "toml/cursor.hpp"
#include "toml/date_time.hpp"
#include "toml/numbers.hpp"
#include "toml/strings.hpp"
#include "toml/tree_builder.hpp"

namespace lexora::toml {

namespace {

using detail::Cursor;
using detail::NodeId;
using detail::FoundEntry;
using detail::TreeBuilder;

// One part of a dotted key. A bare key is a view into the text; a quoted one is decoded.
struct KeySegment {
    Span span;
    std::string_view bare;
    std::string decoded;
    bool quoted = false;

    std::string_view name() const { return quoted ? std::string_view(decoded) : bare; }
    std::string take() { return quoted ? std::move(decoded) : std::string(bare); }
};

class Parser {
public:
    Parser(std::string_view text, ElementSink* sink)
        : cursor_(text, text.starts_with("\xEF\xBB\xBF") ? 3 : 0), sink_(sink) {}

    Value run() {
        NodeId table = TreeBuilder::root;
        for (;;) {
            cursor_.skip_blanks();
            const int c = cursor_.peek();
            if (c < 0) break;
            if (c == '#') {
                cursor_.skip_comment();
            } else if (c == '\n' || c == '\r') {
                cursor_.advance(cursor_.newline_length());
            } else if (c == '[') {
                table = header();
                end_of_line();
            } else {
                key_value(table);
                end_of_line();
            }
        }
        // The last element of each array whose elements are taken is complete now.
        for (const NodeId list : taken_arrays_) hand_over_last_element(list);
        return tree_.finish();
    }

private:
    // After a key/value pair or a header: blanks, perhaps a comment, then a newline or the end.
    void end_of_line() {
        cursor_.skip_blanks();
        cursor_.skip_comment();
        if (cursor_.at_end()) return;
        const std::size_t newline = cursor_.newline_length();
        if (newline == 0) cursor_.fail_expected("a newline");
        cursor_.advance(newline);
    }

    // Reads a key, dotted or not, into keys_; blanks after it are skipped.
    void read_key() {
        keys_.clear();
        for (;;) {
            KeySegment& segment = keys_.emplace_back();
            const std::size_t start = cursor_.pos();
            const int c = cursor_.peek();
            if (detail::is_bare_key_char(c)) {
                std::size_t end = start + 1;
                while (detail::is_bare_key_char(cursor_.peek_at(end - start))) ++end;
                segment.bare = cursor_.text().substr(start, end - start);
                cursor_.set_pos(end);
            } else if (c == '"' || c == '\'') {
                segment.decoded = detail::read_quoted_key(cursor_);
                segment.quoted = true;
            } else {
                cursor_.fail_expected("a key");
            }
            segment.span = Span{start, cursor_.pos()};
            cursor_.skip_blanks();
            if (cursor_.peek() != '.') return;
            cursor_.advance();
            cursor_.skip_blanks();
        }
    }

    NodeId add_node(bool is_array, Table::Origin origin, std::size_t depth, Span span) {
        if (depth > max_nesting_depth) {
            cursor_.fail("nesting deeper than " + std::to_string(max_nesting_depth) + " levels", span);
        }
        return tree_.add_node(is_array, origin, depth, span);
    }

    // Adds a table under `parent` for a key segment; returns the new table.
    NodeId add_table(NodeId parent, KeySegment& segment, Table::Origin origin, Span span) {
        const NodeId child = add_node(false, origin, tree_.node(parent).depth + 1, span);
        tree_.set_child(parent, tree_.add_entry(parent, segment.take(), segment.span), child);
        return child;
    }

    [[noreturn]] void duplicate(const KeySegment& segment) const {
        cursor_.fail("duplicate key", segment.span);
    }

    // A key/value pair in `table` (a header's table, the root or an inline table).
    void key_value(NodeId table) {
        read_key();
        if (cursor_.peek() != '=') cursor_.fail_expected("`=`");
        cursor_.advance();
        cursor_.skip_blanks();

        // Every part but the last names a table, made by this dotted key or an
        // earlier one of the same table; tables made any other way are closed to it.
        for (std::size_t i = 0; i + 1 < keys_.size(); ++i) {
            KeySegment& segment = keys_[i];
            if (const FoundEntry found = tree_.find(table, segment.name())) {
                if (found.node == detail::no_node) duplicate(segment);
                const detail::Node& node = tree_.node(found.node);
                if (node.is_array || !node.dotted) duplicate(segment);
                table = found.node;
            } else {
                table = add_table(table, segment, Table::Origin::Implicit, segment.span);
                tree_.node(table).dotted = true;
            }
        }
        KeySegment& last = keys_.back();
        if (tree_.find(table, last.name())) duplicate(last);
        const std::size_t position = tree_.add_entry(table, last.take(), last.span);
        read_value(table, position);
    }

    // A [table] or [[array of tables]] header; returns the table it opens.
    NodeId header() {
        const std::size_t start = cursor_.pos();
        const bool array = cursor_.peek_at(1) == '[';
        cursor_.advance(array ? 2 : 1);
        cursor_.skip_blanks();
        read_key();
        const char* const close = array ? "`]]`" : "`]`";
        if (cursor_.peek() != ']') cursor_.fail_expected(close);
        cursor_.advance();
        if (array) {
            if (cursor_.peek() != ']') cursor_.fail_expected(close);
            cursor_.advance();
        }
        const Span span{start, cursor_.pos()};

        // The parents: existing tables (but not inline ones) or the last table of an
        // array of tables; missing ones are made implicitly.
        NodeId table = TreeBuilder::root;
        for (std::size_t i = 0; i + 1 < keys_.size(); ++i) {
            KeySegment& segment = keys_[i];
            const FoundEntry found = tree_.find(table, segment.name());
            if (!found) {
                table = add_table(table, segment, Table::Origin::Implicit, segment.span);
                continue;
            }
            if (found.node == detail::no_node) duplicate(segment);
            const detail::Node& node = tree_.node(found.node);
            if (node.is_array) {
                if (!node.of_tables) duplicate(segment);
                table = node.children.back().node;
            } else {
                if (node.origin == Table::Origin::Inline) duplicate(segment);
                table = found.node;
            }
        }

        KeySegment& last = keys_.back();
        const FoundEntry found = tree_.find(table, last.name());
        if (!array) {
            if (!found) return add_table(table, last, Table::Origin::Header, span);
            // Only a table made implicitly as the parent of a header may be defined later.
            if (found.node == detail::no_node) duplicate(last);
            detail::Node& node = tree_.node(found.node);
            if (node.is_array || node.origin != Table::Origin::Implicit || node.dotted) duplicate(last);
            node.origin = Table::Origin::Header;
            node.span = span;
            found.entry->key_span = last.span;
            return found.node;
        }

        NodeId list;
        if (!found) {
            const std::size_t depth = tree_.node(table).depth + 1;
            list = add_node(true, Table::Origin::Implicit, depth, span);
            tree_.node(list).of_tables = true;
            if (table == TreeBuilder::root && sink_ && sink_->takes(last.name())) {
                tree_.node(list).taken = true;
                taken_arrays_.push_back(list);
            }
            tree_.set_child(table, tree_.add_entry(table, last.take(), last.span), list);
        } else {
            if (found.node == detail::no_node || !tree_.node(found.node).of_tables) duplicate(last);
            list = found.node;
        }
        const detail::Node& elements = tree_.node(list);
        // Elements tend to look alike: make room for as many entries as the previous one has.
        const std::size_t previous_size =
            elements.children.empty() ? 0 : tree_.node(elements.children.back().node).entries.size();
        // A new element completes the one before it.
        if (elements.taken) hand_over_last_element(list);
        const NodeId element = add_node(false, Table::Origin::Header, tree_.node(list).depth + 1, span);
        tree_.node(element).entries.reserve(previous_size);
        tree_.set_child(list, tree_.add_item(list), element);
        return element;
    }

    // A value into the entry or item at `position` of a table or an array. Reading it adds only
    // new nodes, so the container's entries stay where they are while a scalar is read.
    void read_value(NodeId container, std::size_t position) {
        const std::size_t depth = tree_.node(container).depth + 1;
        const std::size_t start = cursor_.pos();
        const int c = cursor_.peek();
        switch (c) {
            case '"':
            case '\'': {
                // An entry's value starts as an empty string: the text goes straight in.
                Value& value = tree_.value_at(container, position);
                std::get<std::string>(value.data) = detail::read_string(cursor_);
                value.span = Span{start, cursor_.pos()};
                return;
            }
            case '[': tree_.set_child(container, position, read_array(depth)); return;
            case '{': tree_.set_child(container, position, read_inline_table(depth)); return;
            case 't':
            case 'f': {
                const std::string_view word = c == 't' ? "true" : "false";
                if (!cursor_.looking_at(word) || detail::is_token_char(cursor_.peek_at(word.size()))) {
                    cursor_.fail("invalid value", Span{start, cursor_.token_end(start)});
                }
                cursor_.advance(word.size());
                tree_.value_at(container, position) = Value{c == 't', Span{start, cursor_.pos()}};
                return;
            }
            default:
                if (detail::is_digit(c)) {
                    tree_.value_at(container, position) = detail::starts_date_time(cursor_)
                                                              ? detail::read_date_time(cursor_)
                                                              : detail::read_number(cursor_);
                } else if (c == '+' || c == '-' || c == 'i' || c == 'n') {
                    tree_.value_at(container, position) = detail::read_number(cursor_);
                } else {
                    cursor_.fail_expected("a value");
                }
        }
    }

    NodeId read_array(std::size_t depth) {
        const std::size_t start = cursor_.pos();
        const NodeId array = add_node(true, Table::Origin::Implicit, depth, Span{start, start + 1});
        cursor_.advance();
        for (;;) {
            cursor_.skip_blanks_comments_newlines();
            if (cursor_.peek() == ']') break;
            read_value(array, tree_.add_item(array));
            cursor_.skip_blanks_comments_newlines();
            if (cursor_.peek() == ',') {
                cursor_.advance();
            } else if (cursor_.peek() == ']') {
                break;
            } else {
                cursor_.fail_expected("`,` or `]`");
            }
        }
        cursor_.advance();
        tree_.node(array).span = Span{start, cursor_.pos()};
        return array;
    }

    NodeId read_inline_table(std::size_t depth) {
        const std::size_t start = cursor_.pos();
        const NodeId table = add_node(false, Table::Origin::Inline, depth, Span{start, start + 1});
        cursor_.advance();
        for (;;) {
            cursor_.skip_blanks_comments_newlines();
            if (cursor_.peek() == '}') break;
            key_value(table);
            cursor_.skip_blanks_comments_newlines();
            if (cursor_.peek() == ',') {
                cursor_.advance();
            } else if (cursor_.peek() == '}') {
                break;
            } else {
                cursor_.fail_expected("`,` or `}`");
            }
        }
        cursor_.advance();
        tree_.node(table).span = Span{start, cursor_.pos()};
        return table;
    }

    // Gives the sink the last element of an array whose elements it takes.
    void hand_over_last_element(NodeId list) {
        const detail::Node& elements = tree_.node(list);
        if (!elements.children.empty()) sink_->take(tree_.build(elements.children.back().node));
    }

    Cursor cursor_;
    ElementSink* sink_;
    std::vector<NodeId> taken_arrays_;
    TreeBuilder tree_;
    std::vector<KeySegment> keys_;
};

}  // namespace

namespace {

std::expected<Value, ParseError> parse_with(std::string_view text, ElementSink* sink) {
    try {
        return Parser(text, sink).run();
    } catch (detail::Failure& failure) {
        return std::unexpected(ParseError{std::move(failure.message), failure.span});
    }
}

}  // namespace

std::expected<Value, ParseError> parse(std::string_view text) { return parse_with(text, nullptr); }

std::expected<Value, ParseError> parse(std::string_view text, ElementSink& sink) { return parse_with(text, &sink); }

}  // namespace lexora::toml
