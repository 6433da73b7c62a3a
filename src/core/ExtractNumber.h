// ExtractNumber: the number written in a piece of text, as the column total reads a band and the
// history boxes read the number in their names.
#pragma once

#include <string>
#include <string_view>

namespace tabulex {

// Accounting negatives first: when the text holds both a '<' and a '>', the first '<' becomes a
// minus sign; then the same with '(' and ')'. Of the result only '-', '.' and the digits are
// kept, in their order (blanks, commas, currency signs, letters, every other character dropped).
// The result is not checked: "12-3", "1.2.3" and a lone "-" come out as they are.
// "<123.45>" and "(123.45)" give "-123.45", "1,234.50" gives "1234.50", "PieComboBox14" gives "14".
std::string extractNumber(std::u32string_view text);
// The same over bytes (UTF-8 or a single-byte text: every character that matters is ASCII).
std::string extractNumber(std::string_view text);

}  // namespace tabulex
