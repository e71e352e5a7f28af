/*
 * Sorts the canvas tools into groups and supplies their translated texts. The selection test and
 * the name lookup work on the numeric enum values, so renumbering the tools affects both, while
 * the mask refusal names its tools one by one.
 */
#include "ui/canvas/core/canvas_tool.h"

#include <QCoreApplication>

#include <array>

namespace velmor::ui {

bool is_selection_tool(CanvasTool tool)
{
    auto const value = static_cast<std::int32_t>(tool);
    // A new selection tool numbered outside 1 to 6 would not be recognised here.
    return value >= 1 && value <= 6;
}

QString tool_name(CanvasTool tool)
{
    // Entries follow the enum order, so value 5 finds "Magic Wand". The macro only marks the
    // strings for extraction; translation happens at each call, in the language then installed.
    static constexpr std::array<char const*, 20> names = {QT_TRANSLATE_NOOP("QObject", "Move"),
        QT_TRANSLATE_NOOP("QObject", "Marquee"), QT_TRANSLATE_NOOP("QObject", "Elliptical Marquee"),
        QT_TRANSLATE_NOOP("QObject", "Lasso"), QT_TRANSLATE_NOOP("QObject", "Magnetic Lasso"),
        QT_TRANSLATE_NOOP("QObject", "Magic Wand"), QT_TRANSLATE_NOOP("QObject", "Quick Select"),
        QT_TRANSLATE_NOOP("QObject", "Brush"), QT_TRANSLATE_NOOP("QObject", "Clone Stamp"),
        QT_TRANSLATE_NOOP("QObject", "Smudge"), QT_TRANSLATE_NOOP("QObject", "Eraser"),
        QT_TRANSLATE_NOOP("QObject", "Gradient"), QT_TRANSLATE_NOOP("QObject", "Line"),
        QT_TRANSLATE_NOOP("QObject", "Rectangle"), QT_TRANSLATE_NOOP("QObject", "Ellipse"),
        QT_TRANSLATE_NOOP("QObject", "Fill"), QT_TRANSLATE_NOOP("QObject", "Eyedropper"),
        QT_TRANSLATE_NOOP("QObject", "Type"), QT_TRANSLATE_NOOP("QObject", "Pan"), QT_TRANSLATE_NOOP("QObject", "Zoom")};
    auto const value = static_cast<std::int32_t>(tool);
    // Casts from stray integers can land outside the table, so the index is checked before use.
    if (value < 0 || value >= static_cast<std::int32_t>(names.size())) {
        return QCoreApplication::translate("QObject", "Tool");
    }
    return QCoreApplication::translate("QObject", names[static_cast<std::size_t>(value)]);
}

bool tool_refused_on_mask_targets(CanvasTool tool)
{
    switch (tool) {
    case CanvasTool::Move:
    case CanvasTool::Marquee:
    case CanvasTool::EllipticalMarquee:
    case CanvasTool::Lasso:
    case CanvasTool::MagneticLasso:
    case CanvasTool::MagicWand:
    case CanvasTool::QuickSelect:
    case CanvasTool::CloneStamp:
    case CanvasTool::Smudge:
    case CanvasTool::Type:
        return true;
    // Tools not listed, including any added later, are accepted.
    default:
        return false;
    }
}

QString quick_mask_tool_refusal()
{
    return QCoreApplication::translate("velmor::ui::CanvasWidget", "This tool is unavailable in Quick Mask mode");
}

} // namespace velmor::ui
