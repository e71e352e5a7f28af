// The column of docks on the right of the window.

#include "ui/main_window/main_window.h"

#include "ui/shell/localization/translation_binding.h"

#include <QDockWidget>
#include <QListWidget>
#include <QVBoxLayout>

namespace velmor::ui {

namespace {

struct DockSpec {
    char const* title;
    char const* object_name;
    char const* content_name;
};

// Layers and Channels share the first place, Layers in front; History,
// Properties and Info follow below.
constexpr DockSpec dock_specs[] = {
    {"Layers", "layersDock", "layersDockContent"},
    {"Channels", "channelsDock", "channelsDockContent"},
    {"History", "historyDock", nullptr},
    {"Properties", "propertiesDock", "propertiesDockContent"},
    {"Info", "infoDock", "infoDockContent"},
};

} // namespace

void MainWindow::create_docks()
{
    QDockWidget* previous = nullptr;
    for (DockSpec const& spec : dock_specs) {
        auto* dock = new QDockWidget(this);
        dock->setObjectName(QLatin1String(spec.object_name));
        bind_widget_text(dock, spec.title);
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        dock->setMinimumWidth(280);
        QWidget* content = nullptr;
        if (spec.content_name == nullptr) {
            history_dock_ = dock;
            content = history_list_;
        } else {
            // An empty container the panel of this dock is built into.
            content = new QWidget(dock);
            content->setObjectName(QLatin1String(spec.content_name));
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        dock->setWidget(content);
        content->show();
        addDockWidget(Qt::RightDockWidgetArea, dock);
        if (QLatin1String(spec.object_name) == QLatin1String("channelsDock")) {
            tabifyDockWidget(previous, dock);
        }
        previous = dock;
    }
    if (auto* layers = findChild<QDockWidget*>(QStringLiteral("layersDock"))) {
        layers->raise();
    }
}

QWidget* MainWindow::dock_content_container(QString const& dock_name) const
{
    auto* dock = findChild<QDockWidget*>(dock_name);
    return dock != nullptr ? dock->widget() : nullptr;
}

} // namespace velmor::ui
