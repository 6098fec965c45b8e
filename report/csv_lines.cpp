// Splitting one CSV line into fields, quoting held within the line.
#include "report/csv_lines.h"

namespace karubin::report {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

bool split_csv_line(std::string_view text, std::vector<std::string>& fields, std::size_t& count) {
    count = 0;
    std::size_t pos = 0;
    while (true) {
        if (count == fields.size()) fields.emplace_back();
        std::string& out = fields[count++];
        out.clear();
        if (pos < text.size() && text[pos] == '"') {
            ++pos;
            while (true) {
                const std::size_t quote = text.find('"', pos);
                if (quote == std::string_view::npos) return false;
                out.append(text.substr(pos, quote - pos));
                if (quote + 1 < text.size() && text[quote + 1] == '"') {
                    out += '"';
                    pos = quote + 2;
                    continue;
                }
                pos = quote + 1;
                break;
            }
            if (pos == text.size()) return true;
            if (text[pos] != ',') return false;
            ++pos;
            continue;
        }
        const std::size_t comma = text.find(',', pos);
        const std::string_view raw = text.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        if (raw.find('"') != std::string_view::npos) return false;
        out.assign(raw);
        if (comma == std::string_view::npos) return true;
        pos = comma + 1;
    }
}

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

}  // namespace karubin::report
