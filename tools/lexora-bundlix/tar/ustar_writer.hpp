#pragma once
// Hand-written: every header byte must be exact and fixed, which no archive library guarantees.
// Writes regular files into one POSIX ustar archive held in memory.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace lexora::tar {

struct Member {
    std::string_view path;  // "/" separates parts
    std::string_view data;  // bytes owned elsewhere, not copied until written
};

struct Refusal {
    std::size_t member;  // index of the refused member
    std::string reason;  // short text, e.g. "empty path", "path holds a zero byte", "larger than 8589934591 bytes"
};

// The archive of the members in the order given (the caller sorts), as one buffer whose capacity is
// reserved once up front from the exact final size. Every member is a regular file with mode 644, owner 0:0
// and time 0; a path that a ustar header cannot hold gets a GNU long-name entry before it. The archive ends
// with two zero blocks and nothing else.
std::expected<std::string, Refusal> write_archive(std::span<const Member> members);

}  // namespace lexora::tar
