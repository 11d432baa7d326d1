#pragma once
// The file system as the tool uses it: paths as text, files read and written whole, directories
// listed one entry at a time. Reading steps fail with the system's error text alone
// ("{message} (os error {number})"); creating, writing and renaming fail with the path in front
// ("{path}: {message} (os error {number})").

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lexora::os {

// The path followed by "/" (unless it is empty or already ends with one) and the name.
std::string join_path(std::string_view path, std::string_view name);

// The first `limit` bytes of the file, or all of it when it is shorter; the buffer never grows past
// `limit`. Only regular files are read: a named pipe or a device could block the read or never end,
// so anything else but a directory is refused with "not a regular file" (a directory fails at its
// first read with the system's text).
std::expected<std::string, std::string> read_at_most(const std::string& path, std::size_t limit);

// The whole file; bytes that are not valid UTF-8 give "stream did not contain valid UTF-8".
std::expected<std::string, std::string> read_text_file(const std::string& path);

// A regular file open for reading in pieces, for files checked without being kept whole.
class FileReader {
public:
    // Refuses what read_at_most refuses; a directory fails at its first read.
    static std::expected<FileReader, std::string> open(const std::string& path);

    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&& other) noexcept;
    ~FileReader();

    // The file's size as the system states it when opened.
    std::uint64_t size() const { return size_; }

    // Fills the start of `buffer`; the number of bytes read, 0 at the end of the file.
    std::expected<std::size_t, std::string> read(std::span<char> buffer);

private:
    FileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The entries of a directory in the order the system returns them, without "." and ".."; names are
// raw bytes. Each step can fail on its own.
class DirectoryListing {
public:
    static std::expected<DirectoryListing, std::string> open(const std::string& path);

    DirectoryListing(DirectoryListing&& other) noexcept;
    DirectoryListing& operator=(DirectoryListing&& other) noexcept;
    ~DirectoryListing();

    // The next entry's name, nothing at the end, or the failure of this step.
    std::expected<std::optional<std::string>, std::string> next();

private:
    struct Handle;
    explicit DirectoryListing(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

// Creates the directory and every missing parent; an existing directory is no error.
std::expected<void, std::string> create_directories(const std::string& path);

// Writes every byte to a regular file of its own at `path`, created, or truncated when one is there.
// The name is never followed: a symbolic link, a named pipe, a socket or a device standing there, or
// a file with another hard link, is removed and a new file made in its place, so that nothing outside
// the directory is written and nothing can block the write. A directory at the name fails with the
// system's text.
std::expected<void, std::string> write_file(const std::string& path, std::string_view bytes);

// Writes every byte to the file `temporary` as write_file does, then renames it to `path`, replacing a
// file of that name; `path` only ever appears holding every byte. Processes writing the same
// `temporary` at once take turns: each holds a lock on the file from before its first byte to after
// its rename, and starts again with a new file when another one renamed it meanwhile; names in the
// directory are looked at and changed under a lock on the directory. A lock that another process
// holds for longer than `patience` fails the write. A failure to write names `temporary`; a failure
// to rename names `path`, and `temporary` then stays with every byte. Where the file system has no
// locks, processes do not take turns.
std::expected<void, std::string> write_then_rename(const std::string& temporary, const std::string& path,
                                                   std::string_view bytes,
                                                   std::chrono::milliseconds patience = std::chrono::minutes(5));

}  // namespace lexora::os
