/*
 * Builds the vertical tool bar at the window's left edge and keeps the document tabs out from
 * under it when it widens. Each tool becomes a checkable action in one exclusive group, carrying
 * its CanvasTool value as data, and is placed either directly on the bar or in a flyout menu whose
 * button shows one tool of its set. The order of the build calls is the order on screen, and a
 * tool can be looked up in the palette only once its action has been built. Afterwards the group
 * is the shared state: trigger_tool_action() searches it by that data to switch tools from code.
 */
#include "ui/main_window/tools/tool_palette.h"

#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/tool_table.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace velmor::ui {

namespace {

// Text binding, icon, data, name, hotkey, group and document state: what
// every tool action gets wherever it is shown.
void configure_tool_action(QAction* action, QActionGroup* group, CanvasTool tool, ToolPaletteHooks const& hooks)
{
    ToolPaletteEntry const& entry = tool_palette_entry(tool);
    bind_action_text(action, entry.palette_text);
    action->setIcon(tool_icon(tool));
    action->setCheckable(true);
    // trigger_tool_action() finds the action by this number, so it has to be the plain enum value.
    action->setData(static_cast<int>(tool));
    action->setObjectName(tool_action_object_name(tool));
    // A hook may be left empty, and calling an empty std::function throws, hence the test before
    // each registration. The action already has its data and object name when the hook sees it.
    if (hooks.register_hotkey) {
        hooks.register_hotkey(action, QString::fromLatin1(entry.hotkey_id), tool_default_key(tool), QStringLiteral("tools"));
    }
    group->addAction(action);
    if (hooks.register_document_action) {
        hooks.register_document_action(action);
    }
}

// For a tool with a button of its own. The bar creates and owns the action and appends it, so the
// call order decides the button's place.
QAction* add_tool_action(QToolBar* bar, QActionGroup* group, CanvasTool tool, ToolPaletteHooks const& hooks)
{
    QAction* action = bar->addAction(WindowTexts::tr(tool_palette_entry(tool).palette_text));
    configure_tool_action(action, group, tool, hooks);
    return action;
}

// A tool that shares a flyout button: not on the bar itself, so the window
// holds it for its shortcut.
QAction* add_flyout_tool_action(
    QMainWindow& window, QActionGroup* group, QMenu* menu, CanvasTool tool, ToolPaletteHooks const& hooks)
{
    // Owned by the window rather than by the menu, because QMenu::addAction() does not take
    // ownership of an existing action.
    auto* action = new QAction(WindowTexts::tr(tool_palette_entry(tool).palette_text), &window);
    configure_tool_action(action, group, tool, hooks);
    menu->addAction(action);
    window.addAction(action);
    return action;
}

// Builds one menu of related tools and the single bar button that stands for them. The tools'
// slots in `palette` are filled here, and `shown_first` must name a tool whose slot is filled by
// then, normally one of `tools`, as its action is dereferenced without a test.
QToolButton* add_flyout(QMainWindow& window, QToolBar* bar, QActionGroup* group, ToolPalette& palette,
    char const* menu_title, char const* menu_name, char const* button_name, std::initializer_list<CanvasTool> tools,
    CanvasTool shown_first, ToolPaletteHooks const& hooks)
{
    // QToolButton::setMenu() does not take ownership, so the window is made the menu's parent.
    auto* menu = new QMenu(WindowTexts::tr(menu_title), &window);
    menu->setObjectName(QLatin1String(menu_name));
    bind_widget_text(menu, menu_title);
    for (CanvasTool tool : tools) {
        palette.tool_actions[static_cast<std::size_t>(tool)] = add_flyout_tool_action(window, group, menu, tool, hooks);
    }
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(button_name));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A short click triggers the tool on the button, while holding the button down opens the menu.
    button->setPopupMode(QToolButton::DelayedPopup);
    button->setMenu(menu);
    // Must follow the loop above: until then the slot is null.
    QAction* first = palette.action(shown_first);
    button->setDefaultAction(first);
    button->setToolTip(first->toolTip());
    // The button shows the tool of its group used last, however it was chosen.
    for (QAction* action : menu->actions()) {
        // Listening to triggered covers the menu, the shortcut and trigger_tool_action() alike.
        // The button is the connection's context object, so the connection ends with it.
        QObject::connect(action, &QAction::triggered, button, [button, menu, action] {
            button->setDefaultAction(action);
            button->setMenu(menu);
            button->setToolTip(action->toolTip());
        });
    }
    bar->addWidget(button);
    return button;
}

