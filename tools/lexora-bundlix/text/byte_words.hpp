#pragma once
// Looking at text eight bytes at a time: a word of the text, and tests on all of its bytes at once.
// A test gives a non-zero mask when some byte passes it. Only the lowest flagged byte of a mask is
// sure to pass (flags above it can be false), so a mask says whether, not where, except through
// first_flagged on a little-endian machine.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace lexora::text::byte_words {

using Word = std::uint64_t;

inline constexpr Word ones = 0x0101010101010101u;
inline constexpr Word highs = 0x8080808080808080u;

// The bytes at `pos`, which must have a whole word after it.
inline Word load(std::string_view text, std::size_t pos) {
    Word word;
    std::memcpy(&word, text.data() + pos, sizeof word);
    return word;
}

// Bytes from 0x80 up (exact per byte).
constexpr Word non_ascii(Word word) { return word & highs; }

// Bytes below n, for n up to 0x80.
constexpr Word below(Word word, unsigned n) { return (word - ones * n) & ~word & highs; }

// Bytes equal to b.
constexpr Word equal(Word word, unsigned char b) { return below(word ^ (ones * b), 1); }

// The position in the word of the first byte that passed, where the machine tells it.
inline std::optional<std::size_t> first_flagged(Word mask) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
    }
    return std::nullopt;
}

}  // namespace lexora::text::byte_words
