// toml++ parsing one file in a fresh process, as the yardstick of check_tree_bench: prints the
// seconds that toml::parse_file alone took (not the start or the end of the process).

#include <chrono>
#include <cstdio>

#include <toml++/toml.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tomlpp_parse FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const toml::table table = toml::parse_file(argv[1]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!table.contains("file")) return 1;
    std::printf("%.9f\n", seconds);
    return 0;
}