// The palette's extra columns open over the canvas, not over the document
// tabs beside the palette's top: while they show, the tabs start right of
// them.
void keep_document_tabs_clear_of(QToolBar* bar, QMainWindow& window)
{
    // Looked up at every call, so the tabs may be created after the palette. Without them there is
    // nothing to move.
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("documentTabs"));
    if (tabs == nullptr) {
        return;
    }
    // QRect::right() is the last column inside the bar, so 1 is added to get its outer edge. A bar
    // at x 0 that is 86 wide has right() 85 and edge 86; with the tabs starting at x 43, 43 pixels
    // are covered.
    int const covered = bar->geometry().right() + 1 - tabs->mapTo(&window, QPoint()).x();
    QWidget* kept = tabs->cornerWidget(Qt::TopLeftCorner);
    // The object name tells the spacer made here from a corner widget set by other code, which is
    // never replaced.
    bool const ours = kept != nullptr && kept->objectName() == QLatin1String("toolPaletteColumnsGap");
    if (ours) {
        // The old spacer is taken out first, so that a folded palette leaves no gap and a changed
        // width gets a new one. Taking it out only hides it, so it has to be deleted as well.
        tabs->setCornerWidget(nullptr, Qt::TopLeftCorner);
        kept->deleteLater();
    }
    // The minimum width stays at the folded width, so a wider bar means that extra columns show.
    // With a minimum of 43, a width of 43 adds no gap and a width of 86 does.
    if (bar->width() > bar->minimumWidth() && covered > 0 && (kept == nullptr || ours)) {
        // The tab widget keeps a corner widget's room by its size hint.
        auto* gap = new QWidget(tabs);
        gap->setObjectName(QStringLiteral("toolPaletteColumnsGap"));
        auto* room = new QHBoxLayout(gap);
        room->setContentsMargins(0, 0, 0, 0);
        room->addSpacing(covered);
        tabs->setCornerWidget(gap, Qt::TopLeftCorner);
        gap->show();
    }
}

// Follows the palette's width as it opens and folds its extra columns (the
// window may animate them).
class DocumentTabsClearOfPalette : public QObject {
public:
    // The bar is the parent, so the filter lives exactly as long as the bar it watches.
    DocumentTabsClearOfPalette(QToolBar* bar, QMainWindow& window)
        : QObject(bar)
        , bar_(bar)
        , window_(window)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The bar already has its new geometry when the resize event arrives, so the overlap can
        // be measured at once. The event is only observed and still reaches the bar.
        if (watched == bar_ && event->type() == QEvent::Resize) {
            keep_document_tabs_clear_of(bar_, window_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolBar* bar_;
    QMainWindow& window_;
};

} // namespace

QAction* ToolPalette::action(CanvasTool tool) const
{
    // The range is tested on the signed value, before the cast to an index, so a negative or too
    // large value gives null. A valid tool whose action is not built yet gives null too.
    auto const value = static_cast<int>(tool);
    return value >= 0 && value < canvas_tool_count ? tool_actions[static_cast<std::size_t>(value)] : nullptr;
}

// The returned struct only borrows its pointers: the widgets and actions belong to the window or
// to the bar, and copying the struct copies no widget.
ToolPalette build_tool_palette(QMainWindow& window, ToolPaletteHooks const& hooks)
{
    constexpr int palette_width = 43;
    ToolPalette palette;
    auto* bar = new QToolBar(WindowTexts::tr("Tool Palette"), &window);
    bar->setObjectName(QStringLiteral("toolPalette"));
    bar->setOrientation(Qt::Vertical);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setAllowedAreas(Qt::LeftToolBarArea);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(20, 20));
    // Sets the minimum as well as the maximum. Only the maximum is raised later, and
    // keep_document_tabs_clear_of() depends on the minimum still being the folded width.
    bar->setFixedWidth(palette_width);
    window.addToolBar(Qt::LeftToolBarArea, bar);
    palette.bar = bar;
    // A window too short for the whole palette puts its last buttons behind
    // the bar's extension arrow, which lays them out in more columns: the
    // palette may widen while they show.
    if (auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        // Folding puts the maximum back to the fixed width, which forces the bar down to one
        // column again.
        QObject::connect(extension, &QToolButton::toggled, bar, [bar](bool expanded) {
            bar->setMaximumWidth(expanded ? QWIDGETSIZE_MAX : palette_width);
        });
        new DocumentTabsClearOfPalette(bar, window);
    }

    auto* group = new QActionGroup(&window);
    group->setExclusive(true);
    palette.group = group;
    // Appends to the bar and records the action by tool value, so the calls below, mixed with the
    // flyouts, read as the palette from top to bottom.
    auto own = [&](CanvasTool tool) {
        palette.tool_actions[static_cast<std::size_t>(tool)] = add_tool_action(bar, group, tool, hooks);
    };

