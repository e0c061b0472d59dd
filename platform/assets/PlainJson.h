#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A quick reader for the plain JSON assets are written in, giving exactly the value
// nlohmann::json::parse gives (the same number types and bits, the last of repeated keys).
// It declines, returning nothing, whatever is not plain: \u escapes, a byte-order mark,
// nesting deeper than 256, an integer of more than 19 digits (or below INT64_MIN + 1), and
// anything malformed; the caller then parses with nlohmann::json::parse, which gives the
// value or the error to report.
std::optional<nlohmann::json> ParsePlainJson(std::string_view text);

}  // namespace engine
