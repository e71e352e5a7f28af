#include "ui/main_window/frame/window_style_sheet.h"

#include "ui/shell/dialogs/dialog_widgets.h"

namespace velmor::ui {

namespace {

// A list row has a (transparent) border in every state, not only when
// selected: a row without one is laid out by the platform style, which puts
// its text where the sheet's check indicator stands. The Layers list sizes
// its row widgets to the row and draws no item text, so it keeps its rows
// unframed.
// History rows hold one label each, so they are one line high.
constexpr char widget_rules[] = R"css(
QWidget, QMenuBar, QMenu, QDockWidget { background: #262626; color: #e6e6e6; font-size: 12px; }
QMainWindow { border: 1px solid #1f1f1f; }
QMainWindow::separator { background: #1e2022; width: 7px; height: 7px; }
QMainWindow::separator:hover { background: #4e6f95; }
QWidget#rightDockResizeHandle { background: #1e2022; }
QWidget#rightDockResizeHandle:hover { background: #4e6f95; }
QMenuBar { background: #4f4f4f; color: #f0f0f0; border-bottom: 1px solid #343434; min-height: 34px; max-height: 34px; padding-left: 35px; }
QMenuBar::item { background: transparent; padding: 0px 10px; }
QMenuBar::item:selected { background: #3a3a3a; }
QMenuBar::item:disabled { color: #9a9a9a; }
QMenu { background: #3a3a3a; border: 1px solid #1f1f1f; }
QMenu::item { padding: 7px 34px 7px 24px; }
QMenu::item:selected { background: #4e6f95; color: #ffffff; }
QMenu::item:disabled { color: #737373; }
QMenu::separator { height: 1px; background: #555555; }
QToolBar { background: #3b3b3b; border-bottom: 1px solid #292929; spacing: 2px; padding: 3px; }
QToolButton { background: transparent; min-width: 26px; min-height: 26px; border: 1px solid transparent; }
QToolButton:hover { background: #4a4a4a; border: 1px solid #696969; }
QToolButton:checked { background: #2f75bd; border: 1px solid #6bb3ff; }
QMenuBar QToolButton#qt_menubar_ext_button { min-width: 0px; padding: 0px; }
QToolBar#toolPalette { background: #535353; border-right: 1px solid #202020; }
QToolBar#toolPalette QToolButton { min-width: 28px; max-width: 28px; min-height: 24px; max-height: 24px; }
QWidget#toolPaletteSpacer { background: transparent; }
QToolButton#marqueeToolButton, QToolButton#lassoToolButton, QToolButton#wandToolButton, QToolButton#shapeToolButton {
    background-image: url(:/velmor/icons/tool-flyout-corner.svg); background-repeat: no-repeat; background-position: bottom right; }
QToolBar#Options { background: #3d3d3d; min-height: 38px; spacing: 5px; padding: 4px 7px; }
QToolBar#Options QLineEdit, QToolBar#Options QAbstractSpinBox, QToolBar#Options QComboBox, QToolBar#Options QPushButton {
    min-height: 24px; max-height: 24px; background: #292929; border: 1px solid #171717; border-top-color: #5d5d5d; }
QToolBar#Options QPushButton { background: #303030; padding: 0px 8px; }
QToolBar#Options QToolButton { min-height: 24px; max-height: 24px; }
QToolBar#Options QToolButton#brushTipPicker, QToolButton#brushTipPicker { min-height: 18px; max-height: 18px; }
QToolButton#brushDynamicsButton[dynamicsActive="true"] { border: 1px solid #6bb3ff; }
QToolBar#Options QPushButton[optionsSessionButton="true"] { padding: 1px 2px; }
QToolBar#Options QPushButton:checked { background: #1667b7; }
QToolBar#Options QCheckBox::indicator { width: 14px; height: 14px; }
QToolBar#Options QCheckBox::indicator:checked { background: #1473e6; image: url(:/velmor/icons/checkmark.svg); }
QToolBar#Options QLabel[optionLabel="true"] { min-height: 26px; max-height: 26px; }
QToolBar#Options QSlider::groove:horizontal { height: 4px; background: #1c1c1c; }
QToolBar#Options QSlider::sub-page:horizontal { background: #1473e6; }
QToolBar#Options QSlider::handle:horizontal { background: #c9d0d8; width: 10px; margin: -4px 0px; }
QToolBar#Options QSlider::sub-page:horizontal:disabled { background: #3a3a3a; }
QToolBar#Options QSlider::handle:horizontal:disabled { background: #5c5c5c; }
QDockWidget::title { background: #323232; }
QWidget#historyDockTitle, QWidget#channelsDockTitle, QWidget#propertiesDockTitle, QWidget#infoDockTitle, QWidget#layersDockTitle,
QWidget#paletteDockTitle { background: #2f3032; }
QWidget#historyDockTitle QLabel, QWidget#channelsDockTitle QLabel, QWidget#propertiesDockTitle QLabel, QWidget#infoDockTitle QLabel, QWidget#layersDockTitle QLabel,
QWidget#paletteDockTitle QLabel { font-weight: 600; color: #f0f0f0; }
QToolButton[dockCollapseButton="true"] { min-width: 18px; max-width: 18px; min-height: 18px; max-height: 18px; color: #cfd3d8; font-weight: 700; }
QToolButton[dockCollapseButton="true"]:checked { background: transparent; border: 1px solid transparent; }
QListView, QTreeView, QComboBox, QAbstractSpinBox, QSlider, QLineEdit, QTextEdit, QPlainTextEdit {
    background: #2b2b2b; color: #e6e6e6; border: 1px solid #5a5a5a; selection-background-color: #3a414a; min-height: 20px; }
QComboBox:disabled, QAbstractSpinBox:disabled, QSlider:disabled, QLineEdit:disabled, QTextEdit:disabled,
QPlainTextEdit:disabled { background: #2c2c2c; color: #767676; border-color: #444444; }
QSlider::sub-page:disabled { background: #3a3a3a; border: 1px solid #303030; border-radius: 2px; }
QSlider::handle:disabled { background: #303030; border: 1px solid #474747; border-radius: 2px; }
QToolBar#Options QLineEdit:disabled, QToolBar#Options QAbstractSpinBox:disabled, QToolBar#Options QComboBox:disabled {
    background: #2c2c2c; border-color: #444444; }
QListView::item { min-height: 48px; border: 1px solid transparent; }
QListView#historyList::item { min-height: 0px; padding: 2px 4px; }
QListView#layerList::item:!selected { border: none; }
QListView::item:selected { background: #3a414a; border: 1px solid #67717d; }
QListView#layerList::item, QListView#layerList::item:selected { color: transparent; }
QLabel#layerRowName { color: #f0f3f8; font-size: 12px; }
QLabel#layerRowDetails { color: #aeb6c2; font-size: 10px; }
QLabel#layerSmartFiltersLabel:disabled, QLabel#layerSmartFilterEntryLabel:disabled { color: #7a7a7a; }
QLabel[layerTargetActive="true"] { border: 2px solid #31a8ff; padding: 0; }
)css"
    // A layer row paints its own colour (selected, folder, plain): the plain
    // widgets inside it stay clear, or the sheet's general background would
    // cover that colour. Its buttons keep the sizes they are made with; the
    // general tool-button minimum would blow the badges up to 28 pixels, over
    // the row's right end. Sizes below exclude the 1 px border.
    R"css(
QWidget#layerMainRow, QWidget#layerSmartFiltersRow, QWidget#layerSmartFilterEntryRow, QWidget#layerTreeIndent {
    background: transparent; }
QToolButton#layerFolderDisclosureButton { background: transparent; color: #d9e0ea; border: 1px solid transparent;
    border-radius: 3px; padding: 0; min-width: 16px; max-width: 16px; min-height: 18px; max-height: 18px; }
QToolButton#layerFolderDisclosureButton:hover, QToolButton#layerFolderDisclosureButton:checked:hover {
    background: #30343a; border-color: #59636f; }
QToolButton#layerFolderDisclosureButton:checked { background: transparent; border-color: transparent; }
QToolButton#layerFolderDisclosureButton:disabled { color: transparent; background: transparent; border-color: transparent; }
QToolButton#layerVisibilityCheck { background: transparent; color: #f2f6fb; border: 1px solid transparent;
    border-radius: 3px; padding: 0; min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; }
QToolButton#layerVisibilityCheck:checked, QToolButton#layerVisibilityCheck:!checked {
    background: transparent; border-color: transparent; }
QToolButton#layerVisibilityCheck:hover, QToolButton#layerVisibilityCheck:checked:hover {
    background: #30343a; border-color: #59636f; }
QToolButton#layerFolderDisclosureButton[layerDragActive="true"]:hover,
QToolButton#layerVisibilityCheck[layerDragActive="true"]:hover,
QToolButton#layerVisibilityCheck[layerDragActive="true"]:checked:hover { background: transparent; border-color: transparent; }
QLabel#layerLockBadge { background: transparent; border: none; padding: 0; }
QToolButton#layerMaskLinkButton, QToolButton#layerFxBadgeButton, QToolButton#layerSmartObjectBadgeButton,
QToolButton#layerClippingBadgeButton { background: transparent; border: 1px solid transparent; border-radius: 3px; padding: 0; }
QToolButton#layerMaskLinkButton:hover, QToolButton#layerMaskLinkButton:checked:hover, QToolButton#layerFxBadgeButton:hover,
QToolButton#layerSmartObjectBadgeButton:hover, QToolButton#layerClippingBadgeButton:hover {
    background: #30343a; border-color: #59636f; }
QToolButton#layerMaskLinkButton:checked { background: transparent; border-color: transparent; }
QToolButton#layerFxBadgeButton, QToolButton#layerSmartObjectBadgeButton {
    min-width: 18px; max-width: 18px; min-height: 18px; max-height: 18px; }
QToolButton#layerMaskLinkButton, QToolButton#layerClippingBadgeButton {
    min-width: 22px; max-width: 22px; min-height: 22px; max-height: 22px; }
QToolButton[layerLockControl="true"] { min-width: 24px; max-width: 24px; min-height: 24px; max-height: 24px; }
QToolButton[layerLockControl="true"]:checked { background: #3b3420; border: 1px solid #c9a944; }
QToolButton[layerLockControl="true"][mixed="true"] { background: #2f3136; border: 1px solid #7b8490; }
QToolButton[layerActionButton="true"] { min-width: 40px; max-width: 40px; min-height: 34px; max-height: 34px; }
QToolButton[channelActionButton="true"] { min-width: 34px; max-width: 34px; min-height: 30px; max-height: 30px; }
QWidget[layerDropActive="true"] { background: #2e3f50; border: 2px solid #31a8ff; }
QToolButton#maskEditModeChip { background: #31a8ff; color: #0d1420; border: 1px solid #6cc4ff; border-radius: 4px; padding: 2px 10px; font-weight: 600; }
QToolButton#maskEditModeChip:hover { background: #5cbcff; }
QLineEdit#statusZoomEdit { background: #1e1e1e; color: #cfcfcf; border: 1px solid #4a4a4a; border-radius: 3px; font-size: 11px; }
QLineEdit#statusZoomEdit:focus { border: 1px solid #31a8ff; }
QWidget#propertiesPanel, QWidget#propertiesScrollArea { background: #28292b; }
QLabel#canvasInfoLabel, QLabel#documentInfoLabel { background: #24272b; border: 1px solid #3e454d; font-size: 11px; color: #d7dde6; }
QPushButton { background: #3a3a3a; border: 1px solid #666666; padding: 4px 8px; }
QPushButton:hover { background: #4a4a4a; }
QPushButton:disabled { background: #2e2e2e; border-color: #444444; color: #777777; }
QStatusBar { background: #252525; color: #cfcfcf; }
QLabel, QCheckBox { color: #e1e1e1; background: transparent; }
QCheckBox { border: none; }
QTabBar::tab { background: #2b2b2b; padding: 5px 12px; min-height: 20px; }
QTabBar::tab:hover { background: #353535; }
QTabBar::tab:selected { background: #3f3f3f; color: #ffffff; }
QTabWidget::pane { border-top: 1px solid #5c5c5c; }
QToolTip { background: #1f1f1f; color: #e6e6e6; border: 1px solid #5a5a5a; padding: 3px 5px; }
)css"
    // Every indicator that can be on or off draws its state itself: a rule that
    // gives an indicator a background takes over its drawing from the platform
    // style, so each state needs its own look. Checked boxes are blue with a check
    // mark, partly checked ones blue with a bar, radio buttons and exclusive menu
    // entries round with a light dot; disabled ones the same shapes in dimmer
    // tones. Lists whose row widgets show the state themselves (the eye of a layer
    // row, the boxes of the layer style categories) keep the item's own indicator
    // out of sight.
    R"css(
QCheckBox:disabled, QRadioButton:disabled { color: #7a7a7a; }
QCheckBox::indicator, QGroupBox::indicator, QAbstractItemView::indicator, QMenu::indicator:non-exclusive {
    width: 12px; height: 12px; background: #4a4a4a; border: 1px solid #8a8a8a; }
QRadioButton::indicator, QMenu::indicator:exclusive {
    width: 12px; height: 12px; background: #4a4a4a; border: 1px solid #8a8a8a; border-radius: 7px; }
QMenu::indicator { left: 6px; }
QCheckBox::indicator:checked, QGroupBox::indicator:checked, QAbstractItemView::indicator:checked,
QMenu::indicator:non-exclusive:checked {
    background: #1473e6; border-color: #9ccfff; image: url(:/velmor/icons/checkmark.svg); }
QCheckBox::indicator:indeterminate, QAbstractItemView::indicator:indeterminate {
    background: #1473e6; border-color: #9ccfff; image: url(:/velmor/icons/spin-minus.svg); }
QRadioButton::indicator:checked, QMenu::indicator:exclusive:checked { border-color: #9ccfff;
    background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 #f2f2f2, stop: 0.42 #f2f2f2, stop: 0.52 #1473e6, stop: 1 #1473e6); }
QCheckBox::indicator:disabled, QGroupBox::indicator:disabled, QAbstractItemView::indicator:disabled,
QMenu::indicator:non-exclusive:disabled, QRadioButton::indicator:disabled, QMenu::indicator:exclusive:disabled {
    background: #303030; border-color: #505050; }
QCheckBox::indicator:checked:disabled, QGroupBox::indicator:checked:disabled, QAbstractItemView::indicator:checked:disabled,
QMenu::indicator:non-exclusive:checked:disabled {
    background: #2a4058; border-color: #4a6078; image: url(:/velmor/icons/checkmark.svg); }
QCheckBox::indicator:indeterminate:disabled, QAbstractItemView::indicator:indeterminate:disabled {
    background: #2a4058; border-color: #4a6078; image: url(:/velmor/icons/spin-minus-disabled.svg); }
QRadioButton::indicator:checked:disabled, QMenu::indicator:exclusive:checked:disabled { border-color: #4a6078;
    background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 #8c8c8c, stop: 0.42 #8c8c8c, stop: 0.52 #2a4058, stop: 1 #2a4058); }
QListView#layerList::indicator, QListView#layerStyleCategoryList::indicator {
    width: 0px; height: 0px; border: none; background: none; image: none; }
)css";

// A spin box whose frame the sheet draws gets its buttons from the sheet
// too: without rules of their own they are blank dark squares. The buttons
// stack at the right end and carry the same plus and minus symbols as the
// dialogs' spin boxes; toolbar and dialog boxes that hide their buttons keep
// them hidden.
constexpr char spin_button_rules[] = R"css(
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 16px;
    background: #3a3a3a; border: 1px solid #171717; }
QAbstractSpinBox::up-button { subcontrol-position: top right; border-top-color: #5d5d5d; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: #4a4a4a; border-color: #696969; }
QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed { background: #2f75bd; border-color: #6bb3ff; }
QAbstractSpinBox::up-button:disabled, QAbstractSpinBox::down-button:disabled { background: #2e2e2e; border-color: #444444; }
)css";

constexpr char group_and_scroll_rules[] = R"css(
QGroupBox { border: 1px solid #4f4f4f; border-radius: 3px; margin-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; }
QScrollBar:vertical { width: 16px; background: #262626 url(:/velmor/icons/scroll-dither.svg); }
QScrollBar:horizontal { height: 16px; background: #262626 url(:/velmor/icons/scroll-dither.svg); }
QScrollBar::handle { background: #565656; border: 1px solid #6e6e6e; }
QScrollBar::handle:hover { background: #646464; }
QScrollBar::handle:vertical { min-height: 8px; }
QScrollBar::handle:horizontal { min-width: 8px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
)css";

} // namespace

QString main_window_style_sheet()
{
    return QString::fromLatin1(widget_rules) + QString::fromLatin1(spin_button_rules)
        + spinbox_symbol_rules(QStringLiteral("QAbstractSpinBox"), 8) + QString::fromLatin1(group_and_scroll_rules);
}

} // namespace velmor::ui
