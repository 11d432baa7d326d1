// The TOML reader and the located display of its errors, on any bytes: a tree or an error, never a crash;
// every span of the tree and of the error lies inside the text and holds what it stands for; the display
// of an error is well formed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/document_error.hpp"
#include "fuzz/document_error_checks.hpp"
#include "fuzz/require.hpp"
#include "toml/parser.hpp"

namespace lexora::fuzz {
namespace {

bool inside(toml::Span span, std::string_view text) {
    return span.start <= span.end && span.end <= text.size();
}

std::string_view spanned(std::string_view text, toml::Span span) {
    return text.substr(span.start, span.end - span.start);
}

// Whether `b`, read from a text of its own, is `a`: the same data, with every span moved by `shift`
// bytes (a's text starts `shift` bytes later than b's; the sums wrap alike when it starts earlier).
// Recursion follows the nesting of the tree.
bool same_value(const toml::Value& a, const toml::Value& b, std::size_t shift) {
    if (a.type() != b.type() || a.span.start != b.span.start + shift || a.span.end != b.span.end + shift) {
        return false;
    }
    switch (a.type()) {
        case toml::Value::Type::String: return *a.string() == *b.string();
        case toml::Value::Type::Integer:
            return a.integer()->negative == b.integer()->negative &&
                   a.integer()->radix == b.integer()->radix && a.integer()->digits == b.integer()->digits;
        case toml::Value::Type::Float: {
            const double x = *a.floating(), y = *b.floating();
            return std::signbit(x) == std::signbit(y) && (x == y || (std::isnan(x) && std::isnan(y)));
        }
        case toml::Value::Type::Boolean: return *a.boolean() == *b.boolean();
        case toml::Value::Type::DateTime: {
            const toml::DateTime& x = *a.datetime();
            const toml::DateTime& y = *b.datetime();
            return x.kind == y.kind && x.year == y.year && x.month == y.month && x.day == y.day &&
                   x.hour == y.hour && x.minute == y.minute && x.second == y.second &&
                   x.nanosecond == y.nanosecond && x.offset_minutes == y.offset_minutes;
        }
        case toml::Value::Type::Array: {
            const auto& x = a.array()->items;
            const auto& y = b.array()->items;
            if (a.array()->of_tables != b.array()->of_tables || x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!same_value(x[i], y[i], shift)) return false;
            }
            return true;
        }
        case toml::Value::Type::Table: {
            const auto& x = a.table()->entries;
            const auto& y = b.table()->entries;
            if (a.table()->origin != b.table()->origin || x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const bool same_key = x[i].key == y[i].key &&
                                      x[i].key_span.start == y[i].key_span.start + shift &&
                                      x[i].key_span.end == y[i].key_span.end + shift;
                if (!same_key || !same_value(x[i].value, y[i].value, shift)) return false;
            }
            return true;
        }
    }
    return false;
}

// The one entry of a document written as `<key> = <value>`, or null.
const toml::TableEntry* read_alone(std::string_view key, std::string_view value, toml::Value& document) {
    auto parsed = toml::parse(std::string(key) + " = " + std::string(value));
    if (!parsed || parsed->table()->entries.size() != 1) return nullptr;
    document = std::move(*parsed);
    return &document.table()->entries.front();
}

// A value written inline (not a table opened by a header, an array of tables or the table a key made).
bool is_inline(const toml::Value& value) {
    if (const auto* array = value.array()) return !array->of_tables;
    if (const auto* table = value.table()) return table->origin == toml::Table::Origin::Inline;
    return true;
}

// Every span lies inside the text and holds what it stands for: a key span the key as written; the span
// of a value written inline the value, which read alone gives the same value (all it holds included).
// Recursion follows the nesting of the tree, which the reader bounds.
void require_sound_tree(const toml::Value& value, std::string_view text, bool within_inline_value) {
    require(inside(value.span, text), "every value span lies inside the text");
    if (!within_inline_value && is_inline(value)) {
        toml::Value document;
        const std::string_view written = spanned(text, value.span);
        const toml::TableEntry* alone = read_alone("v", written, document);
        require(alone && same_value(value, alone->value, value.span.start - alone->value.span.start),
                "the span of a value written inline holds the value");
        within_inline_value = true;
    }
    if (const auto* array = value.array()) {
        for (const toml::Value& item : array->items) require_sound_tree(item, text, within_inline_value);
    } else if (const auto* table = value.table()) {
        for (std::size_t i = 0; i < table->entries.size(); ++i) {
            const toml::TableEntry& entry = table->entries[i];
            require(inside(entry.key_span, text), "every key span lies inside the text");
            require(i == 0 || table->entries[i - 1].key < entry.key, "table keys are sorted, each once");
            toml::Value document;
            const toml::TableEntry* alone = read_alone(spanned(text, entry.key_span), "1", document);
            require(alone && alone->key == entry.key, "a key span holds the key as written");
            require_sound_tree(entry.value, text, within_inline_value);
        }
    }
}

}  // namespace
}  // namespace lexora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = toml::parse(text);
    if (!parsed) {
        const DocumentError error{parsed.error().message, parsed.error().span, std::nullopt};
        fuzz::require_sound_document_error(error, text);
        return 0;
    }
    fuzz::require(parsed->table() != nullptr && parsed->span == toml::Span{0, 0},
                  "the root is a table at the empty span at 0");
    fuzz::require_sound_tree(*parsed, text, false);
    return 0;
}
