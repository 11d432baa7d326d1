/*
 * Loads the language-data tree below a workspace root into one LanguageData. A second thread reads
 * checks/ and then licences/ while the calling thread reads and binds manifest.toml. Both
 * directories go through read_directory, which keys each file's value by the stem of its name and
 * stops at the first failure. The thread's results are taken only after the manifest has bound, so
 * a manifest failure is the one reported even when a directory also fails.
 */
#include "data/load_language_data.hpp"

#include <future>
#include <optional>
#include <string_view>
#include <utility>

#include "data/document_error_display.hpp"
#include "data/document_reader.hpp"
#include "data/file_stem.hpp"
#include "os/file_system.hpp"
#include "data/read_limited.hpp"
#include "text/utf8.hpp"

namespace lexora {

namespace {

// Walks a directory: `read_file(path, stem)` gives the value stored under the
// stem, or the load's message.
template <class Value, class ReadFile>
std::expected<std::map<std::string, Value>, std::string> read_directory(const std::string& dir,
                                                                        std::string_view extension,
                                                                        std::string_view wrong_name,
                                                                        ReadFile read_file) {
    auto listing = os::DirectoryListing::open(dir);
    if (!listing) return std::unexpected(text::lossy(dir) + ": " + listing.error());
    std::map<std::string, Value> values;
    for (;;) {
        auto name = listing->next();
        if (!name) return std::unexpected(std::move(name.error()));
        // An engaged result holding no name marks the end of the listing.
        if (!*name) break;
        const std::string path = os::join_path(dir, **name);
        // Only the final extension is removed, and it is compared byte for byte: "a.b.toml" gives
        // "a.b" and "..toml" gives ".", while "nl.TOML" and ".toml" give no stem.
        auto stem = stem_with_extension(**name, extension);
        if (!stem) return std::unexpected(text::lossy(path) + ": " + std::string(wrong_name));
        // The reader's message is passed on unchanged, so each reader decides whether the message
        // names the path.
        auto value = read_file(path);
        if (!value) return std::unexpected(std::move(value.error()));
        values.insert_or_assign(std::move(*stem), std::move(*value));
    }
    // Because the map is keyed by stem, it holds the files in byte order of their stems, not in
    // listing order.
    return values;
}

}  // namespace

std::string data_root(const std::string& workspace_root) {
    return os::join_path(workspace_root, "language-data");
}

std::expected<std::map<std::string, Checks>, std::string> read_checks_dir(const std::string& dir) {
    return read_directory<Checks>(
        dir, "toml", "not a <locale>.toml file",
        [](const std::string& path) -> std::expected<Checks, std::string> {
            const auto text = os::read_text_file(path);
            if (!text) return std::unexpected(text::lossy(path) + ": " + text.error());
            auto checks = parse_checks(*text);
            if (!checks) {
                return std::unexpected(text::lossy(path) + ": " + format_document_error(checks.error()));
            }
            return std::move(*checks);
        });
}

std::expected<std::map<std::string, std::string>, std::string> read_licence_texts(const std::string& dir) {
    return read_directory<std::string>(dir, "txt", "not an <SPDX id>.txt file", read_limited);
}

std::expected<LanguageData, std::string> load_language_data(const std::string& workspace_root) {
    const std::string root = data_root(workspace_root);
    // The two directories are read on a second thread while the manifest is read and bound: the
    // load takes about as long as the longer of the two. Failures still count in the order
    // manifest.toml, checks/, licences/.
    auto directories = std::async(std::launch::async, [&root] {
        auto checks = read_checks_dir(os::join_path(root, "checks"));
        // licences/ is read only after checks/ has loaded, so a checks/ failure is the one
        // reported; the empty map is never looked at then.
        auto licences = checks ? read_licence_texts(os::join_path(root, "licences"))
                               : std::map<std::string, std::string>{};
        return std::pair(std::move(checks), std::move(licences));
    });

    const auto manifest_text = os::read_text_file(os::join_path(root, "manifest.toml"));
    // Manifest messages name the file alone, without the data root.
    if (!manifest_text) return std::unexpected("manifest.toml: " + manifest_text.error());
    auto manifest = parse_manifest(*manifest_text);
    if (!manifest) return std::unexpected("manifest.toml: " + format_document_error(manifest.error()));

    auto [checks, licences] = directories.get();
    if (!checks) return std::unexpected(std::move(checks.error()));
    if (!licences) return std::unexpected(std::move(licences.error()));

    LanguageData data;
    data.manifest = std::move(*manifest);
    data.checks = std::move(*checks);
    data.licences = std::move(*licences);
    return data;
}

}  // namespace lexora
