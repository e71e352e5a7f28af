#include "ui/main_window/docks/dock_title_bar.h"

#include "ui/main_window/docks/dock_column.h"
#include "ui/shell/localization/translation_binding.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

#include <algorithm>

namespace velmor::ui {

namespace {

constexpr int dock_minimum_width = 280;
constexpr int dock_content_minimum_width = 262;

// The title's height once the style sheet has reached its children, so a
// collapsed dock fits the title it will show.
int polished_height_hint(QWidget* title)
{
    if (title == nullptr) {
        return 0;
    }
    title->ensurePolished();
    for (QWidget* child : title->findChildren<QWidget*>()) {
        child->ensurePolished();
    }
    if (title->layout() != nullptr) {
        title->layout()->invalidate();
    }
    return title->sizeHint().height();
}

// Every dock of the column is at least as wide as the widest need among
// them (or exactly as wide as the user dragged the column). A collapsed dock
// is no wider than its minimum, so a narrower minimum on one of them would
// pull the column in while it is closed and let it out again when it opens.
void align_column_widths(QDockWidget* dock)
{
    auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
    Qt::DockWidgetArea const area = window != nullptr ? window->dockWidgetArea(dock) : Qt::NoDockWidgetArea;
    QList<QDockWidget*> column{dock};
    if (area != Qt::NoDockWidgetArea) {
        column.clear();
        for (QDockWidget* other : window->findChildren<QDockWidget*>()) {
            if (window->dockWidgetArea(other) == area && !other->isFloating()) {
                column << other;
            }
        }
    }
    // A width the user chose by the column's handle holds as it is.
    int const chosen = window != nullptr ? window->property(right_dock_stack_width_property).toInt() : 0;
    if (chosen > 0) {
        for (QDockWidget* member : column) {
            member->setFixedWidth(chosen);
        }
        return;
    }
    int widest = 0;
    for (QDockWidget* member : column) {
        widest = std::max(widest, member->property(dock_needed_width_property).toInt());
    }
    for (QDockWidget* member : column) {
        if (member->minimumWidth() < widest) {
            member->setMinimumWidth(widest);
        }
    }
}

// Docks tabbed together share one place in the column, which is as high as
// the highest minimum among them: one closed alone would leave an empty block
// of its partner's height. The pair opens and closes as one section.
void follow_tabbed_docks(QDockWidget* dock, bool expanded)
{
    auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
    if (window == nullptr) {
        return;
    }
    for (QDockWidget* partner : window->tabifiedDockWidgets(dock)) {
        QWidget* title = partner->titleBarWidget();
        if (title == nullptr) {
            continue;
        }
        for (auto* button : title->findChildren<QToolButton*>()) {
            // Equal states emit nothing, so the partners' echoes stop here.
            if (button->property("dockCollapseButton").toBool() && button->isChecked() != expanded) {
                button->setChecked(expanded);
            }
        }
    }
}

} // namespace

void apply_dock_panel_expanded(
    QDockWidget* dock, QWidget* content, QToolButton* button, int min_height, int max_height, bool expanded)
{
    auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
    HeldWindowHeight const hold(dock->isFloating() || !expanded ? nullptr : window);
    if (expanded && content->isHidden()) {
        note_section_opened(dock);
    }
    content->setVisible(expanded);
    button->setText(expanded ? QStringLiteral("v") : QStringLiteral(">"));
    // Bound, so the tip follows a language change while the panel stays as it is.
    bind_translated_tooltip(button,
        expanded ? QT_TRANSLATE_NOOP("QObject", "Collapse panel") : QT_TRANSLATE_NOOP("QObject", "Expand panel"),
        "QObject");
    apply_bound_translation(button);
    // The dock is as wide as its content needs whether open or closed, and
    // never narrower later: a column that followed the sections' contents
    // would change its width as they open and close, moving the rows under
    // the pointer.
    int const needed = std::max(dock_minimum_width, content->minimumSizeHint().width());
    dock->setProperty(dock_needed_width_property, std::max(needed, dock->property(dock_needed_width_property).toInt()));
    align_column_widths(dock);
    int const collapsed = polished_height_hint(dock->titleBarWidget()) + dock_collapsed_extra_height;
    // A dock without a minimum of its own is pinned as well while collapsed:
    // otherwise its layout squeezes it to the bare title.
    dock->setMinimumHeight(expanded ? std::max(min_height, 0) : collapsed);
    dock->setMaximumHeight(expanded ? max_height : collapsed);
    dock->updateGeometry();
    // The open sections share the column: one opening takes its room from
    // the others where the window cannot hold every section's own minimum.
    fit_dock_columns(window);
}

void install_dock_title_bar(
    QDockWidget* dock, QWidget* content, QString const& key, int min_height, int max_height, bool expanded)
{
    dock->setMinimumWidth(dock_minimum_width);
    content->setMinimumWidth(dock_content_minimum_width);
    if (min_height != 0) {
        dock->setMinimumHeight(min_height);
    }
    dock->setMaximumHeight(max_height);
    dock->setProperty(dock_open_minimum_property, min_height);

    auto* title = new QWidget(dock);
    title->setObjectName(key + QStringLiteral("DockTitle"));
    title->setMinimumWidth(dock_content_minimum_width);
    auto* layout = new QHBoxLayout(title);
    layout->setContentsMargins(7, 3, 7, 3);
    layout->setSpacing(6);

    auto* button = new QToolButton(title);
    button->setObjectName(key + QStringLiteral("DockCollapseButton"));
    button->setProperty("dockCollapseButton", true);
    button->setAutoRaise(false);
    button->setCheckable(true);
    button->setChecked(expanded);
    button->setFixedSize(18, 18);
    layout->addWidget(button);

    auto* label = new QLabel(dock->windowTitle(), title);
    label->setObjectName(key + QStringLiteral("DockTitleLabel"));
    QVariant const source = dock->property(translation_text_property);
    if (source.isValid()) {
        label->setProperty(translation_context_property, dock->property(translation_context_property));
        label->setProperty(translation_text_property, source);
        apply_bound_translation(label);
    }
    layout->addWidget(label, 1);

    QObject::connect(button, &QToolButton::toggled, dock, [dock, content, button, min_height, max_height](bool on) {
        apply_dock_panel_expanded(dock, content, button, min_height, max_height, on);
        follow_tabbed_docks(dock, on);
    });
    // A section shown again, docked back into a column or moved to another
    // takes its share there.
    auto refit = [dock] { fit_dock_columns(qobject_cast<QMainWindow*>(dock->parentWidget())); };
    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [dock, refit](bool floating) {
        if (!floating) {
            note_section_opened(dock);
        }
        refit();
    });
    QObject::connect(dock, &QDockWidget::dockLocationChanged, dock, refit);
    QObject::connect(dock, &QDockWidget::visibilityChanged, dock, refit);
    dock->setTitleBarWidget(title);
    apply_dock_panel_expanded(dock, content, button, min_height, max_height, expanded);
}

} // namespace velmor::ui
