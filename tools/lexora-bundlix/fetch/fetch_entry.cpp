#include "fetch/fetch_entry.hpp"

#include "data/read_limited.hpp"
#include "fetch/sha256_hex.hpp"
#include "fetch/verify_download.hpp"
#include "os/file_system.hpp"
#include "text/utf8.hpp"

namespace lexora {

std::expected<std::string, std::string> fetch_entry(const Entry& entry, const std::string& cache_dir, bool download,
                                                    const HttpLimits& limits) {
    // The manifest's digest text names the cache file only when it is a digest as this tool writes
    // them: anything else ("../x", "/etc/passwd", upper case) could never match, and must never name
    // a file outside the cache.
    const bool usable_name = is_sha256_hex(entry.sha256);
    const std::string cache_path = usable_name ? os::join_path(cache_dir, entry.sha256) : std::string();
    if (usable_name) {
        // A missing, unreadable, oversized or wrong file is simply not a hit; it stays as it is.
        if (auto cached = read_limited(cache_path); cached && !verify_download(entry, *cached)) return cached;
    }

    if (!download) {
        return std::unexpected(entry.url + ": not in " + text::lossy(cache_dir) + " (run `lexora-bundlix fetch`)");
    }
    auto body = http_get(entry.url, limits);
    if (!body) return std::unexpected(entry.url + ": " + body.error());
    if (auto mismatch = verify_download(entry, *body)) return std::unexpected(std::move(*mismatch));

    // Verified, so the digest text is the body's own and a sound file name.
    if (auto made = os::create_directories(cache_dir); !made) return std::unexpected(std::move(made.error()));
    const std::string part_path = cache_path + ".part";
    if (auto written = os::write_file(part_path, *body); !written) return std::unexpected(std::move(written.error()));
    if (auto renamed = os::rename_file(part_path, cache_path); !renamed) {
        return std::unexpected(std::move(renamed.error()));
    }
    return body;
}

}  // namespace lexora
