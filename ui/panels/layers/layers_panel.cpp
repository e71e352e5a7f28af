#include "ui/panels/layers/layers_panel.h"

#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmor::ui {
namespace {

// The panel's captions and tips follow a language change like the dock title.
QLabel* bound_label(QWidget* panel, char const* source, char const* context = default_translation_context)
{
    auto* label = new QLabel(panel);
    bind_translated_text(label, source, context);
    apply_bound_translation(label);
    return label;
}

std::pair<QSlider*, QSpinBox*> add_percent_row(QWidget* panel, QGridLayout* grid, int row, char const* label,
    char const* slider_name, char const* spin_name, char const* context = default_translation_context)
{
    grid->addWidget(bound_label(panel, label, context), row, 0);
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->setObjectName(QString::fromLatin1(slider_name));
    slider->setRange(0, 100);
    slider->setValue(100);
    auto* spin = new QSpinBox(panel);
    spin->setObjectName(QString::fromLatin1(spin_name));
    spin->setRange(0, 100);
    spin->setValue(100);
    spin->setSuffix(QStringLiteral("%"));
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setFixedWidth(54);
    // Each follows the other, so a slider drag reaches the spin box's handler.
    QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int value) {
        if (spin->value() != value) {
            spin->setValue(value);
        }
    });
    QObject::connect(spin, &QSpinBox::valueChanged, slider, [slider](int value) {
        if (slider->value() != value) {
            slider->setValue(value);
        }
    });
    grid->addWidget(slider, row, 1);
    grid->addWidget(spin, row, 2);
    return {slider, spin};
}

QToolButton* add_lock_button(QWidget* parent, QHBoxLayout* row, char const* name, char const* icon, char const* tip,
    unsigned int flag)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("layerLockControl", true);
    button->setProperty("layerLockFlag", flag);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(simple_icon(QString::fromLatin1(icon), QColor(226, 232, 240)));
    button->setIconSize(QSize(15, 15));
    bind_tooltip(button, tip);
    button->setFixedSize(24, 24);
    row->addWidget(button);
    return button;
}

template <typename Button>
Button* add_action_button(QWidget* parent, QHBoxLayout* row, char const* name, char const* icon, QColor colour,
    char const* tip, char const* drop_action)
{
    auto* button = new Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("layerActionButton", true);
    button->setIcon(simple_icon(QString::fromLatin1(icon), colour));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 34);
    bind_tooltip(button, tip);
    if (drop_action != nullptr) {
        button->setProperty("layerDropAction", QString::fromLatin1(drop_action));
        button->setAcceptDrops(true);
    }
    row->addWidget(button);
    return button;
}

// While the button's menu is up it holds the pointer, and the window system
// reports no leave for the button meanwhile: it would keep its hover look
// until the pointer crossed it again, whatever the menu's entry opened. Once
// the menu has closed, a button the pointer is no longer over is told so.
void leave_button_after_its_menu(QToolButton* button, QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, button, [button] {
        QTimer::singleShot(0, button, [button] {
            if (button->underMouse() && !button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(button, &leave);
                button->update();
            }
        });
    });
}

} // namespace

QList<QAbstractButton*> LayersPanelWidgets::drop_buttons() const
{
    return {new_layer, new_folder, duplicate, delete_layer};
}

QList<QToolButton*> LayersPanelWidgets::lock_buttons() const
{
    return {lock_transparent, lock_pixels, lock_position, lock_all};
}

LayersPanelWidgets create_layers_panel(QWidget* container)
{
    LayersPanelWidgets widgets;
    auto* panel = new QWidget(container);
    panel->setObjectName(QStringLiteral("layersPanel"));
    panel->setMinimumHeight(240);
    widgets.panel = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Mode")), 0, 0);
    widgets.blend_combo = new QComboBox(panel);
    widgets.blend_combo->setObjectName(QStringLiteral("layerBlendModeCombo"));
    add_blend_mode_items(widgets.blend_combo);
    grid->addWidget(widgets.blend_combo, 0, 1, 1, 2);
    std::tie(widgets.opacity_slider, widgets.opacity_spin) = add_percent_row(panel, grid, 1,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Opacity"), "layerOpacitySlider", "layerOpacitySpin");
    // Fill opacity, not the Fill tool or command, which share the English word.
    std::tie(widgets.fill_slider, widgets.fill_spin) = add_percent_row(panel, grid, 2,
        QT_TRANSLATE_NOOP("velmor::ui::LayersPanel", "Fill"), "layerFillOpacitySlider", "layerFillOpacitySpin",
        "velmor::ui::LayersPanel");
    grid->addWidget(bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock")), 3, 0);
    auto* locks = new QHBoxLayout;
    locks->setContentsMargins(0, 0, 0, 0);
    locks->setSpacing(4);
    widgets.lock_transparent = add_lock_button(panel, locks, "layerLockTransparentButton", "AL",
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock transparent pixels"), 1);
    widgets.lock_pixels = add_lock_button(panel, locks, "layerLockPixelsButton", "fill",
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock image pixels"), 2);
    widgets.lock_position = add_lock_button(
        panel, locks, "layerLockPositionButton", "TR", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock position"), 4);
    widgets.lock_all = add_lock_button(
        panel, locks, "layerLockAllButton", "lock", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock all"), 7);
    locks->addStretch(1);
    grid->addLayout(locks, 3, 1, 1, 2);
    layout->addLayout(grid, 0);

    widgets.list = new LayerListWidget(panel);
    configure_layer_list(widgets.list);
    layout->addWidget(widgets.list, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    QColor const plain(220, 226, 235);
    widgets.new_layer = add_action_button<QPushButton>(panel, actions, "layerNewButton", "new", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Layer"), "duplicate");
    widgets.new_folder = add_action_button<QPushButton>(panel, actions, "layerNewFolderButton", "dir",
        QColor(245, 205, 105), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Folder"), "folder");
    widgets.new_adjustment = add_action_button<QToolButton>(panel, actions, "layerNewAdjustmentButton", "ADJ",
        QColor(190, 220, 255), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Adjustment Layer"), nullptr);
    auto* adjustment_menu = new QMenu(widgets.new_adjustment);
    adjustment_menu->setObjectName(QStringLiteral("layerNewAdjustmentButtonMenu"));
    widgets.new_adjustment->setMenu(adjustment_menu);
    widgets.new_adjustment->setPopupMode(QToolButton::InstantPopup);
    leave_button_after_its_menu(widgets.new_adjustment, adjustment_menu);
    widgets.duplicate = add_action_button<QPushButton>(panel, actions, "layerDuplicateButton", "dup", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Duplicate Layer"), "duplicate");
    widgets.rename = add_action_button<QPushButton>(panel, actions, "layerRenameButton", "RN", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Rename Layer"), nullptr);
    widgets.delete_layer = add_action_button<QPushButton>(panel, actions, "layerDeleteButton", "trash", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Delete Layer"), "delete");
    actions->addStretch(1);
    layout->addLayout(actions, 0);

    if (container != nullptr && container->layout() != nullptr) {
        container->layout()->addWidget(panel);
    }
    return widgets;
}

} // namespace velmor::ui
