#include "text/white_space.hpp"

#include "text/byte_words.hpp"
#include "text/utf8.hpp"

namespace lexora::text {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

namespace {

// Length of the White_Space character that ends at `end`, or 0.
std::size_t white_space_before(std::string_view s, std::size_t end) {
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        const auto d = decode(s, end - len);
        if (d && d->length == len) return is_white_space(d->code_point) ? len : 0;
    }
    return 0;
}

}  // namespace

std::string_view trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const auto d = decode(s, begin);
        if (!d || !is_white_space(d->code_point)) break;
        begin += d->length;
    }
    std::size_t end = s.size();
    while (end > begin) {
        const std::size_t len = white_space_before(s, end);
        if (len == 0) break;
        end -= len;
    }
    return s.substr(begin, end - begin);
}

bool is_blank(std::string_view s) { return trim(s).empty(); }

bool has_white_space(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        // Eight bytes at a time while all are ASCII above the space: every White_Space character
        // starts with a byte of at most 0x20 or from 0x80 up.
        if (pos + sizeof(byte_words::Word) <= s.size()) {
            const byte_words::Word word = byte_words::load(s, pos);
            if ((byte_words::below(word, 0x21) | byte_words::non_ascii(word)) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(s[pos]);
        if (byte < 0x80) {
            if (is_white_space(byte)) return true;
            ++pos;
            continue;
        }
        const auto d = decode(s, pos);
        if (!d) {
            ++pos;
            continue;
        }
        if (is_white_space(d->code_point)) return true;
        pos += d->length;
    }
    return false;
}

}  // namespace lexora::text
