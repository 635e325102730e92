// Text from outside the program (a value typed by the user, a file path, a
// loader's reason, a name the model library gives) made safe to print on a
// terminal: a control byte or a byte that is not part of well-formed UTF-8
// could move the cursor, recolour or clear the screen.
#pragma once
#include <string>
#include <string_view>

namespace qztool {

// `text` with every control byte (below 0x20, DEL, and the C1 controls
// U+0080..U+009F) and every byte that is not part of well-formed UTF-8
// written as an escape: \t, \n, \r, else \xNN per byte. Everything else,
// letters of any script included, stands as it is. With `escapeBackslash` a
// backslash is written \\, so that every escape reads back unambiguously.
std::string Printable(std::string_view text, bool escapeBackslash = false);

}  // namespace qztool
