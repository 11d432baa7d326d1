#pragma once
// The records in which the tool holds the language-data tree.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexora {

// The kind of an upstream file, in declared order.
enum class Kind { SpellingAff, SpellingDic, Hyphenation, Licence };

// Distribution class, ordered from least to most restrictive.
enum class Class { Embeddable, DownloadOnly, Excluded };

// The text of a kind as manifest.toml writes it ("spelling-aff", ...).
std::string_view kind_text(Kind kind);
// The code name of a kind as console lines and check labels write it ("SpellingAff", ...).
std::string_view kind_name(Kind kind);
// The one written form of a class ("Embeddable", "Download-only", "Excluded").
std::string_view class_text(Class cls);

struct Entry {
    std::string locale;
    Kind kind = Kind::SpellingAff;
    std::string url;
    std::string commit;
    std::string sha256;
    std::uint64_t size = 0;
    std::string licence;
    Class class_ = Class::Embeddable;
    std::optional<std::string> name;
    std::optional<std::string> note;
};

struct Manifest {
    std::vector<Entry> file;
};

struct Checks {
    std::vector<std::string> correct;
    std::vector<std::string> incorrect;
    bool hidden = false;
    std::optional<std::string> reason;
};

// The whole loaded tree. Maps are ordered by the bytes of their keys.
struct LanguageData {
    Manifest manifest;
    std::map<std::string, Checks> checks;
    std::map<std::string, std::string> licences;  // id -> raw bytes of licences/<id>.txt
};

}  // namespace lexora
