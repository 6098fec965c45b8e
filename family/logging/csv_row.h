// Minimal CSV for the family's files: fields quoted only when they must be, rows ended by CR LF
// on every platform, and one line split back into its fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace family {

// The field as written: enclosed in double quotes only when it holds a comma, a double quote,
// a CR or an LF, with each inner double quote doubled.
std::string csv_field(std::string_view field);

// The fields joined by commas and ended by CR LF.
std::string format_row(const std::vector<std::string>& fields);

// Splits one line into its fields, RFC 4180 quoting within the line: a quoted field runs to its
// closing quote ("" being a quote inside it) and must be followed by a comma or the line's end.
// False when a quote is out of place or never closed. `fields` is reused across lines (its
// strings keep their buffers); only the first `count` are this line's.
bool split_csv_line(std::string_view text, std::vector<std::string>& fields, std::size_t& count);

}  // namespace family
