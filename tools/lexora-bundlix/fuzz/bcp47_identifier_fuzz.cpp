// The BCP 47 parser on any bytes: the canonical string of what parses parses again, to the same
// canonical string; letter case and the choice of "-" or "_" between subtags change nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bcp47/language_identifier.hpp"
#include "fuzz/require.hpp"

namespace lexora::fuzz {
namespace {

// The text with the case of every ASCII letter and every separator swapped.
std::string swapped(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c == '-') c = '_';
        else if (c == '_') c = '-';
    }
    return out;
}

}  // namespace
}  // namespace lexora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    using fuzz::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = bcp47::parse(text);
    const auto other = bcp47::parse(fuzz::swapped(text));
    require(parsed.has_value() == other.has_value(), "case and separators do not decide what parses");
    if (!parsed) {
        require(parsed.error() == other.error(), "case and separators do not change the error");
        return 0;
    }
    const std::string canonical = bcp47::to_canonical_string(*parsed);
    require(bcp47::to_canonical_string(*other) == canonical, "case and separators do not change the tag");
    const auto again = bcp47::parse(canonical);
    require(again.has_value(), "the canonical string parses");
    require(bcp47::to_canonical_string(*again) == canonical, "the canonical string is canonical");
    return 0;
}
