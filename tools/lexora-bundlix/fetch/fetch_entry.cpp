#include "fetch/fetch_entry.hpp"

#include <array>
#include <optional>

#include "data/read_limited.hpp"
#include "fetch/sha256_hex.hpp"
#include "fetch/verify_download.hpp"
#include "os/file_system.hpp"
#include "text/utf8.hpp"

namespace lexora {

namespace {

// The cache file of the entry. The manifest's digest text names it only when it is a digest as this
// tool writes them: anything else ("../x", "/etc/passwd", upper case) could never match, and must
// never name a file outside the cache.
std::optional<std::string> cache_path_of(const Entry& entry, const std::string& cache_dir) {
    if (!is_sha256_hex(entry.sha256)) return std::nullopt;
    return os::join_path(cache_dir, entry.sha256);
}

// Whether the file holds exactly the entry's bytes, decided as reading it whole and verifying it
// would: anything unreadable, larger than the bound, of the wrong size or digest is no match.
bool cache_file_matches(const Entry& entry, const std::string& path) {
    auto file = os::FileReader::open(path);
    if (!file || file->size() != entry.size || file->size() > size_bound) return false;
    Sha256 digest;
    std::array<char, 128 * 1024> buffer;
    std::uint64_t total = 0;
    for (;;) {
        const auto n = file->read(buffer);
        if (!n) return false;
        if (*n == 0) break;
        total += *n;
        if (total > entry.size) return false;
        digest.update(std::string_view(buffer.data(), *n));
    }
    return total == entry.size && digest.hex() == entry.sha256;
}

// Not in the cache: download, verify, then store through "<sha256>.part" and a rename.
std::expected<std::string, std::string> download_into_cache(const Entry& entry, const std::string& cache_dir,
                                                            bool download, const HttpLimits& limits) {
    if (!download) {
        return std::unexpected(entry.url + ": not in " + text::lossy(cache_dir) + " (run `lexora-bundlix fetch`)");
    }
    auto body = http_get(entry.url, limits);
    if (!body) return std::unexpected(entry.url + ": " + body.error());
    if (auto mismatch = verify_download(entry, *body)) return std::unexpected(std::move(*mismatch));

    // Verified, so the digest text is the body's own and a sound file name.
    const std::string cache_path = os::join_path(cache_dir, entry.sha256);
    if (auto made = os::create_directories(cache_dir); !made) return std::unexpected(std::move(made.error()));
    // Runs sharing the cache take turns at the ".part" file, so the cache file only ever appears whole.
    if (auto stored = os::write_then_rename(cache_path + ".part", cache_path, *body); !stored) {
        return std::unexpected(std::move(stored.error()));
    }
    return body;
}

}  // namespace

std::expected<std::string, std::string> fetch_entry(const Entry& entry, const std::string& cache_dir, bool download,
                                                    const HttpLimits& limits) {
    if (const auto cache_path = cache_path_of(entry, cache_dir)) {
        // A missing, unreadable, oversized or wrong file is simply not a hit; it stays as it is. A
        // file whose size already differs is not read at all.
        const auto file = os::FileReader::open(*cache_path);
        if (file && file->size() == entry.size) {
            if (auto cached = read_limited(*cache_path); cached && !verify_download(entry, *cached)) return cached;
        }
    }
    return download_into_cache(entry, cache_dir, download, limits);
}

std::expected<void, std::string> ensure_cached(const Entry& entry, const std::string& cache_dir,
                                               const HttpLimits& limits) {
    if (const auto cache_path = cache_path_of(entry, cache_dir); cache_path && cache_file_matches(entry, *cache_path)) {
        return {};
    }
    if (auto body = download_into_cache(entry, cache_dir, true, limits); !body) {
        return std::unexpected(std::move(body.error()));
    }
    return {};
}

}  // namespace lexora
