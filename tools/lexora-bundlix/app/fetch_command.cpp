#include "app/fetch_command.hpp"

namespace lexora {

std::expected<void, std::string> fetch_command(const LanguageData&, const std::string&) {
    return std::unexpected(std::string("fetch: not available in this version of the tool"));
}

}  // namespace lexora
