#pragma once
// What holds for every error met in reading a document text, whatever the text: the error's span lies
// inside the text, and its located display is four lines that place it and then the message.

#include <algorithm>
#include <string>
#include <string_view>

#include "data/document_error.hpp"
#include "data/document_error_display.hpp"
#include "fuzz/require.hpp"

namespace lexora::fuzz {

inline void require_sound_document_error(const DocumentError& error, std::string_view text) {
    if (error.span) {
        require(error.span->start <= error.span->end && error.span->end <= text.size(),
                "the error span lies inside the text");
    }
    DocumentError unplaced = error;
    unplaced.source_text.reset();
    const std::string message_line = error.message + "\n";
    require(format_document_error(unplaced) == message_line, "without its text an error is its message");

    DocumentError located = error;
    located.source_text = std::string(text);
    const std::string display = format_document_error(located);
    require(display.ends_with(message_line), "the display ends with the message and a line feed");
    if (error.span) {
        const auto place_lines = std::count(display.begin(), display.end() - message_line.size(), '\n');
        require(place_lines == 4, "four lines place the error");
    } else {
        require(display == message_line, "an error without a span is its message");
    }
}

}  // namespace lexora::fuzz
