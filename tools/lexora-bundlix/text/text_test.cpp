// The UTF-8 check and the white-space search, which look at several bytes at a time: every case at
// every offset into an ASCII run.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace lexora::text {
namespace {

// Each case is placed after 0 to 17 'x' bytes and before 0, 1, 7, 8 or 9 'y' bytes, so its bytes
// land at every position of an eight-byte word, across word boundaries, and in the tail where
// fewer than eight bytes remain and the word path can no longer run.
TEST(Text, FindsWhatMattersAtEveryOffset) {
    const struct {
        const char* bytes;
        bool valid;
        bool white_space;
    } cases[] = {
        {"a", true, false},           {" ", true, true},           {"\t", true, true},
        {"\r", true, true},           {"\x0B", true, true},        {"\x01", true, false},
        {"\x7F", true, false},        {"!", true, false},          {"\xC2\x85", true, true},
        {"\xC2\xA0", true, true},     {"\xC2\xA1", true, false},   {"\xE3\x80\x80", true, true},
        {"\xE2\x80\x8A", true, true}, {"\xE2\x80\x8B", true, false}, {"\xF0\x9F\x98\x80", true, false},
        {"\x80", false, false},       {"\xFF", false, false},      {"\xE2\x80", false, false},
        {"\xED\xA0\x80", false, false},
    };
    for (const auto& c : cases) {
        for (std::size_t before = 0; before < 18; ++before) {
            for (const std::size_t after : {0, 1, 7, 8, 9}) {
                const std::string text = std::string(before, 'x') + c.bytes + std::string(after, 'y');
                EXPECT_EQ(is_valid(text), c.valid) << before << " " << c.bytes;
                // Invalid cases carry no white-space expectation; only valid text is checked for
                // it.
                if (c.valid) {
                    EXPECT_EQ(has_white_space(text), c.white_space) << before << " " << c.bytes;
                }
            }
        }
    }
    // 100 ASCII bytes are twelve whole words plus a four-byte tail.
    EXPECT_TRUE(is_valid(std::string(100, 'a')));
    EXPECT_FALSE(has_white_space(std::string(100, 'a')));
}

}  // namespace
}  // namespace lexora::text
