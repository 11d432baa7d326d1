#include "publish/zstd_compress.hpp"

#include <zstd.h>

#include <array>
#include <memory>

namespace lexora {

namespace {

constexpr int compression_level = 19;
constexpr std::size_t out_chunk = 32 * 1024;

struct ContextDeleter {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};

}  // namespace

std::expected<std::string, std::string> zstd_compress(std::string_view input) {
    const std::unique_ptr<ZSTD_CCtx, ContextDeleter> context(ZSTD_createCCtx());
    if (!context) return std::unexpected(std::string("Allocation error : not enough memory"));
    if (const std::size_t rc = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, compression_level);
        ZSTD_isError(rc)) {
        return std::unexpected(std::string(ZSTD_getErrorName(rc)));
    }

    std::string frame;
    std::array<char, out_chunk> chunk;
    ZSTD_inBuffer in{input.data(), input.size(), 0};
    // The whole input with the continue directive (so that the compressor never learns its size),
    // then the end directive until the frame is closed.
    for (const ZSTD_EndDirective directive : {ZSTD_e_continue, ZSTD_e_end}) {
        for (;;) {
            ZSTD_outBuffer out{chunk.data(), chunk.size(), 0};
            const std::size_t remaining = ZSTD_compressStream2(context.get(), &out, &in, directive);
            if (ZSTD_isError(remaining)) return std::unexpected(std::string(ZSTD_getErrorName(remaining)));
            frame.append(chunk.data(), out.pos);
            const bool done = directive == ZSTD_e_continue ? in.pos == in.size : remaining == 0;
            if (done) break;
        }
    }
    return frame;
}

}  // namespace lexora
