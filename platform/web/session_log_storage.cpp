// The page's record of the session log: every save reads what localStorage holds now and appends
// the new rows to it, so that two pages of the game never write back each other's old copies.
#include "platform/web/session_log_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

// clang-format off
// Creates window.__breloSessionLogs, whose forPlayer(id) gives a player's record ("" the log
// made before players existed), and window.__breloSessionLog, the record the game's rows go to
// (at first the one without a player). The stored value is only ever extended, in JavaScript's own
// strings, so whatever it holds (a NUL, a lone surrogate) is written back unchanged. A value
// that is not a log is moved to "<key>.kept-<n>" before the log starts afresh. Rows that storage
// refuses (full, disabled) stay in `unsaved`, are offered by text() and stored with the next
// save; `unsaved` is the count the page shows a warning for, and every save attempt fires
// "sessionlogchange" on the window.
EM_JS(void, host_log_open, (const char* key_text, const char* file_name, const char* header_text), {
    const baseKey = UTF8ToString(key_text);
    const fileName = UTF8ToString(file_name);
    const header = UTF8ToString(header_text);
    // One record per storage key: the log made before players existed under the key itself, a
    // player's under the key followed by "." and the player's id.
    const open = (key) => {
        // Each row is kept with its CR LF.
        let unsaved = [];
        let stored = [];
        const storage = () => window.localStorage;
        // The text of this function reaches the page with its escapes undone, so none are used.
        const CR = String.fromCharCode(13);
        const LF = String.fromCharCode(10);
        const CRLF = CR + LF;
        const firstLine = (value) => {
            const text = value.charCodeAt(0) === 0xfeff ? value.slice(1) : value;
            const cr = text.indexOf(CR);
            const lf = text.indexOf(LF);
            const end = cr < 0 ? lf : (lf < 0 ? cr : Math.min(cr, lf));
            return end < 0 ? text : text.slice(0, end);
        };
        const rowShape = new RegExp("^[^,]*,[^,]*,[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2},");
        // A header naming the columns (as the report finds it) or a first row as the logger writes
        // it; an empty value is a log not begun.
        const isLog = (value) => {
            if (value === "") return true;
            const first = firstLine(value);
            const fields = first.split(",");
            return (fields.includes("game") && fields.includes("started_at")) || rowShape.test(first);
        };
        // A log cut off inside its last line gets a line break, so that only that line is spoilt.
        const withRows = (value, rows) => {
            if (value === null || value === "") return header + rows;
            return value.endsWith(LF) ? value + rows : value + CRLF + rows;
        };
        const keepAside = (value) => {
            let n = 1;
            while (storage().getItem(key + ".kept-" + n) !== null) n += 1;
            storage().setItem(key + ".kept-" + n, value);
            storage().removeItem(key);
        };
        const save = () => {
            if (unsaved.length > 0) {
                try {
                    let value = storage().getItem(key);
                    if (value !== null && !isLog(value)) {
                        keepAside(value);
                        value = null;
                    }
                    storage().setItem(key, withRows(value, unsaved.join("")));
                    stored = stored.concat(unsaved);
                    unsaved = [];
                } catch (e) {
                }
            }
            record.unsaved = unsaved.length;
            window.dispatchEvent(new Event("sessionlogchange"));
        };
        const record = {
            storageKey: key,
            fileName,
            unsaved: 0,
            // Takes whole rows, each ended by a line break.
            add(rows) {
                for (const row of rows.split(LF)) {
                    const line = row.endsWith(CR) ? row.slice(0, -1) : row;
                    if (line) unsaved.push(line + CRLF);
                }
                save();
            },
            // The stored log and the rows not stored yet; null when there is neither.
            text() {
                let value = null;
                try {
                    value = storage().getItem(key);
                } catch (e) {
                    value = null;
                }
                if (value !== null && !isLog(value)) value = null;
                return unsaved.length ? withRows(value, unsaved.join("")) : value;
            },
        };
        // Two pages saving at the same moment can each read the value before the other's row
        // reached it, and the later write then drops the earlier row. Every write by another page
        // is looked at: rows of this page that it lacks (counted, as one page can write the same
        // row twice in a second) are saved again.
        const missing = (value) => {
            const have = new Map();
            for (const row of value.split(LF)) {
                const line = row.endsWith(CR) ? row.slice(0, -1) : row;
                have.set(line, (have.get(line) || 0) + 1);
            }
            const kept = [];
            const lost = [];
            for (const row of stored) {
                const line = row.slice(0, -2);
                const count = have.get(line) || 0;
                if (count > 0) {
                    have.set(line, count - 1);
                    kept.push(row);
                } else {
                    lost.push(row);
                }
            }
            return {kept, lost};
        };
        window.addEventListener("storage", (e) => {
            if (e.key !== key || e.newValue === null || e.storageArea !== storage()) return;
            if (missing(e.newValue).lost.length === 0) return;
            let now = null;
            try {
                now = storage().getItem(key);
            } catch (error) {
                return;
            }
            // A record removed on purpose stays removed.
            if (now === null) return;
            const {kept, lost} = missing(now);
            if (!lost.length) return;
            stored = kept;
            unsaved = lost.concat(unsaved);
            save();
        });
        return record;
    };
    const records = new Map();
    const forPlayer = (id) => {
        const key = id ? baseKey + "." + id : baseKey;
        if (!records.has(key)) records.set(key, open(key));
        return records.get(key);
    };
    window.__breloSessionLogs = {
        baseKey,
        forPlayer,
        // Rows storage refused, of every record this page opened.
        get unsaved() {
            let n = 0;
            for (const record of records.values()) n += record.unsaved;
            return n;
        },
    };
    window.__breloSessionLog = forPlayer("");
});

