// The index.json writer on texts of any bytes, read back through nlohmann-json: the file is JSON with
// its keys in field order and one line feed at the end, and every value reads back as written. The
// writer replaces what is not UTF-8 (its texts come from validated UTF-8, so this is a safety net that
// keeps the file valid): each ill-formed sequence reads back as one U+FFFD, as text::lossy makes it.
// The input is the release text, then the texts of each pack after a line "%%", eight to a pack:
// locale, name, version, url, sha256, licence, class, source. The size and the two flags come from a
// hash of the pack's texts; a pack that runs short has empty texts and no source.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/input_parts.hpp"
#include "fuzz/require.hpp"
#include "publish/release_index.hpp"
#include "text/utf8.hpp"

namespace lexora::fuzz {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t texts_per_pack = 8;

// FNV-1a, over the pack's texts.
std::uint64_t hash_texts(const std::vector<std::string_view>& texts) {
    std::uint64_t h = 14695981039346656037u;
    for (const std::string_view t : texts) {
        for (const char c : t) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        h = (h ^ 0xff) * 1099511628211u;
    }
    return h;
}

PackRecord pack_from(const std::vector<std::string_view>& texts) {
    const auto text_at = [&](std::size_t i) {
        return i < texts.size() ? std::string(texts[i]) : std::string();
    };
    const std::uint64_t h = hash_texts(texts);
    PackRecord pack;
    pack.locale = text_at(0);
    pack.name = text_at(1);
    pack.version = text_at(2);
    pack.url = text_at(3);
    pack.sha256 = text_at(4);
    pack.licence = text_at(5);
    pack.class_ = text_at(6);
    if (texts.size() == texts_per_pack) pack.source = text_at(7);
    pack.size = h >> (h & 63);  // sizes of every magnitude, up to 64 bits
    pack.spelling = (h >> 6) & 1;
    pack.hyphenation = (h >> 7) & 1;
    return pack;
}

bool reads_back(const Json& value, const std::string& text) {
    return value.is_string() && value.get_ref<const std::string&>() == text::lossy(text);
}

void require_keys(const Json& object, const std::vector<std::string_view>& keys) {
    require(object.is_object() && object.size() == keys.size(), "an object has its keys and no others");
    std::size_t i = 0;
    for (const auto& [key, value] : object.items()) {
        require(key == keys[i++], "the keys stand in field order");
    }
}

void require_pack(const Json& json, const PackRecord& pack) {
    std::vector<std::string_view> keys = {"locale",  "name",  "version",  "url",        "sha256",
                                          "size",    "licence", "class", "spelling", "hyphenation"};
    if (pack.source) keys.push_back("source");
    require_keys(json, keys);
    require(reads_back(json["locale"], pack.locale) && reads_back(json["name"], pack.name) &&
                reads_back(json["version"], pack.version) && reads_back(json["url"], pack.url) &&
                reads_back(json["sha256"], pack.sha256) && reads_back(json["licence"], pack.licence) &&
                reads_back(json["class"], pack.class_),
            "every text reads back");
    require(!pack.source || reads_back(json["source"], *pack.source), "the source reads back");
    require(json["size"].is_number_unsigned() && json["size"].get<std::uint64_t>() == pack.size,
            "the size reads back");
    require(json["spelling"] == pack.spelling && json["hyphenation"] == pack.hyphenation,
            "the flags read back");
}

}  // namespace
}  // namespace lexora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    using fuzz::require;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> parts = fuzz::input_parts(input, "\n%%\n");

    ReleaseIndex index;
    index.release = parts.front();
    for (std::size_t i = 1; i < parts.size(); i += fuzz::texts_per_pack) {
        const std::size_t end = std::min(parts.size(), i + fuzz::texts_per_pack);
        index.packs.push_back(fuzz::pack_from({parts.begin() + i, parts.begin() + end}));
    }

    const std::string file = serialize_release_index(index);
    require(file.ends_with("}\n") && !file.ends_with("\n\n"), "the file ends with one line feed");
    require(text::is_valid(file), "the file is UTF-8");
    const fuzz::Json json = fuzz::Json::parse(file, nullptr, false);
    require(!json.is_discarded(), "the file is JSON");
    fuzz::require_keys(json, {"format", "release", "packs"});
    require(json["format"] == index.format, "the format reads back");
    require(fuzz::reads_back(json["release"], index.release), "the release reads back");
    require(json["packs"].is_array() && json["packs"].size() == index.packs.size(), "every pack is written");
    for (std::size_t i = 0; i < index.packs.size(); ++i) fuzz::require_pack(json["packs"][i], index.packs[i]);
    return 0;
}
