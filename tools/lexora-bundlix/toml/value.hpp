#pragma once
// The value tree produced by the TOML reader. Every key and value knows the
// byte range at which it stands in the document text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lexora::toml {

// Half-open byte range [start, end) into the document text as given to the
// reader (a leading byte-order mark, when present, counts in the offsets).
struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

// An integer kept as written, so callers can convert it to whatever width
// they need and report overflow themselves.
struct Integer {
    bool negative = false;   // a leading '-' was written
    unsigned radix = 10;     // 2, 8, 10 or 16
    std::string digits;      // digits only: no sign, prefix or underscores; hex in lower case
};

__extension__ using uint128 = unsigned __int128;

// The magnitude of an integer, or nothing when it does not fit 128 bits.
std::optional<uint128> magnitude(const Integer& integer);

struct DateTime {
    enum class Kind { OffsetDateTime, LocalDateTime, LocalDate, LocalTime };
    Kind kind = Kind::LocalDate;
    int year = 0, month = 0, day = 0;        // unused for LocalTime
    int hour = 0, minute = 0, second = 0;    // unused for LocalDate
    std::uint32_t nanosecond = 0;            // fractional seconds (digits past nanoseconds dropped)
    int offset_minutes = 0;                  // OffsetDateTime only; Z is 0
};

struct Value;
struct TableEntry;

struct Array {
    std::vector<Value> items;  // in document order
    bool of_tables = false;    // made by [[...]] headers
};

struct Table {
    enum class Origin {
        Root,      // the document's root table
        Header,    // opened by a [header] or as an element of a [[header]] array
        Inline,    // written as { ... }
        Implicit,  // created by a dotted key or as the parent of a header
    };
    Origin origin = Origin::Root;
    std::vector<TableEntry> entries;  // sorted by the bytes of their decoded keys, each key once

    const TableEntry* find(std::string_view key) const;
};

struct Value {
    enum class Type { String, Integer, Float, Boolean, DateTime, Array, Table };

    std::variant<std::string, Integer, double, bool, DateTime, Array, Table> data;
    // As written for scalars (a string with its quotes); "[" through "]" for an
    // inline array; "{" through "}" for an inline table; the header alone for a
    // table opened by a header; the empty span at 0 for the root table; for an
    // implicit table the key that created it; for an array of tables its first header.
    Span span;

    Type type() const { return static_cast<Type>(data.index()); }
    const std::string* string() const { return std::get_if<std::string>(&data); }
    const Integer* integer() const { return std::get_if<Integer>(&data); }
    const double* floating() const { return std::get_if<double>(&data); }
    const bool* boolean() const { return std::get_if<bool>(&data); }
    const DateTime* datetime() const { return std::get_if<DateTime>(&data); }
    const Array* array() const { return std::get_if<Array>(&data); }
    const Table* table() const { return std::get_if<Table>(&data); }
};

struct TableEntry {
    std::string key;  // decoded
    Span key_span;    // the key as written (for a dotted key, this segment)
    Value value;
};

}  // namespace lexora::toml
