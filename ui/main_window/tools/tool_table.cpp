/*
 * Turns a tool's numeric value into its fixed palette row, and derives the default shortcut, the
 * icon and the action's object name from that row. The three helpers all go through
 * tool_palette_entry, whose range check gives them a usable row for any value. The rows are
 * compile-time constants and hold untranslated source texts.
 */
#include "ui/main_window/tools/tool_table.h"

#include "ui/shell/icons/app_icons.h"

#include <QCoreApplication>

#include <array>

namespace velmor::ui {

namespace {

// A row's position is the tool's number, so rows must stay in the order of CanvasTool. A row left
// out still compiles: the array keeps its length and its last entry would hold null pointers.
constexpr std::array<ToolPaletteEntry, canvas_tool_count> tool_entries = {{
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Move"), "tools.move", "tool-move", "V"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Marquee"), "tools.marquee", "tool-marquee", "M"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Elliptical Marquee"), "tools.elliptical_marquee",
        "tool-marquee-ellipse", "Shift+M"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lasso"), "tools.lasso", "tool-lasso", "L"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Magnetic Lasso"), "tools.magnetic_lasso", "tool-magnetic-lasso",
        "Shift+L"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Magic Wand"), "tools.magic_wand", "tool-wand", "W"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Quick Select"), "tools.quick_select", "tool-quick-select",
        "Shift+W"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush"), "tools.brush", "tool-brush", "B"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Clone"), "tools.clone", "tool-clone", "S"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Smudge"), "tools.smudge", "tool-smudge", "R"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Eraser"), "tools.eraser", "tool-eraser", "E"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Gradient"), "tools.gradient", "tool-gradient", "G"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Line"), "tools.line", "tool-line", ""},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Rect"), "tools.rect", "tool-rect", "U"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Ellipse"), "tools.ellipse", "tool-ellipse", "Shift+U"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Fill"), "tools.fill", "tool-fill", "Shift+G"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pick"), "tools.eyedropper", "tool-eyedropper", "I"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Type"), "tools.type", "tool-text", "T"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Hand"), "tools.hand", "tool-pan", "H"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Zoom"), "tools.zoom", "tool-zoom", "Z"},
}};

constexpr ToolPaletteEntry unknown_tool_entry = {
    QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Tool"), "tools.unknown", "tool-move", ""};

} // namespace

ToolPaletteEntry const& tool_palette_entry(CanvasTool tool)
{
    auto const value = static_cast<int>(tool);
    // Both ends are tested before the cast below, since a negative value would become a huge
    // index. 19 is the last row, Zoom; 20 gets the fallback row.
    if (value < 0 || value >= canvas_tool_count) {
        return unknown_tool_entry;
    }
    return tool_entries[static_cast<std::size_t>(value)];
}

QKeySequence tool_default_key(CanvasTool tool)
{
    // An empty default_key, as Line has, makes an empty key sequence, which means no shortcut.
    return QKeySequence(QString::fromLatin1(tool_palette_entry(tool).default_key), QKeySequence::PortableText);
}

QIcon tool_icon(CanvasTool tool)
{
    // Runs before the ":/" path is used, because that path names an embedded resource.
    ensure_icon_resources();
    return QIcon(QStringLiteral(":/velmor/icons/%1.svg").arg(QLatin1String(tool_palette_entry(tool).icon_name)));
}

QString tool_action_object_name(CanvasTool tool)
{
    // Built from the source text, not its translation, so the name is the same in every language:
    // "Magic Wand" gives toolMagicWandAction. Rewording a palette text therefore renames its
    // action.
    QString text = QString::fromLatin1(tool_palette_entry(tool).palette_text);
    text.remove(QLatin1Char(' '));
    return QStringLiteral("tool") + text + QStringLiteral("Action");
}

} // namespace velmor::ui
