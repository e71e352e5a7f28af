// The New Adjustment Layer entries, shared by the Layer menu, the Layers
// panel's button and the layer context menu.
#include "ui/main_window/main_window.h"

#include "ui/main_window/menus/menu_rows.h"

#include <QByteArray>
#include <QMenu>

namespace velmor::ui {

void MainWindow::populate_new_adjustment_layer_menu(QMenu* menu, QString const& prefix)
{
    if (menu == nullptr) {
        return;
    }
    struct Entry {
        char const* text;
        char const* kind;
        char const* icon;
        void (MainWindow::*command)();
    };
    static constexpr Entry entries[] = {
        {QT_TR_NOOP("&Levels..."), "LevelsAdjustment", "LVL", &MainWindow::new_levels_adjustment_layer},
        {QT_TR_NOOP("&Curves..."), "CurvesAdjustment", "CRV", &MainWindow::new_curves_adjustment_layer},
        {QT_TR_NOOP("&Hue/Saturation..."), "HueSaturationAdjustment", "HSL", &MainWindow::new_hue_saturation_adjustment_layer},
        {QT_TR_NOOP("Color &Balance..."), "ColorBalanceAdjustment", "CB", &MainWindow::new_color_balance_adjustment_layer},
    };
    bool const named = !prefix.isEmpty();
    for (Entry const& entry : entries) {
        // Only named entries are the window's commands; the panel's and the
        // context menu's copies live and die with their menus.
        QByteArray const object_name = (prefix + QLatin1String(entry.kind) + QLatin1String("Action")).toLatin1();
        MenuRow row{entry.text, named ? object_name.constData() : nullptr};
        row.document = named;
        row.icon = MenuIcon::of_code(entry.icon, QColor(220, 226, 235));
        auto const command = entry.command;
        add_menu_row(*this, menu, row, [this, command](bool) { (this->*command)(); });
    }
}

} // namespace velmor::ui
