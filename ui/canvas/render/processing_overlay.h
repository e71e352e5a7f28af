#pragma once

#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>

namespace velmor::ui {

// The busy box near the top of the canvas: a spinner of twelve spokes whose
// brightest spoke follows `spinner_phase`, and the label elided to fit.
void paint_processing_overlay(QPainter& painter, QSize widget_size, QFont const& widget_font, QString const& label,
    int spinner_phase, bool rulers_shown);

} // namespace velmor::ui
