#pragma once

// Reads the stored style and paragraph runs of a text layer's metadata back
// into runs over its text, and cuts runs at line ends before a type-tool
// block is written. Never fails: unusable lines are skipped, unreadable
// fields keep their defaults, and style runs always reach the end of the text.

#include <optional>
#include <string_view>
#include <vector>

#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

// strtol in base 10, truncated to 32 bits; `fallback` when no digit is read.
int parse_int_or(std::string_view text, int fallback);

// `default_run` carries the layer-wide family, size, colour and styles; its
// start and length are not used.
std::vector<PsdTextStyleRun> parse_velmor_text_runs(std::optional<std::string_view> stored, std::string_view text,
    const PsdTextStyleRun& default_run);
std::vector<PsdTextParagraphRun> parse_velmor_paragraph_runs(std::optional<std::string_view> stored,
    std::string_view text);
// One run per line, each line with its line feed.
std::vector<PsdTextParagraphRun> paragraph_runs_by_lines(std::string_view text, int justification);
// A single run over a text of several lines becomes one run per line.
std::vector<PsdTextStyleRun> split_style_run_by_lines(std::vector<PsdTextStyleRun> runs, std::string_view text);

} // namespace velmor::psd
