// Minimal CSV quoting, row assembly and line splitting for the family's files.
#include "family/logging/csv_row.h"

namespace family {

std::string csv_field(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(field);
    }
    std::string quoted;
    quoted.reserve(field.size() + 2);
    quoted.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            quoted.push_back('"');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string format_row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            row.push_back(',');
        }
        row += csv_field(fields[i]);
    }
    row += "\r\n";
    return row;
}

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

}  // namespace family
