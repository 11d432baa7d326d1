#include "os/memory.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace lexora::os {

namespace {

constexpr std::uintptr_t large_page = 2u << 20;

}  // namespace

void reserve_bytes(std::string& buffer, std::size_t capacity) {
    const bool fresh = capacity > buffer.capacity();
    buffer.reserve(capacity);
    if (!fresh || capacity < 2 * large_page) return;
    // Only whole large pages inside the new, still untouched block are affected.
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (start + large_page - 1) & ~(large_page - 1);
    const std::uintptr_t end = (start + buffer.capacity()) & ~(large_page - 1);
    if (first < end) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace lexora::os
