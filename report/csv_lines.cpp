// Row digests, line trimming and header names for the report's log readers.
#include "report/csv_lines.h"

namespace karubin::report {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

std::uint64_t row_digest(const std::vector<std::string>& fields, std::size_t count) {
    RowDigest digest;
    for (std::size_t i = 0; i < count; ++i) digest.add(fields[i]);
    return digest.value();
}

std::string_view trim_line(std::string_view text, bool first_line) {
    if (first_line && text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

std::string loose_column_name(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    std::string name(field);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace karubin::report