    own(CanvasTool::Move);
    palette.marquee_button = add_flyout(window, bar, group, palette, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Marquee Tools"),
        "marqueeToolMenu", "marqueeToolButton", {CanvasTool::Marquee, CanvasTool::EllipticalMarquee}, CanvasTool::Marquee,
        hooks);
    palette.lasso_button = add_flyout(window, bar, group, palette, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lasso Tools"),
        "lassoToolMenu", "lassoToolButton", {CanvasTool::Lasso, CanvasTool::MagneticLasso}, CanvasTool::Lasso, hooks);
    palette.wand_button = add_flyout(window, bar, group, palette, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Wand Tools"),
        "wandToolMenu", "wandToolButton", {CanvasTool::MagicWand, CanvasTool::QuickSelect}, CanvasTool::MagicWand, hooks);
    own(CanvasTool::Brush);
    // setChecked() does not emit triggered, so the starting tool is marked without running a tool
    // change.
    palette.action(CanvasTool::Brush)->setChecked(true);
    for (CanvasTool tool : {CanvasTool::CloneStamp, CanvasTool::Smudge, CanvasTool::Eraser, CanvasTool::Gradient,
             CanvasTool::Fill}) {
        own(tool);
    }
    palette.shape_button = add_flyout(window, bar, group, palette, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Shape Tools"),
        "shapeToolMenu", "shapeToolButton", {CanvasTool::Line, CanvasTool::Rectangle, CanvasTool::Ellipse},
        CanvasTool::Rectangle, hooks);
    for (CanvasTool tool : {CanvasTool::Eyedropper, CanvasTool::Type, CanvasTool::Pan, CanvasTool::Zoom}) {
        own(tool);
    }

    // Works because Zoom sits directly on the bar. The action of a flyout tool has no widget of
    // its own there and would give null.
    palette.zoom_button = qobject_cast<QToolButton*>(bar->widgetForAction(palette.action(CanvasTool::Zoom)));
    if (palette.zoom_button != nullptr) {
        palette.zoom_button->setObjectName(QStringLiteral("zoomToolButton"));
        auto* filter = new MouseDoubleClickFilter(hooks.zoom_button_double_clicked, palette.zoom_button);
        palette.zoom_button->installEventFilter(filter);
    }

    auto* spacer = new QWidget(bar);
    spacer->setObjectName(QStringLiteral("toolPaletteSpacer"));
    // Takes up the spare height, which pushes the colour actions and swatches to the bottom of the
    // bar.
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    bar->addWidget(spacer);
    bar->addSeparator();

    QColor const glyph(220, 226, 235);
    // The two colour actions stay out of the tool group: they are commands, and using one must not
    // uncheck the current tool.
    palette.default_colors_action
        = bar->addAction(simple_icon(QStringLiteral("D"), glyph), WindowTexts::tr("Default Colors"));
    palette.default_colors_action->setObjectName(QStringLiteral("colorDefaultAction"));
    palette.swap_colors_action
        = bar->addAction(simple_icon(QStringLiteral("X"), glyph), WindowTexts::tr("Swap Colors"));
    palette.swap_colors_action->setObjectName(QStringLiteral("colorSwapAction"));
    if (hooks.register_hotkey) {
        hooks.register_hotkey(palette.default_colors_action, QStringLiteral("color.default"), QKeySequence(Qt::Key_D),
            QStringLiteral("color"));
        hooks.register_hotkey(
            palette.swap_colors_action, QStringLiteral("color.swap"), QKeySequence(Qt::Key_X), QStringLiteral("color"));
    }
    if (hooks.register_document_action) {
        hooks.register_document_action(palette.default_colors_action);
        hooks.register_document_action(palette.swap_colors_action);
    }
    // The source text appears here and again where the action is created, so a change of wording
    // has to be made in both places. QT_TRANSLATE_NOOP returns the literal unchanged and only
    // marks it for extraction.
    bind_action_text(palette.default_colors_action, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Default Colors"));
    bind_action_text(palette.swap_colors_action, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Swap Colors"));

    palette.primary_color_button = new QPushButton(WindowTexts::tr("FG"), bar);
    palette.primary_color_button->setObjectName(QStringLiteral("foregroundColorButton"));
    palette.primary_color_button->setToolTip(WindowTexts::tr("Foreground color"));
    bind_widget_text(palette.primary_color_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "FG"));
    bar->addWidget(palette.primary_color_button);
    palette.secondary_color_button = new QPushButton(WindowTexts::tr("BG"), bar);
    palette.secondary_color_button->setObjectName(QStringLiteral("backgroundColorButton"));
    palette.secondary_color_button->setToolTip(WindowTexts::tr("Background color"));
    bind_widget_text(palette.secondary_color_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "BG"));
    bar->addWidget(palette.secondary_color_button);
    bar->addSeparator();
    bind_widget_text(bar, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Tool Palette"));
    return palette;
}

bool trigger_tool_action(QActionGroup const& group, CanvasTool tool)
{
    // An action without data reads as 0 and so matches the tool of value 0; whatever joins this
    // group should carry its own number. True means that an action was found, not that the tool
    // changed, since the current tool may be triggered again.
    for (QAction* action : group.actions()) {
        if (action->data().toInt() == static_cast<int>(tool)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

} // namespace velmor::ui
