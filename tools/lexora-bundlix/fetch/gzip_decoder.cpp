#include "fetch/gzip_decoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "os/memory.hpp"

namespace lexora {

struct GzipDecoder::State {
    z_stream stream{};
    bool in_member = false;  // a member has begun and not yet ended
    std::string error;

    State() {
        // 16 + MAX_WBITS: the gzip wrapper, nothing else.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) error = "gzip: cannot start the decoder";
    }
    ~State() { inflateEnd(&stream); }
};

GzipDecoder::GzipDecoder() : state_(std::make_unique<State>()) {}
GzipDecoder::GzipDecoder(GzipDecoder&&) noexcept = default;
GzipDecoder& GzipDecoder::operator=(GzipDecoder&&) noexcept = default;
GzipDecoder::~GzipDecoder() = default;

GzipDecoder::Status GzipDecoder::feed(std::string_view piece, std::string& out, std::size_t limit) {
    State& s = *state_;
    if (!s.error.empty()) return Status::invalid;
    z_stream& z = s.stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(piece.size());
    while (z.avail_in > 0) {
        if (!s.in_member) {
            if (inflateReset(&z) != Z_OK) {
                s.error = "gzip: cannot restart the decoder";
                return Status::invalid;
            }
            s.in_member = true;
        }
        // Decode into the free room at the end of `out`, growing it geometrically up to the limit
        // when it is full. Room made in advance is written only as far as the stream fills it.
        if (out.size() >= limit) {
            // Full: one more byte of output would be too much.
            unsigned char probe;
            z.next_out = &probe;
            z.avail_out = 1;
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) return Status::over_limit;
            if (rc == Z_STREAM_END) {
                s.in_member = false;
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                s.error = std::string("gzip: ") + (z.msg ? z.msg : "invalid data");
                return Status::invalid;
            }
            continue;
        }
        if (out.size() == out.capacity()) {
            os::reserve_bytes(out, std::min(limit, std::max<std::size_t>(64 * 1024, out.capacity() * 2)));
        }
        const std::size_t used = out.size();
        const std::size_t room = std::min<std::size_t>(std::min(out.capacity(), limit) - used, 1u << 30);
        int rc = Z_OK;
        out.resize_and_overwrite(used + room, [&](char* data, std::size_t) {
            z.next_out = reinterpret_cast<Bytef*>(data + used);
            z.avail_out = static_cast<uInt>(room);
            rc = inflate(&z, Z_NO_FLUSH);
            return used + room - z.avail_out;
        });
        if (rc == Z_STREAM_END) {
            s.in_member = false;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            s.error = std::string("gzip: ") + (z.msg ? z.msg : "invalid data");
            return Status::invalid;
        }
    }
    return Status::ok;
}

bool GzipDecoder::complete() const { return state_->error.empty() && !state_->in_member; }

std::string GzipDecoder::error_text() const {
    return state_->error.empty() ? std::string("gzip: the body ends inside the compressed stream") : state_->error;
}

}  // namespace lexora
