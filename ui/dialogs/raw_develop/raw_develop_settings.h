#pragma once

#include "formats/raw/develop_session.h"

#include <QString>

#include <span>

namespace velmor::ui {

// One row of a choice's token table: the value stored in the develop record
// and the text that stands for it in the settings and in the develop
// dialog's combo boxes.
struct RawDevelopToken {
    int value;
    char const* token;
};

std::span<RawDevelopToken const> raw_white_balance_tokens();
std::span<RawDevelopToken const> raw_highlight_tokens();
std::span<RawDevelopToken const> raw_demosaic_tokens();
std::span<RawDevelopToken const> raw_fbdd_tokens();

// The token of `value`, or `fallback`'s token when the table has no such
// value.
QString raw_token_for_value(std::span<RawDevelopToken const> table, int value, int fallback);
// The value of `token` (exact, case-sensitive), or `fallback` for any other
// text.
int raw_value_for_token(std::span<RawDevelopToken const> table, QString const& token, int fallback);

// 1 "vng", 2 "ppg", 4 "dcb", 5 "dht", 6 "aahd", 0 "linear"; 3 (ahd) for
// anything else.
int demosaic_from_token(QString const& token);

// The develop settings the user last confirmed: each of the sixteen
// "imports/rawDevelop..." keys, a missing one giving the record's default,
// a number clamped to its slider's range, an unknown token its choice's
// default.
raw::DevelopParams saved_raw_develop_params();
// Writes all sixteen keys, numbers as they are.
void save_raw_develop_params(raw::DevelopParams const& params);

} // namespace velmor::ui
