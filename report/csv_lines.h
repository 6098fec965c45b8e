// The line-by-line CSV reading the report's log readers share: bytes arriving in pieces cut into
// lines, and one line split into its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "family/logging/csv_row.h"

namespace karubin::report {

// A line longer than this cannot be a logger's row; it is named, not kept in memory.
inline constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;

// Cuts bytes fed in pieces of any size into lines at their line feeds, holding at most one
// unfinished line. `on_line(text, too_long)` gets each line without its line feed; a line
// longer than MAX_LINE_BYTES comes with too_long set and its text dropped.
class LineCutter {
public:
    template <typename OnLine>
    void feed(std::string_view bytes, OnLine&& on_line) {
        while (!bytes.empty()) {
            const void* feed = std::memchr(bytes.data(), '\n', bytes.size());
            const std::size_t length =
                feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data())
                     : bytes.size();
            const std::string_view part = bytes.substr(0, length);
            if (feed && m_pending.empty() && !m_too_long) {
                on_line(part, part.size() > MAX_LINE_BYTES);  // a whole line, never copied
            } else if (!m_too_long) {
                if (m_pending.size() + part.size() > MAX_LINE_BYTES) {
                    m_too_long = true;
                    std::string().swap(m_pending);
                } else {
                    m_pending.append(part);
                }
            }
            if (!feed) return;
            if (!m_pending.empty() || m_too_long) flush(on_line);
            bytes.remove_prefix(length + 1);
        }
    }

    // Hands over a last line that lacks its line feed.
    template <typename OnLine>
    void finish(OnLine&& on_line) {
        if (!m_pending.empty() || m_too_long) flush(on_line);
    }

private:
    template <typename OnLine>
    void flush(OnLine& on_line) {
        on_line(std::string_view(m_pending), m_too_long);
        m_pending.clear();
        m_too_long = false;
    }

    std::string m_pending;  // a line begun in an earlier piece
    bool m_too_long = false;
};

// One line split into its fields (the family's CSV splitting, shared with its own files).
using family::split_csv_line;

// A 64-bit digest of a row's values (FNV-1a over each value and its length), so that exact
// copies of a row can be told from different rows without keeping the rows.
class RowDigest {
public:
    void add(std::string_view value) {
        for (unsigned char byte : value) mix(byte);
        for (int shift = 0; shift < 32; shift += 8) {
            mix(static_cast<unsigned char>(value.size() >> shift));
        }
    }
    std::uint64_t value() const { return m_hash; }

private:
    void mix(unsigned char byte) {
        m_hash ^= byte;
        m_hash *= 0x100000001b3ULL;
    }
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// The digest of the first `count` fields.
std::uint64_t row_digest(const std::vector<std::string>& fields, std::size_t count);

// Drops a leading UTF-8 byte-order mark (on a file's first line) and a trailing CR.
std::string_view trim_line(std::string_view text, bool first_line);

// How many of the first `count` fields name one of `columns` as a header may have retyped it:
// letters in another case, spaces around ("Started_At " names "started_at").
std::size_t loosely_named_columns(const std::vector<std::string>& fields, std::size_t count,
                                  std::span<const std::string_view> columns);

}  // namespace karubin::report
