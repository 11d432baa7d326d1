#pragma once
// The located display of a DocumentError: where in the document the problem
// lies (line, column, the line itself with the offending text marked) and the
// message.

#include <string>

#include "data/document_error.hpp"

namespace lexora {

// Five lines when the error has both a span and a source text, else the
// message alone; every line ends with a line feed.
std::string format_document_error(const DocumentError& error);

}  // namespace lexora
