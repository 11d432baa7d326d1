#pragma once
// Sound manifest entries for the tests of the check rules and of what builds packs from entries:
// each passes every entry rule, and a test spoils one field at a time.

#include <functional>
#include <string>

#include "data/records.hpp"
#include "rules/raw_file_prefix.hpp"

namespace lexora::fixture {

inline const std::string commit = "0123456789abcdef0123456789abcdef01234567";
inline const std::string sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

inline std::string url(std::string_view path) {
    return std::string(raw_file_prefix) + "LibreOffice/dictionaries/" + commit + "/" + std::string(path);
}

// An entry that passes every entry rule: licence MIT, class Embeddable.
inline Entry entry(std::string locale, Kind kind, std::string_view file = {}) {
    Entry e;
    e.locale = std::move(locale);
    e.kind = kind;
    if (file.empty()) {
        switch (kind) {
            case Kind::SpellingAff: file = "x.aff"; break;
            case Kind::SpellingDic: file = "x.dic"; break;
            case Kind::Hyphenation: file = "hyph_x.dic"; break;
            case Kind::Licence: file = "COPYING"; break;
        }
    }
    e.url = url(e.locale + "/" + std::string(file));
    e.commit = commit;
    e.sha256 = sha256;
    e.size = 1000;
    e.licence = "MIT";
    e.class_ = Class::Embeddable;
    return e;
}

inline Entry changed(Entry e, const std::function<void(Entry&)>& change) {
    change(e);
    return e;
}

}  // namespace lexora::fixture
