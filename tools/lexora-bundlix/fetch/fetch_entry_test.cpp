#include "fetch/fetch_entry.hpp"

#include <gtest/gtest.h>

namespace lexora {
namespace {
}  // namespace
}  // namespace lexora
