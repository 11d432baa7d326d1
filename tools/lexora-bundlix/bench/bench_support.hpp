#pragma once
// What the benchmarks share: timing a command as a whole process, timing work in this process,
// the peak memory of work done in a child process, and medians.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexora::bench {

using Seconds = double;

inline Seconds seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a command did as a whole process.
struct CommandRun {
    Seconds seconds = 0;
    int exit_status = -1;  // -1 when a signal ended it
    long peak_bytes = 0;   // its peak resident memory
};

// Runs the command (no shell) with standard output going to `stdout_path`, standard input read from
// `stdin_path` and standard error discarded. It is spawned without copying this process's memory
// map, so its start costs the same however much this process holds; its peak memory, though, also
// counts this process's own peak.
inline CommandRun run_command(const std::vector<std::string>& argv, const std::string& stdout_path = "/dev/null",
                              const std::string& stdin_path = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(argv[0] + std::string(" could not be started"));
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    CommandRun run;
    run.seconds = seconds_since(start);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_bytes = usage.ru_maxrss * 1024L;
    return run;
}

// The wall time of a command that must succeed.
inline Seconds time_command(const std::vector<std::string>& argv, const std::string& stdout_path = "/dev/null",
                            const std::string& stdin_path = "/dev/null") {
    const CommandRun run = run_command(argv, stdout_path, stdin_path);
    if (run.exit_status != 0) throw std::runtime_error(argv[0] + std::string(" failed"));
    return run.seconds;
}

// The wall time of work done in this process.
inline Seconds time_work(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return seconds_since(start);
}

// The peak resident memory, in bytes, of a child process that does the work (and nothing else
// beyond what this process already held when it forked).
inline long peak_memory_of(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the measured work failed");
    return usage.ru_maxrss * 1024L;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A copy of the shared real upstream files (named by their SHA-256, as in the download cache) in
// `cache`; their total size, or nothing when the shared data is absent.
inline std::optional<std::uintmax_t> copy_upstream_files(const std::string& cache) {
    namespace fs = std::filesystem;
    const fs::path files = fs::path(LEXORA_SHARED_DIR) / "upstream" / "files";
    if (!fs::is_directory(files)) {
        std::printf("skipped: %s is absent\n", files.c_str());
        return std::nullopt;
    }
    fs::create_directories(cache);
    std::uintmax_t total = 0;
    for (const auto& file : fs::directory_iterator(files)) {
        fs::copy_file(file.path(), fs::path(cache) / file.path().filename());
        total += file.file_size();
    }
    return total;
}

// Distinct three-letter language subtags ("aaa", "aab", ...), for up to 17,576 locales.
inline std::string locale_name(int index) {
    std::string name = "aaa";
    for (int pos = 2; pos >= 0; --pos) {
        name[static_cast<std::size_t>(pos)] = static_cast<char>('a' + index % 26);
        index /= 26;
    }
    return name;
}

inline double mib(double bytes) { return bytes / (1024.0 * 1024.0); }

// One [[file]] table of a generated manifest: MPL-2.0, Embeddable, named "Language {locale}".
inline std::string manifest_entry(const std::string& locale, const std::string& kind, const std::string& url,
                                  const std::string& sha256, std::uintmax_t size) {
    return "[[file]]\nlocale = \"" + locale + "\"\nkind = \"" + kind + "\"\nurl = \"" + url +
           "\"\ncommit = \"0123456789abcdef0123456789abcdef01234567\"\nsha256 = \"" + sha256 +
           "\"\nsize = " + std::to_string(size) +
           "\nlicence = \"MPL-2.0\"\nclass = \"Embeddable\"\nname = \"Language " + locale + "\"\n\n";
}

// Lays out a language-data tree at `data` (whatever was there is removed): the manifest, the checks
// of each locale, and the MPL-2.0 licence text; and the package directory beside it, which the bench
// build of the tool needs to find its workspace.
inline void write_language_data(const std::filesystem::path& data, const std::string& manifest,
                                const std::vector<std::string>& locales) {
    namespace fs = std::filesystem;
    fs::create_directories(data.parent_path() / "tools" / "lexora-bundlix");
    fs::remove_all(data);
    fs::create_directories(data / "checks");
    fs::create_directories(data / "licences");
    const auto write = [](const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    };
    write(data / "manifest.toml", manifest);
    write(data / "licences" / "MPL-2.0.txt", "Mozilla Public License Version 2.0\n");
    for (const std::string& locale : locales) {
        write(data / "checks" / (locale + ".toml"),
              "correct = [\"een\", \"twee\", \"drie\", \"vier\", \"vijf\"]\n"
              "incorrect = [\"zes\", \"zeven\", \"acht\"]\n");
    }
}

// Runs `a` and `b` in turn, `rounds` times each after one warm-up of both, and prints the medians
// and the median of the ratios a/b taken pair by pair.
inline void compare(const char* title, const char* a_name, const std::function<Seconds()>& a, const char* b_name,
                    const std::function<Seconds()>& b, int rounds, double goal) {
    a();
    b();
    std::vector<double> as, bs, ratios;
    for (int i = 0; i < rounds; ++i) {
        const Seconds ta = a();
        const Seconds tb = b();
        as.push_back(ta);
        bs.push_back(tb);
        ratios.push_back(ta / tb);
    }
    std::printf("%s\n  %-44s median %8.1f ms\n  %-44s median %8.1f ms\n  ratio (pair by pair, median) %.3f  (goal: at most %.2f)\n",
                title, a_name, median(as) * 1000, b_name, median(bs) * 1000, median(ratios), goal);
}

}  // namespace lexora::bench
