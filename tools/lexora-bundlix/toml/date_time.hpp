#pragma once
// Reading of TOML date-times: offset and local date-times, local dates and local times.

#include "toml/cursor.hpp"
#include "toml/value.hpp"

namespace lexora::toml::detail {

// Whether a date ("dddd-") or a time ("dd:") starts at the cursor.
bool starts_date_time(const Cursor& cursor);

// Reads a date-time, date or time, checking every field's range (days of the
// month and leap years included). Seconds may be left out; digits of the
// fraction past nanoseconds are dropped.
Value read_date_time(Cursor& cursor);

}  // namespace lexora::toml::detail
