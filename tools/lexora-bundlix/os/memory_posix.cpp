#include "os/memory.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lexora::os {

namespace {

constexpr std::uintptr_t large_page = 2u << 20;

// How far the heap grows at once: address space only, until it is touched.
constexpr std::size_t heap_step = std::size_t{1} << 30;

// Marks the whole large pages of [start, end) as ones to back by large pages.
void advise_large_pages(std::uintptr_t start, std::uintptr_t end) {
    const std::uintptr_t first = (start + large_page - 1) & ~(large_page - 1);
    const std::uintptr_t last = end & ~(large_page - 1);
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

void reserve_bytes(std::string& buffer, std::size_t capacity) {
    const bool fresh = capacity > buffer.capacity();
    buffer.reserve(capacity);
    if (!fresh || capacity < 2 * large_page) return;
    // Only whole large pages inside the new, still untouched block are affected.
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    advise_large_pages(start, start + buffer.capacity());
}

void use_large_pages_for_heap() {
#if defined(__GLIBC__) && defined(M_TOP_PAD) && defined(MADV_HUGEPAGE)
    // The next growth of the heap reaches one step further, and freed memory stays in it.
    if (::mallopt(M_TOP_PAD, static_cast<int>(heap_step)) == 0) return;
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * heap_step));
    // Take small blocks until the heap grows (what is left at its top is used up first), then give
    // them back and mark everything the growth added.
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    std::vector<void*> blocks;
    blocks.reserve(64);
    std::uintptr_t after = before;
    while (after == before && blocks.size() < 64) {
        void* block = std::malloc(64 * 1024);
        if (!block) break;
        blocks.push_back(block);
        after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    }
    for (void* block : blocks) std::free(block);
    if (after > before) advise_large_pages(before, after);
#endif
}

}  // namespace lexora::os
