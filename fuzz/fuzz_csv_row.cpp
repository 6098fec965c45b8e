// Fuzzes the session log's CSV row writer: rows of arbitrary fields (commas, quotes, CR, LF,
// NUL and non-UTF-8 bytes included), written one after another, must read back field for
// field through libcsv in strict mode.
#include <csv.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "family/logging/csv_row.h"

namespace {

using Row = std::vector<std::string>;

struct Reader {
    Row field_row;
    std::vector<Row> rows;
};

void on_field(void* data, std::size_t length, void* context) {
    auto* reader = static_cast<Reader*>(context);
    reader->field_row.emplace_back(data != nullptr ? static_cast<const char*>(data) : "", length);
}

void on_row_end(int /*terminator*/, void* context) {
    auto* reader = static_cast<Reader*>(context);
    reader->rows.push_back(std::move(reader->field_row));
    reader->field_row.clear();
}

// RFC 4180 reading: spaces belong to the field. (libcsv trims them by default.)
int no_spaces(unsigned char /*c*/) {
    return 0;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<Row> written;
    std::string text;
    while (input.remaining_bytes() > 0 && written.size() < 8) {
        Row row(input.ConsumeIntegralInRange<std::size_t>(1, 12));
        for (std::string& field : row) field = input.ConsumeRandomLengthString(64);
        // One empty field and no field at all are both an empty line; the log always writes
        // twelve fields, so such a row cannot occur there and is not asked to survive.
        if (row.size() == 1 && row[0].empty()) row[0] = "-";
        text += family::format_row(row);
        written.push_back(std::move(row));
    }

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) fail("csv_init failed");
    csv_set_space_func(&parser, no_spaces);
    Reader reader;
    const std::size_t parsed =
        csv_parse(&parser, text.data(), text.size(), on_field, on_row_end, &reader);
    const int finished = csv_fini(&parser, on_field, on_row_end, &reader);
    const int error = csv_error(&parser);
    csv_free(&parser);

    if (parsed != text.size() || finished != 0) {
        std::fprintf(stderr, "libcsv rejected the text: %s\n", csv_strerror(error));
        std::abort();
    }
    if (reader.rows != written) fail("the rows read back differ from the rows written");
    return 0;
}
