#pragma once
// Hand-written: the text of a written TOML string must be exact, form and escapes alike, which no
// TOML library fixes.
// Writing a text as a TOML string value.

#include <string>
#include <string_view>

namespace lexora::toml {

// Appends the text as a TOML string in the first form that suits it:
// 1. basic ("..."), without '"', '\', a line feed or a control character;
// 2. literal ('...'), without ''', a line feed or a control character;
// 3. multi-line basic ("""..."""), without '\', a control character or three '"' in a row;
// 4. with a control character or three ''' in a row: basic without a line feed, else multi-line basic;
// 5. otherwise multi-line literal ('''...''').
// Control characters are the bytes 0x00 to 0x1F but tab and line feed, and 0x7F; bytes from 0x80 up
// are written unchanged. Multi-line forms start with a line feed when the text holds one.
void append_string(std::string& out, std::string_view text);

}  // namespace lexora::toml
