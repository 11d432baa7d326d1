#pragma once
// Code-point sets used when a string value is described in a message. The
// tables are generated from the Unicode data files by generate_unicode_tables.py.

namespace lexora {

// Unicode Grapheme_Extend (combining marks and the like).
bool is_grapheme_extend(char32_t code_point);

// Characters the description of a string does not show as themselves: general
// categories Cc, Cf, Cs, Co, Cn, Zl, Zp, and Zs except U+0020 SPACE.
bool is_non_printable(char32_t code_point);

}  // namespace lexora
