// The state object's JSON text: one ASCII line, ", " and ": " separators, non-ASCII and control
// characters as \uXXXX escapes, doubles in their shortest round-trip form. Equal payloads give
// equal texts, which is what lets the page bridge skip unchanged frames.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "family/overlay/overlay_payload.h"

namespace family {

std::string encode_payload(const OverlayPayload& payload);

// The pieces, for callers that write their own values.
void append_json_string(std::string& out, std::string_view utf8);
// Python-style repr of a double: shortest digits that read back exactly, scientific below 1e-4
// and from 1e16 on, and always a "." or an exponent ("1.0", "1.25", "1e+16"). NaN and the
// infinities have no JSON form and are written as null.
void append_json_double(std::string& out, double value);

// The shortest round-trip digits of a finite double in scientific form ("1.25e+00"), written to
// buffer (40 bytes suffice); returns the length. std::to_chars where the standard library has
// it for doubles, otherwise the printf search, which must agree with it.
std::size_t shortest_scientific(double value, char* buffer, std::size_t size);
std::size_t shortest_scientific_by_printf(double value, char* buffer, std::size_t size);

}  // namespace family
