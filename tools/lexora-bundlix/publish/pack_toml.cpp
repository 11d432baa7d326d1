// Hand-written: pack.toml must have exactly this text, key order and layout included, which no TOML
// library fixes.
#include "publish/pack_toml.hpp"

#include "toml/string_writer.hpp"

namespace lexora {

namespace {

// Writes one line: the key, " = ", the value in whatever string form toml::append_string picks for
// it, and a lone line feed.
void key_line(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += " = ";
    toml::append_string(out, value);
    out += '\n';
}

}  // namespace

// Appends to the caller's buffer and writes no blank line before the header, so
// serialize_pack_meta adds the separator itself.
void serialize_source_file(const SourceFile& source, std::string& out) {
    out += "[[source]]\n";
    key_line(out, "file", source.file);
    key_line(out, "url", source.url);
    key_line(out, "commit", source.commit);
    key_line(out, "sha256", source.sha256);
    key_line(out, "licence", source.licence);
    key_line(out, "class", source.class_);
}

std::string serialize_pack_meta(const PackMeta& meta) {
    std::string out;
    key_line(out, "locale", meta.locale);
    key_line(out, "name", meta.name);
    key_line(out, "licence", meta.licence);
    key_line(out, "class", meta.class_);
    key_line(out, "version", meta.version);
    // With no upstream link the key is left out entirely rather than written empty.
    if (meta.upstream) key_line(out, "upstream", *meta.upstream);
    out += "licence_texts = [";
    for (std::size_t i = 0; i < meta.licence_texts.size(); ++i) {
        if (i > 0) out += ", ";
        toml::append_string(out, meta.licence_texts[i]);
    }
    out += "]\n";
    // With no [[source]] tables the key would be absent, so an empty root array stands in for
    // them.
    if (meta.source.empty()) out += "source = []\n";
    for (const SourceFile& source : meta.source) {
        out += '\n';
        serialize_source_file(source, out);
    }
    return out;
}

}  // namespace lexora
