#pragma once
// Room for large byte buffers.

#include <cstddef>
#include <string>

namespace lexora::os {

// Reserves room for `capacity` bytes. A buffer of several megabytes is asked to be backed by large
// pages where the system offers them, so that filling it takes a fraction of the page faults; this
// is a hint that changes nothing else.
void reserve_bytes(std::string& buffer, std::size_t capacity);

}  // namespace lexora::os
