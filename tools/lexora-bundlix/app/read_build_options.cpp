#include "app/read_build_options.hpp"

#include "app/usage.hpp"

namespace lexora {

std::string default_base_url(const std::string& release) {
    return std::string(release_download_prefix) + release + "/";
}

std::expected<BuildOptions, std::string> read_build_options(const Words& words, const std::string& cache_dir) {
    BuildOptions options;
    options.cache_dir = cache_dir;

    auto release = required_option(words, "--release");
    if (!release) return std::unexpected(std::move(release.error()));
    options.release = std::move(*release);

    auto base_url = option_value(words, "--base-url");
    if (!base_url) return std::unexpected(std::move(base_url.error()));
    options.base_url = *base_url ? std::move(**base_url) : default_base_url(options.release);
    ensure_trailing_slash(options.base_url);

    auto out_dir = required_option(words, "--out");
    if (!out_dir) return std::unexpected(std::move(out_dir.error()));
    options.out_dir = std::move(*out_dir);

    auto version = required_option(words, "--version");
    if (!version) return std::unexpected(std::move(version.error()));
    options.version = std::move(*version);

    auto only = option_value(words, "--only");
    if (!only) return std::unexpected(std::move(only.error()));
    if (*only) options.only = split_only_list(**only);

    options.download = !has_no_download_flag(words);
    return options;
}

}  // namespace lexora
