#pragma once

// The adjustment payloads of layer records: Photoshop's levl, curv, hue2 and
// blnc blocks and this program's own vmAD block, which carries every kind.

#include <optional>

#include "core/adjust/adjustment_settings.h"
#include "core/model/layer.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// Decoders never throw: a refused or short payload gives nothing.
std::optional<AdjustmentSettings> parse_photoshop_levels_adjustment(ByteSpan payload);
std::optional<AdjustmentSettings> parse_photoshop_curves_adjustment(ByteSpan payload);
std::optional<AdjustmentSettings> parse_photoshop_hue2_adjustment(ByteSpan payload);
std::optional<AdjustmentSettings> parse_photoshop_color_balance_adjustment(ByteSpan payload);
std::optional<AdjustmentSettings> parse_velmor_adjustment(ByteSpan payload);

Bytes photoshop_levels_payload(const LevelsAdjustment& levels);
// The kept payload when it decodes to the same curves, else a new one.
Bytes photoshop_curves_payload(const CurvesAdjustment& curves, const UnknownPsdBlock* kept);
// The kept payload's range data survives; its 16-byte header is rewritten.
Bytes photoshop_hue2_payload(const HueSaturationAdjustment& hue, const UnknownPsdBlock* kept);
// The midtone balance is the model's; shadows, highlights and the
// luminosity switch of a kept payload survive.
Bytes photoshop_color_balance_payload(const AdjustmentSettings& settings, const UnknownPsdBlock* kept);
// Empty when the layer has no adjustment settings.
Bytes velmor_adjustment_payload(const Layer& layer);

} // namespace velmor::psd
