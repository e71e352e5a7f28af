#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace velmor::ui {

class BrushTipLibrary;

// The modal "Brush Tips" manager: a folder tree of the library's tips with a
// live sample stroke, name, folder, spacing and dynamics, and import, define,
// duplicate, delete and restore actions. Every change goes to the library at
// once. `define_source` (may be empty) gives the coverage image of the open
// document's selection; `use` (may be empty) receives the tip to paint with.
void request_brush_tip_manager(QWidget* parent, BrushTipLibrary& library, QString const& current_tip_id,
    std::function<QImage()> define_source, std::function<void(QString const&)> use);

} // namespace velmor::ui
