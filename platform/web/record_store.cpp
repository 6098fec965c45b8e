// The game's side of the page's records: calls into record_store.js.
#include "platform/web/record_store.h"

#include <cstdlib>

extern "C" {
void record_store_open(int log, const char* name, const char* file_name, const char* header);
void record_store_use(int log, const char* id);
void record_store_add(int log, const char* id, const char* rows, int length);
char* record_store_text(int log, int* length);
char* record_store_last_rows(const char* id, int* length);
}

namespace platform {

namespace {

// A text the page handed over as a malloc'd copy, freed here.
std::optional<std::string> taken(char* text, int length) {
    if (text == nullptr) return std::nullopt;
    std::string copy(text, static_cast<std::size_t>(length));
    std::free(text);
    return copy;
}

}  // namespace

void open_page_log(PageLog log, const std::string& name, const std::string& file_name,
                   const std::string& header) {
    record_store_open(static_cast<int>(log), name.c_str(), file_name.c_str(), header.c_str());
}

void show_page_log(PageLog log, const std::string& player_id) {
    record_store_use(static_cast<int>(log), player_id.c_str());
}

void add_page_rows(PageLog log, const std::string& player_id, const std::string& rows) {
    record_store_add(static_cast<int>(log), player_id.c_str(), rows.data(),
                     static_cast<int>(rows.size()));
}

std::optional<std::string> page_log_text(PageLog log) {
    int length = 0;
    char* text = record_store_text(static_cast<int>(log), &length);
    return taken(text, length);
}

std::optional<std::string> page_answer_last_rows(const std::string& player_id) {
    int length = 0;
    char* text = record_store_last_rows(player_id.c_str(), &length);
    return taken(text, length);
}

}  // namespace platform
