#pragma once
// The download cache: files named by their SHA-256, verified by size and digest, filled by verified
// downloads written through "<sha256>.part" and a rename. Nothing in it is ever removed, except what
// stands at a ".part" name and is not a plain file of its own (a link, a pipe), which is replaced.

#include <expected>
#include <string>

#include "data/records.hpp"
#include "fetch/http_client.hpp"

namespace lexora {

// The verified bytes of the entry's file: from the cache when a file there matches, else (when
// `download` allows it) downloaded, verified and stored in the cache first.
std::expected<std::string, std::string> fetch_entry(const Entry& entry, const std::string& cache_dir, bool download,
                                                    const HttpLimits& limits = {});

// The same with downloading allowed, for a caller that drops the bytes: a cache file is checked a
// piece at a time instead of being read whole. Same results, same messages, same files on disk.
std::expected<void, std::string> ensure_cached(const Entry& entry, const std::string& cache_dir,
                                               const HttpLimits& limits = {});

}  // namespace lexora
