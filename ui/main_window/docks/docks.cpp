// The column of docks on the right of the window: Layers and Channels tabbed
// in one place (Layers in front), then History, Properties and Info. The
// panels inside are built into the content containers made here.

#include "ui/main_window/main_window.h"

#include "ui/main_window/docks/dock_column.h"
#include "ui/main_window/docks/dock_title_bar.h"
#include "ui/shell/localization/translation_binding.h"

#include <QDockWidget>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmor::ui {

namespace {

constexpr int no_maximum_height = QWIDGETSIZE_MAX;

QDockWidget* new_dock(MainWindow* window, char const* title, char const* object_name)
{
    auto* dock = new ColumnDock(window);
    dock->setObjectName(QLatin1String(object_name));
    bind_widget_text(dock, title);
    return dock;
}

QWidget* new_container(QWidget* parent, char const* object_name, int margins, int spacing)
{
    auto* container = new QWidget(parent);
    container->setObjectName(QLatin1String(object_name));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(margins, margins, margins, margins);
    layout->setSpacing(spacing);
    return container;
}

} // namespace

void MainWindow::make_right_dock_resize_host(QDockWidget* dock)
{
    dock->setProperty("velmor.rightDockResizeHost", true);
    auto* handle = new QWidget(dock);
    handle->setObjectName(QStringLiteral("rightDockResizeHandle"));
    handle->setProperty("velmor.rightDockResizeHandle", true);
    handle->setAttribute(Qt::WA_StyledBackground, true);
    handle->setCursor(Qt::SplitHCursor);
}

void MainWindow::place_right_dock_resize_handle(QDockWidget* dock)
{
    if (auto* handle = dock->findChild<QWidget*>(QStringLiteral("rightDockResizeHandle"), Qt::FindDirectChildrenOnly)) {
        handle->setGeometry(0, 0, 7, dock->height());
        handle->raise();
    }
}

void MainWindow::create_docks()
{
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::North);

    QDockWidget* layers = new_dock(this, QT_TR_NOOP("Layers"), "layersDock");
    layers->setMinimumHeight(300);
    // The layer controls, list and action row are built into this panel.
    QWidget* layers_panel = new_container(layers, "layersPanel", 6, 6);
    layers_panel->setMinimumHeight(240);
    layers->setWidget(layers_panel);
    // Its list shows three layers before it scrolls, where the column has room.
    layers->setProperty(dock_first_rows_property, 3);
    install_dock_title_bar(layers, layers_panel, QStringLiteral("layers"), 300, no_maximum_height, true);
    make_right_dock_resize_host(layers);
    addDockWidget(Qt::RightDockWidgetArea, layers);
    place_right_dock_resize_handle(layers);

    QDockWidget* channels = new_dock(this, QT_TR_NOOP("Channels"), "channelsDock");
    QWidget* channels_content = new_container(channels, "channelsDockContent", 0, 0);
    channels->setWidget(channels_content);
    install_dock_title_bar(channels, channels_content, QStringLiteral("channels"), 190, no_maximum_height, true);
    make_right_dock_resize_host(channels);
    addDockWidget(Qt::RightDockWidgetArea, channels);
    tabifyDockWidget(layers, channels);
    layers->raise();
    place_right_dock_resize_handle(channels);

    history_dock_ = new_dock(this, QT_TR_NOOP("History"), "historyDock");
    history_dock_->setWidget(history_list());
    install_dock_title_bar(history_dock_, history_list(), QStringLiteral("history"), 190, no_maximum_height, false);
    fit_list_section_to_rows(history_dock_, history_list());
    addDockWidget(Qt::RightDockWidgetArea, history_dock_);

    QDockWidget* properties = new_dock(this, QT_TR_NOOP("Properties"), "propertiesDock");
    auto* scroll = new SectionScrollArea(properties);
    scroll->setObjectName(QStringLiteral("propertiesScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new_container(scroll, "propertiesPanel", 6, 4));
    // Scrolled or squeezed, it never shows half a line.
    scroll->show_lines_whole();
    properties->setWidget(scroll);
    install_dock_title_bar(properties, scroll, QStringLiteral("properties"), 0, 230, false);
    // Open, the section asks for the height of all it shows (the Japanese
    // summaries wrap to more lines than 230 pixels hold) and scrolls when
    // the column has less room.
    fit_scroll_section_to_content(properties, scroll, 230);
    addDockWidget(Qt::RightDockWidgetArea, properties);

    QDockWidget* info = new_dock(this, QT_TR_NOOP("Info"), "infoDock");
    QWidget* info_content = new_container(info, "infoDockContent", 8, 6);
    info->setWidget(info_content);
    install_dock_title_bar(info, info_content, QStringLiteral("info"), 0, no_maximum_height, false);
    addDockWidget(Qt::RightDockWidgetArea, info);
    fit_dock_columns_before_first_show(this);
}

QWidget* MainWindow::dock_content_container(QString const& dock_name) const
{
    if (dock_name == QLatin1String("propertiesDock")) {
        return findChild<QWidget*>(QStringLiteral("propertiesPanel"));
    }
    auto* dock = findChild<QDockWidget*>(dock_name);
    if (dock == nullptr || dock == history_dock_) {
        return nullptr;
    }
    return dock->widget();
}

} // namespace velmor::ui
