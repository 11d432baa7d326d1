/*
 * Decodes, checks, repairs, encodes and counts UTF-8 by Unicode's table of well-formed byte
 * sequences. read_sequence does the work: it sorts the lead byte, narrows the range allowed for
 * the second byte to rule out overlong forms, surrogates and values past U+10FFFF, and returns a
 * code point or the length of the maximal ill-formed subpart. decode and is_valid refuse on any
 * ill-formed subpart, lossy puts one U+FFFD in its place, and count_chars counts each bad byte as
 * one.
 */
#include "text/utf8.hpp"

#include "text/byte_words.hpp"

namespace lexora::text {

namespace {

// The sequence that starts at `pos` (pos < b.size()): its length and code point
// when it is well-formed, else the length of its maximal ill-formed subpart (at
// least 1) and no code point.
struct Sequence {
    // Never zero, so every caller that advances by it makes progress.
    std::size_t length;
    std::optional<char32_t> code_point;
};

Sequence read_sequence(std::string_view b, std::size_t pos) {
    const auto c0 = static_cast<unsigned char>(b[pos]);
    if (c0 < 0x80) return {1, c0};
    std::size_t need;
    char32_t cp;
    // The range of the second byte; later bytes are always 80..BF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        need = 1;
        cp = c0 & 0x1F;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        need = 2;
        cp = c0 & 0x0F;
        // E0 80..9F would encode a value below U+0800 (overlong); ED A0..BF would encode a
        // surrogate, U+D800..DFFF.
        if (c0 == 0xE0) lo = 0xA0;
        if (c0 == 0xED) hi = 0x9F;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        need = 3;
        cp = c0 & 0x07;
        // F0 80..8F would be overlong (below U+10000); F4 90 and up would pass U+10FFFF.
        if (c0 == 0xF0) lo = 0x90;
        if (c0 == 0xF4) hi = 0x8F;
    } else {
        // 80..C1 and F5..FF never start a sequence: each is a one-byte ill-formed subpart.
        return {1, std::nullopt};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // A cut-off sequence counts the bytes seen so far as its subpart: "\xE2\x80" at the end
        // gives length 2 and one U+FFFD from lossy.
        if (pos + i >= b.size()) return {i, std::nullopt};
        const auto c = static_cast<unsigned char>(b[pos + i]);
        // The offending byte is not part of the subpart, so it is read again as a new start:
        // "\xE2A" gives length 1, then 'A'.
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return {i, std::nullopt};
        cp = (cp << 6) | (c & 0x3F);
    }
    return {need + 1, cp};
}

}  // namespace

std::optional<Decoded> decode(std::string_view b, std::size_t pos) {
    if (pos >= b.size()) return std::nullopt;
    const auto c0 = static_cast<unsigned char>(b[pos]);
    if (c0 < 0x80) return Decoded{c0, 1};
    const Sequence s = read_sequence(b, pos);
    if (!s.code_point) return std::nullopt;
    return Decoded{*s.code_point, s.length};
}

bool is_valid(std::string_view b) {
    std::size_t pos = 0;
    while (pos < b.size()) {
        // Eight ASCII bytes at a time: most text is ASCII.
        if (pos + sizeof(byte_words::Word) <= b.size() && byte_words::non_ascii(byte_words::load(b, pos)) == 0) {
            pos += sizeof(byte_words::Word);
            continue;
        }
        if (static_cast<unsigned char>(b[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const auto d = decode(b, pos);
        if (!d) return false;
        pos += d->length;
    }
    return true;
}

std::string lossy(std::string_view b) {
    std::string out;
    out.reserve(b.size());
    std::size_t pos = 0;
    while (pos < b.size()) {
        const Sequence s = read_sequence(b, pos);
        // A well-formed sequence keeps its original bytes rather than being encoded again.
        if (s.code_point) out.append(b.substr(pos, s.length));
        else out.append("\xEF\xBF\xBD");
        pos += s.length;
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For U+00E9 this gives C3 (0xC0 | 3), then A9 (0x80 | 0x29).
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t count_chars(std::string_view b) {
    std::size_t n = 0, pos = 0;
    while (pos < b.size()) {
        const auto d = decode(b, pos);
        // An ill-formed sequence advances one byte, not a whole subpart: "\xE2\x80" counts 2,
        // where lossy writes one U+FFFD.
        pos += d ? d->length : 1;
        ++n;
    }
    return n;
}

}  // namespace lexora::text
