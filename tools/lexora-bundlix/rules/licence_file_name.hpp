#pragma once
// Whether the last URL segment of a licence entry is safe as a file name inside a pack on every platform.

#include <string_view>

namespace lexora {

// 1 to 100 bytes of [A-Za-z0-9._-], not starting or ending with ".", and no reserved device name
// ("con", "prn", "aux", "nul", "com1".."com9", "lpt1".."lpt9", any letter case) before the first ".".
bool licence_file_name_ok(std::string_view name);

}  // namespace lexora
