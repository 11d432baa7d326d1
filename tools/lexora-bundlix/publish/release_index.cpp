#include "publish/release_index.hpp"

#include <nlohmann/json.hpp>

#include "fetch/sha256_hex.hpp"
#include "publish/locale_display_name.hpp"
#include "publish/pack_licence.hpp"
#include "publish/upstream_url.hpp"
#include "rules/locale_class.hpp"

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

PackRecord make_pack_record(const std::vector<Entry>& entries, std::string_view locale,
                            const std::vector<FetchedFile>& files, std::string_view pack, std::string_view version,
                            std::string_view base_url) {
    PackRecord record;
    record.locale = locale;
    record.name = locale_display_name(entries, locale);
    record.version = version;
    record.url = std::string(base_url) + record.locale + ".tar.zst";
    record.sha256 = sha256_hex(pack);
    record.size = pack.size();
    record.licence = pack_licence(entries, locale);
    record.class_ = class_text(locale_class(entries, locale));
    for (const FetchedFile& file : files) {
        record.spelling |= file.entry.kind == Kind::SpellingDic;
        record.hyphenation |= file.entry.kind == Kind::Hyphenation;
    }
    record.source = upstream_url(entries, locale);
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
