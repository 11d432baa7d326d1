// Runs the TOML 1.1.0 cases of the toml-test suite (kept in the shared data folder)
// through the reader: every valid case must give the values of its tagged JSON, every
// invalid case must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "toml/parser.hpp"

namespace {

using namespace lexora;

namespace fs = std::filesystem;
using nlohmann::json;

// LEXORA_SHARED_DIR comes from the build; the fixture below skips every test when this folder is
// absent.
const fs::path suite_dir = fs::path(LEXORA_SHARED_DIR) / "toml-test";

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text, with no error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The .toml files of the cases under `prefix` ("valid/" or "invalid/") that apply to TOML 1.1.0.
std::vector<std::string> cases(std::string_view prefix) {
    std::vector<std::string> out;
    // The list names one file per line; only the .toml lines under the prefix are kept, so the
    // .json expectations beside them are left out.
    std::istringstream list(read_bytes(suite_dir / "files-toml-1.1.0"));
    for (std::string line; std::getline(list, line);) {
        if (line.starts_with(prefix) && line.ends_with(".toml")) out.push_back(line);
    }
    return out;
}

std::string decimal(const toml::Integer& integer) {
    const auto magnitude = toml::magnitude(integer);
    // No magnitude means the value does not fit 128 bits; this text will then never match a JSON
    // expectation.
    if (!magnitude) return "<beyond 128 bits>";
    std::string digits;
    // Digits are built from the lowest up: for 120 the string grows "0", "20", "120".
    auto m = *magnitude;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // A negative zero prints as "0", as the JSON writes it.
    return integer.negative && digits != "0" ? "-" + digits : digits;
}

// Days from 1970-01-01 to a civil date. The year is made to start in March so that a leap day
// falls last, whole 400-year eras of 146097 days are counted, and the days from 0000-03-01 to the
// epoch are subtracted. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4
// * 146097 + 135080 - 719468 = 0.
long long days_from_civil(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A date-time of the expected JSON, read independently of the reader under test.
struct Expected {
    toml::DateTime dt;
    bool ok = false;
};

// Fixed-width fields are read by position; digits and separators are not checked one by one, and
// only a read that ends exactly at the end of the text sets ok.
Expected parse_expected_date_time(const std::string& type, const std::string& s) {
    Expected e;
    toml::DateTime& dt = e.dt;
    std::size_t pos = 0;
    const auto num = [&](std::size_t n) {
        int v = 0;
        // Stops early at the end of the text instead of reading past it.
        for (std::size_t i = 0; i < n && pos < s.size(); ++i) v = v * 10 + (s[pos++] - '0');
        return v;
    };
    const auto time = [&] {
        dt.hour = num(2);
        ++pos;
        dt.minute = num(2);
        ++pos;
        dt.second = num(2);
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            // The first fraction digit is worth 100,000,000 ns, so ".5" gives 500,000,000; after
            // nine digits the scale reaches 0 and further digits add nothing.
            std::uint32_t scale = 100'000'000;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                dt.nanosecond += static_cast<std::uint32_t>(s[pos++] - '0') * scale;
                scale /= 10;
            }
        }
    };
    if (type != "time-local") {
        dt.year = num(4);
        ++pos;
        dt.month = num(2);
        ++pos;
        dt.day = num(2);
    }
    if (type == "date-local") {
        dt.kind = toml::DateTime::Kind::LocalDate;
    } else if (type == "time-local") {
        dt.kind = toml::DateTime::Kind::LocalTime;
        time();
    } else {
        // Skips the separator between date and time, whichever byte it is.
        ++pos;  // T
        time();
        dt.kind = toml::DateTime::Kind::LocalDateTime;
        if (type == "datetime") {
            dt.kind = toml::DateTime::Kind::OffsetDateTime;
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
                // "-05:30" gives -1 * (5 * 60 + 30) = -330 minutes.
                const int sign = s[pos++] == '-' ? -1 : 1;
                const int hours = num(2);
                ++pos;
                dt.offset_minutes = sign * (hours * 60 + num(2));
            } else {
                // Skips the Z; offset_minutes is left as the Expected was built with it.
                ++pos;  // Z
            }
        }
    }
    e.ok = pos == s.size();
    return e;
}

// Milliseconds since the epoch of an offset date-time (the point in time it names).
long long instant_ms(const toml::DateTime& dt) {
    // The offset is subtracted to reach UTC: 1970-01-01T01:00:00+01:00 gives 3600 - 3600 = 0
    // seconds.
    const long long seconds = days_from_civil(dt.year, dt.month, dt.day) * 86400 + dt.hour * 3600LL +
                              dt.minute * 60LL + dt.second - dt.offset_minutes * 60LL;
    // Fractions below a millisecond are dropped.
    return seconds * 1000 + dt.nanosecond / 1'000'000;
}

bool same_date_time(const toml::DateTime& a, const toml::DateTime& b) {
    using Kind = toml::DateTime::Kind;
    if (a.kind != b.kind) return false;
    // Offset date-times are equal when they name the same instant, so 00:00Z and 01:00+01:00
    // compare equal.
    if (a.kind == Kind::OffsetDateTime) return instant_ms(a) == instant_ms(b);
    // Local kinds compare only the fields they have, with fractions cut to whole milliseconds as
    // in instant_ms.
    const bool date = a.kind != Kind::LocalTime, time = a.kind != Kind::LocalDate;
    return (!date || (a.year == b.year && a.month == b.month && a.day == b.day)) &&
           (!time || (a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
                      a.nanosecond / 1'000'000 == b.nanosecond / 1'000'000));
}

