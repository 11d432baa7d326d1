#pragma once
// The public root certificates against which every server certificate is verified. They are built
// into the program (from Debian's ca-certificates package); the system's certificate store is never
// read.

#include <string_view>

namespace lexora {

// The certificates in PEM form.
std::string_view built_in_root_certificates();

}  // namespace lexora
