#pragma once
// A fresh directory for one test, removed with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexora::tests {

class TempDir {
public:
    explicit TempDir(std::string_view stem = "lexora-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    // The path of a name inside the directory, as text.
    std::string operator/(std::string_view name) const { return (path_ / std::string(name)).string(); }

    // Makes a subdirectory (and its parents); returns its path.
    std::string make_dir(std::string_view name) const {
        const auto dir = path_ / std::string(name);
        std::filesystem::create_directories(dir);
        return dir.string();
    }

    // Writes a file (creating its directories); returns its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const auto file = path_ / std::string(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + file.string());
        return file.string();
    }

    // The whole content of a file below the directory (or at an absolute path).
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace lexora::tests