// The record the game's rows go to from now on: the player's, or with "" the log made before
// players existed.
EM_JS(void, host_log_use_player, (const char* id), {
    const logs = window.__breloSessionLogs;
    if (!logs) return;
    window.__breloSessionLog = logs.forPlayer(UTF8ToString(id));
    window.dispatchEvent(new Event("sessionlogchange"));
});

EM_JS(void, host_log_add, (const char* rows, int length), {
    const record = window.__breloSessionLog;
    if (record) record.add(length > 0 ? UTF8ToString(rows, length) : "");
});

// A malloc'd UTF-8 copy of the record's text (the caller frees it) with its length in *length,
// or null when there is none.
EM_JS(char*, host_log_text, (int* length), {
    try {
        const record = window.__breloSessionLog;
        const text = record ? record.text() : null;
        if (text === null) return 0;
        const bytes = new TextEncoder().encode(text);
        const buffer = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, buffer);
        HEAP32[length >> 2] = bytes.length;
        return buffer;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace platform {

void SessionLogStorage::open() {
    std::error_code ignored;
    std::filesystem::remove(m_log_file, ignored);
    host_log_open(m_storage_key.c_str(), m_log_file.filename().c_str(), m_header.c_str());
}

void SessionLogStorage::use_player(const std::string& player_id, std::filesystem::path log_file) {
    // The rows written so far belong to the record in use until now.
    store_new_rows();
    m_log_file = std::move(log_file);
    host_log_use_player(player_id.c_str());
}

void SessionLogStorage::store_new_rows() {
    std::string text;
    {
        std::ifstream in(m_log_file, std::ios::binary);
        if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The logger writes the header into a file it creates; the page's record has its own.
    std::string_view rows = text;
    if (rows.substr(0, m_header.size()) == m_header) rows.remove_prefix(m_header.size());
    if (!text.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_log_file, ignored);
    }
    // Called with no new rows too: rows storage refused before are tried again.
    host_log_add(rows.data(), static_cast<int>(rows.size()));
}

std::optional<std::string> page_session_log() {
    int length = 0;
    char* text = host_log_text(&length);
    if (text == nullptr) return std::nullopt;
    std::string log(text, static_cast<std::size_t>(length));
    std::free(text);
    return log;
}

}  // namespace platform
