/*
 * Converts between the core's 8-bit RGB colour and QColor; the way in drops alpha and the way back
 * is opaque.
 */
#pragma once

#include "core/pixels/colors.h"

#include <QColor>
#include <QString>

namespace velmor::ui {

inline RgbColor palette_rgb_of(QColor const& color)
{
    return RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

inline QColor palette_qcolor_of(RgbColor color)
{
    return QColor(color.r, color.g, color.b);
}

} // namespace velmor::ui
