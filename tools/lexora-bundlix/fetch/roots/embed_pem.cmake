# Writes OUTPUT, a C++ source that defines built_in_root_certificates() as the
# bytes of the PEM files listed in INPUTS (separated by "|"), one after another.
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(bytes "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" hex HEX)
  string(APPEND bytes "${hex}")
  # A line feed between files, so that no certificate runs into the next.
  string(APPEND bytes "0a")
endforeach()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${bytes}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){24})" "\\1\n" body "${body}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUTS} by embed_pem.cmake; do not edit.
#include \"fetch/root_certificates.hpp\"

namespace lexora {

namespace {
const char pem[] = {
${body}
};
}  // namespace

std::string_view built_in_root_certificates() { return {pem, sizeof pem}; }

}  // namespace lexora
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
