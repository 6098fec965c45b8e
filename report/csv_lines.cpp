// Row digests, line trimming and header names for the report's log readers.
#include "report/csv_lines.h"

#include <algorithm>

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

std::size_t loosely_named_columns(const std::vector<std::string>& fields, std::size_t count,
                                  std::span<const std::string_view> columns) {
    std::size_t named = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view field = fields[i];
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
        std::string name(field);
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        named += std::find(columns.begin(), columns.end(), name) != columns.end();
    }
    return named;
}

}  // namespace karubin::report
