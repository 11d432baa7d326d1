#include "os/memory.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace lexora::os {

namespace {

constexpr std::uintptr_t large_page = 2u << 20;

// How far the heap grows at the start: address space only, until it is touched.
constexpr std::size_t heap_step = std::size_t{1} << 30;
// The allocator's usual settings, and the largest block it would take from the heap on its own.
constexpr std::size_t usual_top_pad = 128 * 1024;
constexpr std::size_t usual_trim_threshold = 128 * 1024;
constexpr std::size_t largest_heap_block = 32 << 20;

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
    // Grow the heap by one large step now (address space only), keep it, and mark it; later growth,
    // if any, is in the usual small steps, also where a memory limit refuses the large one.
    if (::mallopt(M_TOP_PAD, static_cast<int>(heap_step)) == 0) return;
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    // Blocks below this size come from the heap; larger ones are mapped on their own, as usual.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(largest_heap_block));
    // Take small blocks until the heap grows (what is left at its top is used up first), then give
    // them back.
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
    ::mallopt(M_TOP_PAD, static_cast<int>(usual_top_pad));
    if (after - before < heap_step) {
        ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(usual_trim_threshold));
        return;
    }
    advise_large_pages(before, after);
#endif
}

}  // namespace lexora::os
