// The page's record of the answer log, in IndexedDB: every save adds records and never rewrites
// one, so two pages of the game only ever add to each other's rows.
#include "platform/web/answer_log_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

// clang-format off
// Creates window.__breloAnswerLogs, whose forPlayer(id) gives a player's record ("" the log made
// before players existed), and window.__breloAnswerLog, the record the game's rows go to (at
// first the one without a player). Each save is one IndexedDB transaction adding a record
// {id, rows} per batch of rows; the ids are unique (an index says so), so a batch stored twice
// (a save whose outcome the page never learnt, a batch another page took over) is refused as a
// duplicate and counts as stored. A database of the same name that is not this record's is
// left alone and the record lives in "<name>.<n>". Until a batch is confirmed, it is also kept
// in localStorage under "<name>.pending.<page>", so that a page closed in the middle of a save
// loses nothing: the next page stores it. Batches storage refuses stay in memory, are offered by
// text() and tried again with every save; `unsaved` counts their rows, `pending` every row not
// confirmed yet, and each save attempt fires "answerlogchange" on the window.
EM_JS(void, host_answers_open, (const char* file_name, const char* header_text), {
    const fileName = UTF8ToString(file_name);
    const header = UTF8ToString(header_text);
    // One record per database: the log made before players existed in the database named after
    // the file, a player's in "<file name>.<id>".
    const open = (baseName) => {
        const STORE = "rows";
        const LEFTOVERS = baseName + ".pending.";
        // The text of this function reaches the page with its escapes undone, so none are used.
        const CR = String.fromCharCode(13);
        const LF = String.fromCharCode(10);
        const CRLF = CR + LF;
        const page = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
        const ownLeftovers = LEFTOVERS + page;
        let sequence = 0;
        // Batches {id, rows, count} not confirmed stored, oldest first; rows end with CR LF.
        let pending = [];
        // The stored record as last read or written by this page: id (or a placeholder for a
        // record without one) to rows, in the database's order.
        let known = new Map();
        // Leftover keys of closed pages whose batches this page took over.
        const adopted = new Set();
        let refused = false;
        let storing = false;
        let database = null;
        let loading = null;
        // The stored record was read once (or could not be).
        let readOnce = false;

        const batch = (id, rows) => ({id, rows, count: rows.split(LF).length - 1});
        const rowCount = (batches) => {
            let n = 0;
            for (const b of batches) n += b.count;
            return n;
        };

        const request = (r) => new Promise((resolve, reject) => {
            r.onsuccess = () => resolve(r.result);
            r.onerror = () => reject(r.error);
        });
        const openNamed = (name, version) => {
            const r = version ? indexedDB.open(name, version) : indexedDB.open(name);
            r.onupgradeneeded = () => {
                const db = r.result;
                if (db.objectStoreNames.length === 0) {
                    db.createObjectStore(STORE, {autoIncrement: true}).createIndex("id", "id", {unique: true});
                }
            };
            return request(r);
        };
        const isRecord = (db) => {
            if (!db.objectStoreNames.contains(STORE)) return false;
            const store = db.transaction(STORE, "readonly").objectStore(STORE);
            return store.autoIncrement && store.indexNames.contains("id");
        };
        // The first database of the names "<file name>", "<file name>.2"... that is this record's
        // or is empty (then made this record's); others belong to something else and stay as they are.
        const findDatabase = async () => {
            for (let n = 1;; n += 1) {
                const name = n === 1 ? baseName : baseName + "." + n;
                let db = await openNamed(name);
                if (db.objectStoreNames.length === 0) {
                    const version = db.version + 1;
                    db.close();
                    db = await openNamed(name, version);
                }
                if (isRecord(db)) {
                    // Another page upgrading the database closes this connection; the next save opens it anew.
                    db.onversionchange = () => {
                        db.close();
                        database = null;
                    };
                    return db;
                }
                db.close();
            }
        };
        const openDatabase = () => {
            if (!database) {
                database = findDatabase();
                database.catch(() => {
                    database = null;
                });
            }
            return database;
        };

        const storage = () => window.localStorage;
        const saveLeftovers = () => {
            try {
                if (pending.length === 0) {
                    storage().removeItem(ownLeftovers);
                    return;
                }
                // A long refusal leaves its rows in memory only: localStorage also holds the session
                // log, which must keep its room.
                let size = 0;
                for (const b of pending) size += b.rows.length;
                if (size <= 32768) storage().setItem(ownLeftovers, JSON.stringify(pending.map((b) => ({id: b.id, rows: b.rows}))));
            } catch (e) {
            }
        };
        const readLeftovers = (key) => {
            try {
                const batches = JSON.parse(storage().getItem(key) || "[]");
                return Array.isArray(batches) ? batches.filter((b) => b && typeof b.id === "string" && typeof b.rows === "string") : [];
            } catch (e) {
                return [];
            }
        };
        // Takes over the batches that closed pages left unconfirmed. A page that is open holds (or
        // waits for) a lock named after its key and stores its own.
        const adoptLeftovers = async () => {
            let held = null;
            try {
                if (navigator.locks) {
                    const locks = await navigator.locks.query();
                    held = new Set(locks.held.concat(locks.pending).map((lock) => lock.name));
                }
            } catch (e) {
                held = null;
            }
            let keys = [];
            try {
                for (let i = 0; i < storage().length; i += 1) keys.push(storage().key(i));
            } catch (e) {
                keys = [];
            }
            const have = new Set(pending.map((b) => b.id));
            for (const key of keys) {
                if (!key || !key.startsWith(LEFTOVERS) || key === ownLeftovers || (held && held.has(key))) continue;
                adopted.add(key);
                for (const left of readLeftovers(key)) {
                    if (have.has(left.id) || known.has(left.id)) continue;
                    have.add(left.id);
                    pending.push(batch(left.id, left.rows));
                }
            }
        };
        // Leftover keys keep only the batches not known to be stored.
        const dropAdopted = () => {
            for (const key of [...adopted]) {
                const rest = readLeftovers(key).filter((b) => !known.has(b.id));
                try {
                    if (rest.length) {
                        storage().setItem(key, JSON.stringify(rest));
                    } else {
                        storage().removeItem(key);
                        adopted.delete(key);
                    }
                } catch (e) {
                }
            }
        };

        const announce = () => window.dispatchEvent(new Event("answerlogchange"));
        const flush = () => {
            if (storing) return;
            if (pending.length === 0) {
                refused = false;
                announce();
                return;
            }
            storing = true;
            const saving = pending.slice();
            openDatabase().then((db) => new Promise((resolve, reject) => {
                const t = db.transaction(STORE, "readwrite");
                const store = t.objectStore(STORE);
                for (const b of saving) {
                    const r = store.add({id: b.id, rows: b.rows});
                    r.onerror = (event) => {
                        // Stored before: the transaction goes on.
                        if (r.error && r.error.name === "ConstraintError") event.preventDefault();
                    };
                }
                t.oncomplete = () => resolve();
                t.onabort = () => reject(t.error);
            })).then(() => {
                const done = new Set(saving.map((b) => b.id));
                pending = pending.filter((b) => !done.has(b.id));
                for (const b of saving) known.set(b.id, b.rows);
                refused = false;
                saveLeftovers();
                dropAdopted();
            }, () => {
                refused = true;
                database = null;
            }).then(() => {
                storing = false;
                announce();
                if (pending.length && !refused) flush();
            });
        };

        const read = async () => {
            await adoptLeftovers();
            let ok = false;
            try {
                const db = await openDatabase();
                const values = await request(db.transaction(STORE, "readonly").objectStore(STORE).getAll());
                known = new Map();
                for (const value of values) {
                    if (!value || typeof value.rows !== "string") continue;
                    known.set(typeof value.id === "string" ? value.id : Symbol(), value.rows);
                }
                pending = pending.filter((b) => !known.has(b.id));
                saveLeftovers();
                dropAdopted();
                ok = true;
            } catch (e) {
            }
            readOnce = true;
            flush();
            return ok;
        };

        const record = {
            fileName,
            // Rows storage refused, which live only in this page (and perhaps in localStorage).
            get unsaved() {
                return refused ? rowCount(pending) : 0;
            },
            // Rows not confirmed stored yet.
            get pending() {
                return rowCount(pending);
            },
            // Takes whole rows, each ended by a line break.
            add(rows) {
                const lines = [];
                for (const row of rows.split(LF)) {
                    const line = row.endsWith(CR) ? row.slice(0, -1) : row;
                    if (line) lines.push(line + CRLF);
                }
                if (lines.length) {
                    sequence += 1;
                    pending.push(batch(page + "-" + sequence, lines.join("")));
                    saveLeftovers();
                }
                flush();
            },
            // Reads the stored record afresh (with the rows of closed pages taken over) and tries
            // the rows not stored yet again; text() then gives them all. Resolves to whether the
            // database could be read. Calls while a reading is under way share it.
            load() {
                if (!loading) {
                    loading = read().finally(() => {
                        loading = null;
                    });
                }
                return loading;
            },
            // The last batch of rows, those not stored yet first: "" when there is none, null until
            // the record was read once.
            lastRows() {
                if (!readOnce) return null;
                for (let i = pending.length - 1; i >= 0; i -= 1) {
                    if (!known.has(pending[i].id) && pending[i].rows) return pending[i].rows;
                }
                const batches = Array.from(known.values());
                for (let i = batches.length - 1; i >= 0; i -= 1) {
                    if (batches[i]) return batches[i];
                }
                return "";
            },
            // The record as last read, then the rows not stored yet; null when there is no row. A
            // record not ended by a line break gets one, so that only its last line is spoilt.
            text() {
                const parts = [header];
                for (const rows of known.values()) parts.push(rows.endsWith(LF) || rows === "" ? rows : rows + CRLF);
                for (const b of pending) {
                    if (!known.has(b.id)) parts.push(b.rows);
                }
                const text = parts.join("");
                return text.length > header.length ? text : null;
            },
        };
        try {
            if (navigator.locks) navigator.locks.request(ownLeftovers, () => new Promise(() => {}));
        } catch (e) {
        }
        record.load();
        return record;
    };
    const records = new Map();
    const forPlayer = (id) => {
        const name = id ? fileName + "." + id : fileName;
        if (!records.has(name)) records.set(name, open(name));
        return records.get(name);
    };
    window.__breloAnswerLogs = {
        forPlayer,
        // Rows storage refused, of every record this page opened.
        get unsaved() {
            let n = 0;
            for (const record of records.values()) n += record.unsaved;
            return n;
        },
    };
    window.__breloAnswerLog = forPlayer("");
});

