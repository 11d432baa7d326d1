#include "text/utf8.hpp"

namespace text {

namespace {

// Length of the maximal ill-formed subpart starting at `pos` (at least 1).
std::size_t bad_length(std::string_view b, std::size_t pos) {
    const auto c0 = static_cast<unsigned char>(b[pos]);
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c0 >= 0xC2 && c0 <= 0xDF) need = 1;
    else if (c0 >= 0xE0 && c0 <= 0xEF) {
        need = 2;
        if (c0 == 0xE0) lo = 0xA0;
        if (c0 == 0xED) hi = 0x9F;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        need = 3;
        if (c0 == 0xF0) lo = 0x90;
        if (c0 == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    std::size_t len = 1;
    for (std::size_t i = 0; i < need; ++i) {
        if (pos + len >= b.size()) return len;
        const auto c = static_cast<unsigned char>(b[pos + len]);
        const unsigned char l = i == 0 ? lo : 0x80, h = i == 0 ? hi : 0xBF;
        if (c < l || c > h) return len;
        ++len;
    }
    return len;  // not reached for ill-formed input
}

}  // namespace

std::optional<Decoded> decode(std::string_view b, std::size_t pos) {
    if (pos >= b.size()) return std::nullopt;
    const auto c0 = static_cast<unsigned char>(b[pos]);
    if (c0 < 0x80) return Decoded{c0, 1};
    std::size_t need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        need = 1;
        cp = c0 & 0x1F;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        need = 2;
        cp = c0 & 0x0F;
        if (c0 == 0xE0) lo = 0xA0;
        if (c0 == 0xED) hi = 0x9F;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        need = 3;
        cp = c0 & 0x07;
        if (c0 == 0xF0) lo = 0x90;
        if (c0 == 0xF4) hi = 0x8F;
    } else {
        return std::nullopt;
    }
    if (pos + need >= b.size()) return std::nullopt;
    for (std::size_t i = 1; i <= need; ++i) {
        const auto c = static_cast<unsigned char>(b[pos + i]);
        const unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
        if (c < l || c > h) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    return Decoded{cp, need + 1};
}

bool is_valid(std::string_view b) {
    std::size_t pos = 0;
    while (pos < b.size()) {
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
        if (const auto d = decode(b, pos)) {
            out.append(b.substr(pos, d->length));
            pos += d->length;
        } else {
            out.append("\xEF\xBF\xBD");
            pos += bad_length(b, pos);
        }
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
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
        pos += d ? d->length : 1;
        ++n;
    }
    return n;
}

}  // namespace text
