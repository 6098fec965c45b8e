// The page's records of the game's logs, per player ("" the records made before players existed):
// each record takes whole rows (add), gives its text (text) and counts the rows storage refused
// (unsaved), whichever storage backs it. Two backends: the session log in localStorage, a value
// only ever extended, and the answer log in IndexedDB, which holds far more and only ever gets
// records added. The page reaches them as window.__breloSessionLogs / __breloSessionLog and
// window.__breloAnswerLogs / __breloAnswerLog; the game through the record_store_* functions.
mergeInto(LibraryManager.library, {
  // The session log's record under the localStorage key `key`. The stored value is only ever
  // extended, in JavaScript's own strings, so whatever it holds (a NUL, a lone surrogate) is
  // written back unchanged. A value that is not a log is moved to "<key>.kept-<n>" before the log
  // starts afresh. Rows that storage refuses (full, disabled) stay in `unsaved`, are offered by
  // text() and stored with the next save; `unsaved` is the count the page shows a warning for,
  // and every save attempt fires "sessionlogchange" on the window.
  $openSessionRecord: function (key, fileName, header) {
    // Each row is kept with its CR LF.
    let unsaved = [];
    let stored = [];
    const storage = () => window.localStorage;
    const CR = String.fromCharCode(13);
    const LF = String.fromCharCode(10);
    const CRLF = CR + LF;
    const firstLine = (value) => {
      const text = value.charCodeAt(0) === 0xfeff ? value.slice(1) : value;
      const cr = text.indexOf(CR);
      const lf = text.indexOf(LF);
      const end = cr < 0 ? lf : lf < 0 ? cr : Math.min(cr, lf);
      return end < 0 ? text : text.slice(0, end);
    };
    const rowShape = new RegExp(
      '^[^,]*,[^,]*,[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2},',
    );
    // A header naming the columns (as the report finds it) or a first row as the logger writes
    // it; an empty value is a log not begun.
    const isLog = (value) => {
      if (value === '') return true;
      const first = firstLine(value);
      const fields = first.split(',');
      return (fields.includes('game') && fields.includes('started_at')) || rowShape.test(first);
    };
    // A log cut off inside its last line gets a line break, so that only that line is spoilt.
    const withRows = (value, rows) => {
      if (value === null || value === '') return header + rows;
      return value.endsWith(LF) ? value + rows : value + CRLF + rows;
    };
    const keepAside = (value) => {
      let n = 1;
      while (storage().getItem(key + '.kept-' + n) !== null) n += 1;
      storage().setItem(key + '.kept-' + n, value);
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
          storage().setItem(key, withRows(value, unsaved.join('')));
          stored = stored.concat(unsaved);
          unsaved = [];
        } catch (e) {}
      }
      record.unsaved = unsaved.length;
      window.dispatchEvent(new Event('sessionlogchange'));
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
        return unsaved.length ? withRows(value, unsaved.join('')) : value;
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
    window.addEventListener('storage', (e) => {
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
  },

  // The answer log's record in the IndexedDB database `baseName`. Each save is one transaction
  // adding a record {id, rows} per batch of rows; the ids are unique (an index says so), so a
  // batch stored twice (a save whose outcome the page never learnt, a batch another page took
  // over) is refused as a duplicate and counts as stored. A database of the same name that is not
  // this record's is left alone and the record lives in "<name>.<n>". Until a batch is confirmed,
  // it is also kept in localStorage under "<name>.pending.<page>", so that a page closed in the
  // middle of a save loses nothing: the next page stores it. Batches storage refuses stay in
  // memory, are offered by text() and tried again with every save; `unsaved` counts their rows,
  // `pending` every row not confirmed yet, and each save attempt fires "answerlogchange".
  $openAnswerRecord: function (baseName, fileName, header) {
    const STORE = 'rows';
    const LEFTOVERS = baseName + '.pending.';
    const CR = String.fromCharCode(13);
    const LF = String.fromCharCode(10);
    const CRLF = CR + LF;
    const page = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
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

    const request = (r) =>
      new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
    const openNamed = (name, version) => {
      const r = version ? indexedDB.open(name, version) : indexedDB.open(name);
      r.onupgradeneeded = () => {
        const db = r.result;
        if (db.objectStoreNames.length === 0) {
          db.createObjectStore(STORE, {autoIncrement: true}).createIndex('id', 'id', {
            unique: true,
          });
        }
      };
      return request(r);
    };
    const isRecord = (db) => {
      if (!db.objectStoreNames.contains(STORE)) return false;
      const store = db.transaction(STORE, 'readonly').objectStore(STORE);
      return store.autoIncrement && store.indexNames.contains('id');
    };
    // The first database of the names "<file name>", "<file name>.2"... that is this record's
    // or is empty (then made this record's); others belong to something else and stay as they are.
    const findDatabase = async () => {
      for (let n = 1; ; n += 1) {
        const name = n === 1 ? baseName : baseName + '.' + n;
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
        if (size <= 32768)
          storage().setItem(
            ownLeftovers,
            JSON.stringify(pending.map((b) => ({id: b.id, rows: b.rows}))),
          );
      } catch (e) {}
    };
    const readLeftovers = (key) => {
      try {
        const batches = JSON.parse(storage().getItem(key) || '[]');
        return Array.isArray(batches)
          ? batches.filter((b) => b && typeof b.id === 'string' && typeof b.rows === 'string')
          : [];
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
        if (!key || !key.startsWith(LEFTOVERS) || key === ownLeftovers || (held && held.has(key)))
          continue;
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
        } catch (e) {}
      }
    };

    const announce = () => window.dispatchEvent(new Event('answerlogchange'));
    const flush = () => {
      if (storing) return;
      if (pending.length === 0) {
        refused = false;
        announce();
        return;
      }
      storing = true;
      const saving = pending.slice();
      openDatabase()
        .then(
          (db) =>
            new Promise((resolve, reject) => {
              const t = db.transaction(STORE, 'readwrite');
              const store = t.objectStore(STORE);
              for (const b of saving) {
                const r = store.add({id: b.id, rows: b.rows});
                r.onerror = (event) => {
                  // Stored before: the transaction goes on.
                  if (r.error && r.error.name === 'ConstraintError') event.preventDefault();
                };
              }
              t.oncomplete = () => resolve();
              t.onabort = () => reject(t.error);
            }),
        )
        .then(
          () => {
            const done = new Set(saving.map((b) => b.id));
            pending = pending.filter((b) => !done.has(b.id));
            for (const b of saving) known.set(b.id, b.rows);
            refused = false;
            saveLeftovers();
            dropAdopted();
          },
          () => {
            refused = true;
            database = null;
          },
        )
        .then(() => {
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
        const values = await request(db.transaction(STORE, 'readonly').objectStore(STORE).getAll());
        known = new Map();
        for (const value of values) {
          if (!value || typeof value.rows !== 'string') continue;
          known.set(typeof value.id === 'string' ? value.id : Symbol(), value.rows);
        }
        pending = pending.filter((b) => !known.has(b.id));
        saveLeftovers();
        dropAdopted();
        ok = true;
      } catch (e) {}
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
          pending.push(batch(page + '-' + sequence, lines.join('')));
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
        return '';
      },
      // The record as last read, then the rows not stored yet; null when there is no row. A
      // record not ended by a line break gets one, so that only its last line is spoilt.
      text() {
        const parts = [header];
        for (const rows of known.values())
          parts.push(rows.endsWith(LF) || rows === '' ? rows : rows + CRLF);
        for (const b of pending) {
          if (!known.has(b.id)) parts.push(b.rows);
        }
        const text = parts.join('');
        return text.length > header.length ? text : null;
      },
    };
    try {
      if (navigator.locks) navigator.locks.request(ownLeftovers, () => new Promise(() => {}));
    } catch (e) {}
    record.load();
    return record;
  },

  // The two logs, by the game's number for them: 0 the session log, 1 the answer log. Each has
  // its records by name ("<base>" before players, "<base>.<id>" a player's), the global the page
  // finds them under, and the record the game's rows go to now.
  $recordStores: [],
  $recordStoreOf__deps: ['$recordStores'],
  $recordStoreOf: function (kind) {
    return recordStores[kind] || null;
  },
  // A malloc'd UTF-8 copy of `text` with its length in *length, or null for null.
  $recordStoreCopy: function (text, length) {
    if (text === null) return 0;
    const bytes = new TextEncoder().encode(text);
    const buffer = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, buffer);
    HEAP32[length >> 2] = bytes.length;
    return buffer;
  },

  // Sets up the records of log `kind`, named after `name` (the session log's storage key, the
  // answer log's file name), `fileName` the file a download gives, `header` the log's first line.
  record_store_open__deps: ['$recordStores', '$openSessionRecord', '$openAnswerRecord'],
  record_store_open: function (kind, name, file_name, header_text) {
    const base = UTF8ToString(name);
    const fileName = UTF8ToString(file_name);
    const header = UTF8ToString(header_text);
    const records = new Map();
    const forPlayer = (id) => {
      const recordName = id ? base + '.' + id : base;
      if (!records.has(recordName)) {
        records.set(
          recordName,
          kind === 0
            ? openSessionRecord(recordName, fileName, header)
            : openAnswerRecord(recordName, fileName, header),
        );
      }
      return records.get(recordName);
    };
    const logs = {
      forPlayer,
      // Rows storage refused, of every record this page opened.
      get unsaved() {
        let n = 0;
        for (const record of records.values()) n += record.unsaved;
        return n;
      },
    };
    if (kind === 0) {
      recordStores[kind] = {
        global: '__breloSessionLog',
        event: 'sessionlogchange',
        logs: Object.assign({baseKey: base}, logs),
      };
      // The getter is kept a getter.
      Object.defineProperty(
        recordStores[kind].logs,
        'unsaved',
        Object.getOwnPropertyDescriptor(logs, 'unsaved'),
      );
    } else {
      recordStores[kind] = {global: '__breloAnswerLog', event: 'answerlogchange', logs};
    }
    window[recordStores[kind].global + 's'] = recordStores[kind].logs;
    window[recordStores[kind].global] = forPlayer('');
  },

  // The record the page shows and downloads from now on: the player's, or with "" the one made
  // before players existed.
  record_store_use__deps: ['$recordStoreOf'],
  record_store_use: function (kind, id) {
    const store = recordStoreOf(kind);
    if (!store) return;
    window[store.global] = store.logs.forPlayer(UTF8ToString(id));
    window.dispatchEvent(new Event(store.event));
  },

  // Whole rows, each ended by a line break, for the player's record; none tries again the rows
  // storage refused before.
  record_store_add__deps: ['$recordStoreOf'],
  record_store_add: function (kind, id, rows, length) {
    const store = recordStoreOf(kind);
    if (store)
      store.logs.forPlayer(UTF8ToString(id)).add(length > 0 ? UTF8ToString(rows, length) : '');
  },

  // The shown record's text, or null when there is none (the caller frees it).
  record_store_text__deps: ['$recordStoreOf', '$recordStoreCopy'],
  record_store_text: function (kind, length) {
    try {
      const store = recordStoreOf(kind);
      const record = store ? window[store.global] : null;
      return recordStoreCopy(record ? record.text() : null, length);
    } catch (e) {
      return 0;
    }
  },

  // The answer log's last batch of rows of a player's record ("" the one made before players
  // existed), which is opened (and read) when it was not open yet; null until it was read.
  record_store_last_rows__deps: ['$recordStoreOf', '$recordStoreCopy'],
  record_store_last_rows: function (id, length) {
    try {
      const store = recordStoreOf(1);
      return recordStoreCopy(
        store ? store.logs.forPlayer(UTF8ToString(id)).lastRows() : null,
        length,
      );
    } catch (e) {
      return 0;
    }
  },
});
