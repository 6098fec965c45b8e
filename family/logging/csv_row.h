// Minimal CSV writing for the session log: fields quoted only when they must be, rows ended
// by CR LF on every platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace family {

// The field as written: enclosed in double quotes only when it holds a comma, a double quote,
// a CR or an LF, with each inner double quote doubled.
std::string csv_field(std::string_view field);

// The fields joined by commas and ended by CR LF.
std::string format_row(const std::vector<std::string>& fields);

}  // namespace family
