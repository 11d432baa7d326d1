/*
 * Tests GzipDecoder by feeding two gzip members back to back in pieces of several sizes, then
 * checking that output stops at the byte limit and that damaged, trailing-garbage and cut-off
 * streams are refused. Each case uses a fresh decoder.
 */
#include "fetch/gzip_decoder.hpp"

#include <gtest/gtest.h>

namespace lexora {
namespace {

// gzip of "hello\n" and of "world", as the gzip tools write them.
const std::string hello("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\x48\xcd\xc9\xc9\xe7\x02\x00\x20\x30\x3a\x36\x06"
                        "\x00\x00\x00",
                        26);
const std::string world("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x2b\xcf\x2f\xca\x49\x01\x00\x43\x11\x77\x3a\x05\x00"
                        "\x00\x00",
                        25);

TEST(GzipDecoder, DecodesWholeOrByteByByteAndJoinsMembers) {
    // Step 1 splits even the gzip header across calls, 7 splits both members at odd points, and
    // 1000 feeds the whole 51-byte stream at once.
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
        GzipDecoder decoder;
        std::string out;
        const std::string stream = hello + world;
        for (std::size_t i = 0; i < stream.size(); i += step) {
            ASSERT_EQ(decoder.feed(std::string_view(stream).substr(i, step), out, 100), GzipDecoder::Status::ok);
        }
        EXPECT_TRUE(decoder.complete());
        EXPECT_EQ(out, "hello\nworld") << step;
    }
}

TEST(GzipDecoder, HoldsTheDecodedBytesToTheLimit) {
    GzipDecoder exact;
    std::string out;
    // A limit of 6 matches the six decoded bytes; with 5, the decoder's one-byte probe finds a
    // sixth and reports over_limit.
    EXPECT_EQ(exact.feed(hello, out, 6), GzipDecoder::Status::ok);
    EXPECT_EQ(out, "hello\n");

    GzipDecoder over;
    out.clear();
    EXPECT_EQ(over.feed(hello, out, 5), GzipDecoder::Status::over_limit);
    EXPECT_LE(out.size(), 5u);
}

TEST(GzipDecoder, RefusesDamagedAndUnfinishedStreams) {
    GzipDecoder damaged;
    std::string out;
    std::string bad = hello;
    bad[12] = '\xff';
    EXPECT_EQ(damaged.feed(bad, out, 100), GzipDecoder::Status::invalid);
    EXPECT_TRUE(damaged.error_text().starts_with("gzip: ")) << damaged.error_text();

    GzipDecoder garbage;
    out.clear();
    // Bytes after a finished member are decoded as a new member, and "trailing" is not a gzip
    // header.
    EXPECT_EQ(garbage.feed(hello + "trailing", out, 100), GzipDecoder::Status::invalid);

    GzipDecoder cut;
    out.clear();
    // Twenty of the 26 bytes end inside the member, so feed succeeds yet complete stays false and
    // error_text gives its default message.
    EXPECT_EQ(cut.feed(hello.substr(0, 20), out, 100), GzipDecoder::Status::ok);
    EXPECT_FALSE(cut.complete());
    EXPECT_EQ(cut.error_text(), "gzip: the body ends inside the compressed stream");
}

}  // namespace
}  // namespace lexora
