#include "publish/release_index.hpp"

#include <nlohmann/json.hpp>

#include "fetch/sha256_hex.hpp"

namespace lexora {

namespace {

using Json = nlohmann::ordered_json;

// One pack as a JSON object, its keys in field order.
Json serialize_pack_record(const PackRecord& record) {
    Json object = Json::object();
    object["locale"] = record.locale;
    object["name"] = record.name;
    object["version"] = record.version;
    object["url"] = record.url;
    object["sha256"] = record.sha256;
    object["size"] = record.size;
    object["licence"] = record.licence;
    object["class"] = record.class_;
    object["spelling"] = record.spelling;
    object["hyphenation"] = record.hyphenation;
    if (record.source) object["source"] = *record.source;
    return object;
}

}  // namespace

PackRecord make_pack_record(const LocaleView& view, const WrittenPack& pack, std::string_view base_url) {
    const PackMeta& meta = pack.meta;
    PackRecord record;
    record.locale = meta.locale;
    record.name = meta.name;
    record.version = meta.version;
    record.url = std::string(base_url) + record.locale + ".tar.zst";
    record.sha256 = sha256_hex(pack.bytes);
    record.size = pack.bytes.size();
    record.licence = meta.licence;
    record.class_ = meta.class_;
    record.spelling = view.has_dic;
    record.hyphenation = view.has_hyphenation;
    record.source = meta.upstream;
    return record;
}

std::string serialize_release_index(const ReleaseIndex& index) {
    Json root = Json::object();
    root["format"] = index.format;
    root["release"] = index.release;
    Json packs = Json::array();
    for (const PackRecord& record : index.packs) packs.push_back(serialize_pack_record(record));
    root["packs"] = std::move(packs);
    // Escapes as JSON needs them and no more: "/" and every character from U+007F up stay as they
    // are. The texts come from UTF-8 documents and arguments, so nothing needs replacing.
    std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace);
    append_final_newline(text);
    return text;
}

void append_final_newline(std::string& text) { text += '\n'; }

}  // namespace lexora
