/*
 * Checks sha256_hex against known digests, and is_sha256_hex against texts that differ from a good
 * digest in a single character or in length.
 */
#include "fetch/sha256_hex.hpp"

#include <gtest/gtest.h>

namespace lexora {
namespace {

TEST(Sha256Hex, KnownDigestsInLowerCaseHex) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_hex(std::string(1'000'000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // A single zero byte is input like any other, so its digest differs from that of the empty
    // string.
    EXPECT_EQ(sha256_hex(std::string("\0", 1)), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d");
}

// Each bad text is a good digest changed in one place, shortened or lengthened, or a path.
TEST(Sha256Hex, OnlyItsOwnFormIsADigestText) {
    const std::string good = sha256_hex("abc");
    EXPECT_TRUE(is_sha256_hex(good));
    std::string upper = good;
    upper[0] = 'B';
    std::string blank = good;
    blank[0] = ' ';
    std::string not_hex = good;
    not_hex[63] = 'g';
    std::string rooted = good;
    rooted[0] = '/';
    const std::string longer = good + "0";
    for (const std::string& bad : {std::string(), good.substr(1), longer, upper, blank, not_hex, rooted,
                                   std::string("../../etc/passwd"), good.substr(0, 60) + ".txt"}) {
        EXPECT_FALSE(is_sha256_hex(bad)) << bad;
    }
}

}  // namespace
}  // namespace lexora