// Exactly two members, both strings; any other object is compared as a table.
bool is_tagged(const json& j) {
    return j.is_object() && j.size() == 2 && j.contains("type") && j.contains("value") &&
           j["type"].is_string() && j["value"].is_string();
}

// Compares a value with its tagged JSON; returns a description of the first difference, or "".
std::string compare(const json& expected, const toml::Value& actual, const std::string& path) {
    const auto differs = [&](const std::string& what) {
        return (path.empty() ? "<root>" : path) + ": " + what;
    };
    if (is_tagged(expected)) {
        const std::string type = expected["type"], value = expected["value"];
        if (type == "string") {
            if (!actual.string()) return differs("expected a string");
            // The dump shows the string that was read with its escapes, so invisible differences
            // appear in the failure.
            return *actual.string() == value ? "" : differs("string " + json(*actual.string()).dump());
        }
        if (type == "integer") {
            if (!actual.integer()) return differs("expected an integer");
            const std::string got = decimal(*actual.integer());
            // Compared as decimal text, so integers wider than 64 bits still compare exactly.
            return got == value ? "" : differs("integer " + got + ", expected " + value);
        }
        if (type == "float") {
            if (!actual.floating()) return differs("expected a float");
            const double want = std::strtod(value.c_str(), nullptr), got = *actual.floating();
            // NaN never equals itself, so two NaNs count as the same by hand; strtod also reads
            // the "inf" and "nan" spellings.
            const bool same = (std::isnan(want) && std::isnan(got)) || want == got;
            return same ? "" : differs("float " + std::to_string(got) + ", expected " + value);
        }
        if (type == "bool") {
            if (!actual.boolean()) return differs("expected a bool");
            return (*actual.boolean() ? "true" : "false") == value ? "" : differs("wrong bool");
        }
        if (type == "datetime" || type == "datetime-local" || type == "date-local" || type == "time-local") {
            if (!actual.datetime()) return differs("expected a " + type);
            const Expected want = parse_expected_date_time(type, value);
            if (!want.ok) return differs("unreadable expected date-time " + value);
            return same_date_time(want.dt, *actual.datetime()) ? ""
                                                               : differs("date-time differs from " + value);
        }
        return differs("unknown type " + type);
    }
    if (expected.is_array()) {
        const toml::Array* array = actual.array();
        if (!array) return differs("expected an array");
        if (array->items.size() != expected.size()) {
            return differs("array of " + std::to_string(array->items.size()));
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Paths build up as ".a[2]" so a failure points to the exact item.
            if (auto d = compare(expected[i], array->items[i], path + "[" + std::to_string(i) + "]");
                !d.empty()) {
                return d;
            }
        }
        return "";
    }
    // Anything neither tagged nor an array is taken as a JSON object and compared as a table.
    const toml::Table* table = actual.table();
    if (!table) return differs("expected a table");
    // Equal sizes, together with every expected key being found, leave no room for extra keys in
    // the table.
    if (table->entries.size() != expected.size()) {
        return differs("table of " + std::to_string(table->entries.size()));
    }
    for (const auto& [key, value] : expected.items()) {
        const toml::TableEntry* entry = table->find(key);
        if (!entry) return differs("missing key " + json(key).dump());
        // The root path is empty, so keys give paths such as ".a.b".
        if (auto d = compare(value, entry->value, path + "." + key); !d.empty()) return d;
    }
    return "";
}

class TomlConformance : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(suite_dir)) GTEST_SKIP() << "toml-test suite not found at " << suite_dir;
    }
};

TEST_F(TomlConformance, EveryValidCaseGivesItsExpectedValues) {
    const auto list = cases("valid/");
    // A missing or empty list fails here instead of passing with no cases.
    ASSERT_FALSE(list.empty());
    for (const std::string& name : list) {
        const std::string text = read_bytes(suite_dir / name);
        const auto result = toml::parse(text);
        if (!result) {
            // Each failure is recorded and the loop goes on, so one run reports every failing
            // case.
            ADD_FAILURE() << name << ": refused with \"" << result.error().message << "\"";
            continue;
        }
        // The expectation is the file of the same name with .json for .toml.
        const fs::path json_path = (suite_dir / name).replace_extension(".json");
        const json expected = json::parse(read_bytes(json_path));
        if (const std::string difference = compare(expected, *result, ""); !difference.empty()) {
            ADD_FAILURE() << name << ": " << difference;
        }
    }
}

TEST_F(TomlConformance, EveryInvalidCaseIsRefused) {
    const auto list = cases("invalid/");
    ASSERT_FALSE(list.empty());
    for (const std::string& name : list) {
        const std::string text = read_bytes(suite_dir / name);
        const auto result = toml::parse(text);
        if (result) {
            ADD_FAILURE() << name << ": accepted";
        } else if (const auto& span = result.error().span;
                   span && (span->start > span->end || span->end > text.size())) {
            // A refused case may have no span; when it has one, start must not pass end and end
            // must not pass the text's size.
            ADD_FAILURE() << name << ": error span [" << span->start << ", " << span->end
                          << ") outside the text";
        }
    }
}

}  // namespace
