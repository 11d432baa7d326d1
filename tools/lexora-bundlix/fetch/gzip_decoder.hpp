#pragma once
// Decodes a gzip-encoded response body piece by piece, as it arrives.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lexora {

class GzipDecoder {
public:
    enum class Status { ok, over_limit, invalid };

    GzipDecoder();
    GzipDecoder(GzipDecoder&&) noexcept;
    GzipDecoder& operator=(GzipDecoder&&) noexcept;
    ~GzipDecoder();

    // Appends what the next piece of the stream decodes to, refusing to let `out` grow past `limit`.
    // Several gzip members one after another decode as one body.
    Status feed(std::string_view piece, std::string& out, std::size_t limit);

    // True when the stream given so far ends at the end of a gzip member.
    bool complete() const;

    // What was wrong with the stream, after `invalid` (or when it is not complete at its end).
    std::string error_text() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lexora
