#include "publish/zstd_compress.hpp"

#include <zstd.h>

#include <memory>

#include "os/memory.hpp"

namespace lexora {

namespace {

constexpr int compression_level = 19;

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

    // The frame is written straight into one buffer with room for the largest frame the input can
    // give; only the pages it fills cost memory.
    std::string frame;
    os::reserve_bytes(frame, ZSTD_compressBound(input.size()));
    ZSTD_inBuffer in{input.data(), input.size(), 0};
    // The whole input with the continue directive (so that the compressor never learns its size),
    // then the end directive until the frame is closed.
    for (const ZSTD_EndDirective directive : {ZSTD_e_continue, ZSTD_e_end}) {
        for (;;) {
            // Full before the end: more room, which the bound above should make unneeded.
            if (frame.size() == frame.capacity()) os::reserve_bytes(frame, 2 * frame.capacity());
            const std::size_t used = frame.size();
            std::size_t remaining = 0;
            frame.resize_and_overwrite(frame.capacity(), [&](char* data, std::size_t room) {
                ZSTD_outBuffer out{data + used, room - used, 0};
                remaining = ZSTD_compressStream2(context.get(), &out, &in, directive);
                return used + out.pos;
            });
            if (ZSTD_isError(remaining)) return std::unexpected(std::string(ZSTD_getErrorName(remaining)));
            const bool done = directive == ZSTD_e_continue ? in.pos == in.size : remaining == 0;
            if (done) break;
        }
    }
    return frame;
}

}  // namespace lexora
