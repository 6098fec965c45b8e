// localStorage copies of the in-memory session log. Storage that is full, disabled or missing
// only costs the copy; the game goes on.
#include "platform/web/session_log_storage.h"

#include <emscripten.h>

#include <system_error>

// clang-format off
EM_JS(void, host_log_restore, (const char* key, const char* path), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return;
        const file = UTF8ToString(path);
        const folder = file.substring(0, file.lastIndexOf('/'));
        if (folder) FS.mkdirTree(folder);
        FS.writeFile(file, text);
    } catch (e) {
    }
});

EM_JS(void, host_log_store, (const char* key, const char* path), {
    try {
        const text = FS.readFile(UTF8ToString(path), {encoding: 'utf8'});
        window.localStorage.setItem(UTF8ToString(key), text);
    } catch (e) {
    }
});
// Tells the page where the log's copy is stored and what its file is called, for its download.
EM_JS(void, host_log_announce, (const char* key, const char* file_name), {
    try {
        window.__breloSessionLog = {storageKey: UTF8ToString(key), fileName: UTF8ToString(file_name)};
    } catch (e) {
    }
});
// clang-format on

namespace platform {

namespace {

std::uintmax_t size_of(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

}  // namespace

void SessionLogStorage::restore() {
    host_log_announce(m_storage_key.c_str(), m_log_file.filename().c_str());
    host_log_restore(m_storage_key.c_str(), m_log_file.c_str());
    m_stored_size = size_of(m_log_file);
}

void SessionLogStorage::store_if_changed() {
    if (size_of(m_log_file) != m_stored_size) store();
}

void SessionLogStorage::store() {
    m_stored_size = size_of(m_log_file);
    if (m_stored_size == 0) return;
    host_log_store(m_storage_key.c_str(), m_log_file.c_str());
}

}  // namespace platform
