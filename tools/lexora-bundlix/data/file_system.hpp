#pragma once
// The file-system steps of loading the tree: joining paths, reading a file
// (whole, or up to a limit), and listing a directory one entry at a time.
// A failing system call gives the system's error text ("{strerror} (os error {errno})").

#include <dirent.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace lexora {

// The path followed by "/" (unless it already ends with one) and the name.
std::string join_path(std::string_view path, std::string_view name);

// A descriptor open for reading, or the failure's text. Only regular files and
// directories are opened: a named pipe or a device could block the read or
// never end, so anything else is refused with "not a regular file" (a
// directory fails at its first read with the system's text).
std::expected<int, std::string> open_for_reading(const std::string& path);

// The first `limit` bytes of the file, or all of it when it is shorter; the
// buffer never grows past `limit`.
std::expected<std::string, std::string> read_at_most(const std::string& path, std::size_t limit);

// The whole file; bytes that are not valid UTF-8 give "stream did not contain valid UTF-8".
std::expected<std::string, std::string> read_text_file(const std::string& path);

// The entries of a directory in the order the system returns them, without
// "." and ".."; names are raw bytes. Each step can fail on its own.
class DirectoryListing {
public:
    static std::expected<DirectoryListing, std::string> open(const std::string& path);

    DirectoryListing(DirectoryListing&& other) noexcept;
    DirectoryListing& operator=(DirectoryListing&& other) noexcept;
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;
    ~DirectoryListing();

    // The next entry's name, nothing at the end, or the failure of this step.
    std::expected<std::optional<std::string>, std::string> next();

private:
    explicit DirectoryListing(DIR* dir) : dir_(dir) {}
    DIR* dir_ = nullptr;
};

}  // namespace lexora
