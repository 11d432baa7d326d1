/*
 * Two rules that look only at the keys of a directory's map, never the file contents, each
 * appending one line per bad key in std::map key order.
 */
#include "rules/directory_rules.hpp"

#include "rules/licence_allow_list.hpp"
#include "rules/licence_expression.hpp"

namespace lexora {

void append_licence_text_lines(const std::map<std::string, std::string>& licences, CheckMessages& out) {
    for (const auto& [id, bytes] : licences) {
        const AllowedLicence* row = find_allowed_licence(id);
        // A row found for the id still fails when that row's own id is a LicenseRef one.
        if (!row || is_licence_ref_id(row->id)) {
            out.push_back("licences/" + id + ".txt: not an SPDX id in the allow-list");
        }
    }
}

void append_checks_file_lines(const std::map<std::string, Checks>& checks,
                              const LocaleGroups& manifest_locales, CheckMessages& out) {
    for (const auto& [locale, record] : checks) {
        if (!manifest_locales.contains(locale)) {
            out.push_back("checks/" + locale + ".toml: no such locale in the manifest");
        }
    }
}

}  // namespace lexora