// The record the game's answers go to from now on: the player's, or with "" the log made before
// players existed.
EM_JS(void, host_answers_use_player, (const char* id), {
    const logs = window.__breloAnswerLogs;
    if (!logs) return;
    window.__breloAnswerLog = logs.forPlayer(UTF8ToString(id));
    window.dispatchEvent(new Event("answerlogchange"));
});

EM_JS(void, host_answers_add, (const char* rows, int length), {
    const record = window.__breloAnswerLog;
    if (record) record.add(length > 0 ? UTF8ToString(rows, length) : "");
});

// A malloc'd UTF-8 copy of the record's text (the caller frees it) with its length in *length,
// or null when there is none.
EM_JS(char*, host_answers_text, (int* length), {
    try {
        const record = window.__breloAnswerLog;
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
// Like host_answers_text, for the record's last batch of rows; null until the record was read.
EM_JS(char*, host_answers_last_rows, (int* length), {
    try {
        const record = window.__breloAnswerLog;
        const text = record ? record.lastRows() : null;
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
// Like host_answers_last_rows, for a player's record ("" the one made before players existed),
// which is opened (and read) when it was not open yet.
EM_JS(char*, host_answers_last_rows_for, (const char* id, int* length), {
    try {
        const logs = window.__breloAnswerLogs;
        const text = logs ? logs.forPlayer(UTF8ToString(id)).lastRows() : null;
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

void AnswerLogStorage::open() {
    std::error_code ignored;
    std::filesystem::remove(m_log_file, ignored);
    host_answers_open(m_log_file.filename().c_str(), m_header.c_str());
}

void AnswerLogStorage::use_player(const std::string& player_id, std::filesystem::path log_file) {
    // The answers written so far belong to the record in use until now.
    store_new_rows();
    m_log_file = std::move(log_file);
    host_answers_use_player(player_id.c_str());
}

void AnswerLogStorage::store_new_rows() {
    std::string text;
    {
        std::ifstream in(m_log_file, std::ios::binary);
        if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The logger writes the header into a file it creates; the page's record has its own.
    std::string_view rows = text;
    if (rows.substr(0, m_header.size()) == m_header) rows.remove_prefix(m_header.size());
    {
        std::error_code ignored;
        std::filesystem::remove(m_log_file, ignored);
    }
    // Called with no new rows too: rows storage refused before are tried again.
    host_answers_add(rows.data(), static_cast<int>(rows.size()));
}

std::optional<std::string> page_answer_log() {
    int length = 0;
    char* text = host_answers_text(&length);
    if (text == nullptr) return std::nullopt;
    std::string log(text, static_cast<std::size_t>(length));
    std::free(text);
    return log;
}

std::optional<std::string> page_answer_log_last_rows() {
    int length = 0;
    char* text = host_answers_last_rows(&length);
    if (text == nullptr) return std::nullopt;
    std::string rows(text, static_cast<std::size_t>(length));
    std::free(text);
    return rows;
}

}  // namespace platform

namespace platform {

std::optional<std::string> page_player_answer_log_last_rows(const std::string& player_id) {
    int length = 0;
    char* text = host_answers_last_rows_for(player_id.c_str(), &length);
    if (text == nullptr) return std::nullopt;
    std::string rows(text, static_cast<std::size_t>(length));
    std::free(text);
    return rows;
}

}  // namespace platform
