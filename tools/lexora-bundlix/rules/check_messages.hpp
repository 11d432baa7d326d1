#pragma once
// The lines that the check rules find, in the order found. Empty means the tree passes.

#include <string>
#include <vector>

namespace lexora {

using CheckMessages = std::vector<std::string>;

}  // namespace lexora
