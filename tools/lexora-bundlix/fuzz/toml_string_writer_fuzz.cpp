// The TOML string writer of pack.toml on any bytes: a UTF-8 text written as `key = <string>` is read
// back by the project's TOML reader as the same text, from one string token. Other bytes are only
// written (a TOML document must be UTF-8, so the reader refuses them by design).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.hpp"
#include "text/utf8.hpp"
#include "toml/parser.hpp"
#include "toml/string_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    using fuzz::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view prefix = "key = ";
    std::string document(prefix);
    toml::append_string(document, text);
    if (!text::is_valid(text)) return 0;
    const std::size_t string_end = document.size();
    document += '\n';

    const auto parsed = toml::parse(document);
    require(parsed.has_value(), "the reader takes the written string");
    const toml::Table* root = parsed->table();
    require(root->entries.size() == 1 && root->entries.front().key == "key", "the document holds one key");
    const toml::Value& value = root->entries.front().value;
    require(value.string() && *value.string() == text, "the string reads back as the text");
    require(value.span == toml::Span{prefix.size(), string_end}, "the string is all that was written");
    return 0;
}
