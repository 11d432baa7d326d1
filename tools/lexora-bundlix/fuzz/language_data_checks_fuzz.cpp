// The manifest and checks bindings and every check rule, on a language-data tree held in memory. The
// input is the text of manifest.toml, then files, each after a line "%% <file name>":
//     [[file]]
//     locale = "sv"
//     ...
//     %% sv.toml
//     correct = ["hus", ...]
//     %% MIT.txt
//     Permission is hereby granted...
// <locale>.toml files are checks records and <SPDX id>.txt files licence texts; other names are left out,
// as the loader refuses them. A document that does not bind is left out too, after its error has been
// checked, so that the rules still run over the rest. Every check line is non-empty UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/document_reader.hpp"
#include "data/file_stem.hpp"
#include "fuzz/document_error_checks.hpp"
#include "fuzz/input_parts.hpp"
#include "fuzz/require.hpp"
#include "rules/run_checks.hpp"
#include "text/utf8.hpp"

namespace lexora::fuzz {
namespace {

// The loader's key for a file name that could be a directory entry (no "/" and no NUL in it).
std::optional<std::string> stem_with_extension(std::string_view name, std::string_view extension) {
    if (name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return std::nullopt;
    return lexora::stem_with_extension(name, extension);
}

}  // namespace
}  // namespace lexora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    using fuzz::require;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> parts = fuzz::input_parts(input, "\n%% ");

    std::vector<Entry> entries;
    if (auto manifest = parse_manifest(parts.front())) {
        entries = std::move(manifest->file);
    } else {
        fuzz::require_sound_document_error(manifest.error(), parts.front());
    }

    std::map<std::string, Checks> checks;
    std::map<std::string, std::string> licences;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const std::size_t name_end = part.find('\n');
        const std::string_view name = part.substr(0, name_end);
        const std::string_view body = name_end == std::string_view::npos ? "" : part.substr(name_end + 1);
        if (auto stem = fuzz::stem_with_extension(name, "toml")) {
            if (auto record = parse_checks(body)) {
                checks.insert_or_assign(std::move(*stem), std::move(*record));
            } else {
                fuzz::require_sound_document_error(record.error(), body);
            }
        } else if (auto id = fuzz::stem_with_extension(name, "txt")) {
            licences.insert_or_assign(std::move(*id), std::string(body));
        }
    }

    for (const std::string& line : run_checks(entries, checks, licences)) {
        require(!line.empty() && text::is_valid(line), "every check line is non-empty UTF-8 text");
    }
    return 0;
}
