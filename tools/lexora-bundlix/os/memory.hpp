#pragma once
// Room for large byte buffers, and large pages for the heap.

#include <cstddef>
#include <string>

namespace lexora::os {

// Reserves room for `capacity` bytes. A buffer of several megabytes is asked to be backed by large
// pages where the system offers them, so that filling it takes a fraction of the page faults; this
// is a hint that changes nothing else.
void reserve_bytes(std::string& buffer, std::size_t capacity);

// Asks that the heap of small allocations be backed by large pages where the system offers them.
// Loading a big tree makes hundreds of thousands of small allocations spread over tens of
// megabytes; on systems where each first touch of a page is costly, large pages take a fraction of
// those page faults. The heap takes one large step of address space at once and keeps what is
// freed, which suits a short-lived command; where a memory limit refuses that step, the heap grows
// as usual. Without the facility nothing happens. Called once, at the start of the program.
void use_large_pages_for_heap();

}  // namespace lexora::os
