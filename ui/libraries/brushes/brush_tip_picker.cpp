/*
 * Shows the current brush tip on a tool button and lets the user pick another from a popup that is
 * built anew on each opening. A click leads to show_popup(), which fills the list from the
 * library; a clicked tip closes the popup, becomes current_id_ and goes out through tip_selected.
 * The import, define and manage buttons close the popup and emit a request. When the library
 * reports a change, refresh() drops a current tip that is gone. The folder filter lives in the
 * picker and the popup size in the settings, so both outlast the popup.
 */
#include "ui/libraries/brushes/brush_tip_picker.h"

#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/settings/app_settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QSettings>
#include <QVBoxLayout>

namespace velmor::ui {
namespace {

QString const popup_size_key = QStringLiteral("ui/brushTipPickerPopupSize");

QString round_name()
{
    return QCoreApplication::translate("QObject", "Round");
}

QPixmap round_tip_icon_pixmap()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 70));
    painter.setBrush(QColor(0xe9, 0xe9, 0xe9));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 47, 47), 3.5, 3.5);
    // Solid black up to 0.75 of the radius, 11.25 of 15 pixels, then fading to clear at the rim.
    // The ellipse below spans 9 to 39 on both axes, so its centre and radius match the gradient's.
    QRadialGradient gradient(QPointF(24, 24), 15);
    gradient.setColorAt(0.0, QColor(0, 0, 0, 255));
    gradient.setColorAt(0.75, QColor(0, 0, 0, 255));
    gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRect(9, 9, 30, 30));
    return pixmap;
}

QString dynamics_suffix(BrushTipEntry const& entry)
{
    return brush_tip_entry_has_dynamics(entry) ? BrushTipPicker::tr(" • dynamics") : QString();
}

// The popup remembers its size whatever closes it.
class ResizablePickerPopup final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        app_settings().setValue(popup_size_key, size());
        QFrame::closeEvent(event);
    }
};

} // namespace

// The library is held by reference and must outlive the picker. Round is current from the start,
// so the face can be drawn at once.
BrushTipPicker::BrushTipPicker(BrushTipLibrary& library, QWidget* parent)
    : QToolButton(parent)
    , library_(library)
    , current_id_(builtin_round_brush_tip_id())
{
    setObjectName(QStringLiteral("brushTipPicker"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(20, 20));
    setMinimumWidth(150);
    update_button_face();
    connect(this, &QToolButton::clicked, this, &BrushTipPicker::show_popup);
    connect(&library_, &BrushTipLibrary::changed, this, &BrushTipPicker::refresh);
}

// The id is not looked up here: one the library lacks is kept and drawn as Round until refresh()
// runs and replaces it.
void BrushTipPicker::set_current_tip_id(QString const& id)
{
    current_id_ = id.isEmpty() ? builtin_round_brush_tip_id() : id;
    update_button_face();
}

void BrushTipPicker::refresh()
{
    // Round is valid without a library entry, so it skips the lookup. current_id_ changes before
    // the signal, so a slot that calls current_tip_id() already gets Round.
    if (current_id_ != builtin_round_brush_tip_id() && library_.find_entry(current_id_) == nullptr) {
        current_id_ = builtin_round_brush_tip_id();
        emit tip_selected(current_id_);
    }
    update_button_face();
}

void BrushTipPicker::update_button_face()
{
    if (current_id_ == builtin_round_brush_tip_id()) {
        setIcon(round_tip_icon_pixmap());
        setText(round_name());
        setToolTip(tr("Brush tip: %1").arg(round_name()));
        return;
    }
    BrushTipEntry const* entry = library_.find_entry(current_id_);
    if (entry == nullptr) {
        setIcon(round_tip_icon_pixmap());
        setText(round_name());
        return;
    }
    setIcon(brush_tip_thumbnail_with_badge(*entry));
    // A tool button reads "&" as a mnemonic mark; tip names are free text.
    setText(literal_mnemonic_text(QFontMetrics(font()).elidedText(entry->name, Qt::ElideRight, 96)));
    setToolTip(tr("Brush tip: %1 (%2×%3)").arg(entry->name).arg(entry->size.width()).arg(entry->size.height())
        + dynamics_suffix(*entry));
}

// An empty folder means no filter and puts Round first; otherwise only tips with exactly that
// folder are listed. Each item carries its tip id in Qt::UserRole for the click handler in
// show_popup(). Selecting an item here reports nothing, because that handler listens to
// itemClicked, not to selection changes.
void BrushTipPicker::rebuild_popup_list(QListWidget& list, QString const& folder) const
{
    list.clear();
    QListWidgetItem* round = nullptr;
    if (folder.isEmpty()) {
        round = new QListWidgetItem(QIcon(round_tip_icon_pixmap()), round_name());
        round->setData(Qt::UserRole, builtin_round_brush_tip_id());
        round->setToolTip(round_name());
        list.addItem(round);
        if (current_id_ == builtin_round_brush_tip_id()) {
            list.setCurrentItem(round);
        }
    }
    for (BrushTipEntry const& entry : library_.entries()) {
        if (!folder.isEmpty() && entry.folder != folder) {
            continue;
        }
        auto* item = new QListWidgetItem(QIcon(brush_tip_thumbnail_with_badge(entry)), entry.name);
        item->setData(Qt::UserRole, entry.id);
        QString const tip = entry.folder.isEmpty()
            ? tr("%1 (%2×%3)").arg(entry.name).arg(entry.size.width()).arg(entry.size.height())
            : tr("%1 — %2 (%3×%4)")
                  .arg(entry.folder, entry.name)
                  .arg(entry.size.width())
                  .arg(entry.size.height());
        item->setToolTip(tip + dynamics_suffix(entry));
        list.addItem(item);
        if (entry.id == current_id_) {
            list.setCurrentItem(item);
        }
    }
    // Without a filter, an id that matched no entry leaves Round selected. In a named folder
    // `round` is null, so nothing gets selected when the current tip lives elsewhere.
    if (list.currentItem() == nullptr && round != nullptr) {
        list.setCurrentItem(round);
    }
}

void BrushTipPicker::show_popup()
{
    if (popup_) {
        popup_->close();
        return;
    }
    // A Qt::Popup closes on a press outside it, so pressing this button can close the popup before
    // the click of that same press arrives here. The guard catches that case; without it the click
    // would open the popup again.
    if (reopen_guard_.consume_reopen()) {
        return;
    }
    auto* popup = new ResizablePickerPopup(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("brushTipPickerPopup"));
    popup->setFrameShape(QFrame::StyledPanel);
    popup_ = popup;
    reopen_guard_.watch(popup, this);

    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* combo = new QComboBox(popup);
    combo->setObjectName(QStringLiteral("brushTipPickerFolderCombo"));
    combo->addItem(tr("All Brushes"), QString());
    QStringList const folders = library_.folders();
    for (QString const& folder : folders) {
        combo->addItem(folder, folder);
    }
    // findData() gives -1 for a remembered folder that is gone, and index 0, All Brushes, is
    // taken. The change handler is connected further down, so folder_filter_ keeps the old name
    // and applies again if the folder returns.
    if (!folder_filter_.isEmpty()) {
        int const index = combo->findData(folder_filter_);
        combo->setCurrentIndex(index < 0 ? 0 : index);
    }
    combo->setVisible(!folders.isEmpty());
    layout->addWidget(combo);

    auto* list = new QListWidget(popup);
    list->setObjectName(QStringLiteral("brushTipPickerList"));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(48, 48));
    list->setGridSize(QSize(70, 78));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideRight);
    list->setUniformItemSizes(true);
    list->setMinimumSize(238, 164);
    // Filled from the combo, not from folder_filter_, which may name a folder that is gone and
    // would match no tip.
    rebuild_popup_list(*list, combo->currentData().toString());
    layout->addWidget(list, 1);

    auto* buttons = new QHBoxLayout;
    auto* import_button = new QPushButton(tr("Import .abr…"), popup);
    import_button->setObjectName(QStringLiteral("brushTipImportButton"));
    import_button->setToolTip(tr("Import brushes from a Photoshop .abr file"));
    auto* define_button = new QPushButton(tr("New from Selection…"), popup);
    define_button->setObjectName(QStringLiteral("brushTipDefineButton"));
    define_button->setToolTip(tr("Create a brush tip from the current selection (or the whole image): dark pixels "
                                 "paint, light pixels stay clear"));
    auto* manage_button = new QPushButton(tr("Manage…"), popup);
    manage_button->setObjectName(QStringLiteral("brushTipManageButton"));
    buttons->addWidget(import_button);
    buttons->addWidget(define_button);
    buttons->addStretch();
    buttons->addWidget(manage_button);
    buttons->addWidget(new VisibleSizeGrip(popup), 0, Qt::AlignBottom);
    layout->addLayout(buttons);

    connect(combo, &QComboBox::currentIndexChanged, popup, [this, combo, list] {
        folder_filter_ = combo->currentData().toString();
        rebuild_popup_list(*list, folder_filter_);
    });
    connect(list, &QListWidget::itemClicked, popup, [this, popup](QListWidgetItem* item) {
        if (item == nullptr) {
            return;
        }
        // The id is copied out before close(). WA_DeleteOnClose defers the deletion to the event
        // loop, so this handler can still finish. set_current_tip_id() emits nothing, hence the
        // signal here.
        QString const id = item->data(Qt::UserRole).toString();
        popup->close();
        set_current_tip_id(id);
        emit tip_selected(current_id_);
    });
    // Makes a click handler that closes the popup before the request goes out, so it is not left
    // open over what the receiver shows. `signal` is captured by value because the handler
    // outlives this call.
    auto close_then = [this, popup](void (BrushTipPicker::*signal)()) {
        return [this, popup, signal] {
            popup->close();
            emit(this->*signal)();
        };
    };
    connect(import_button, &QPushButton::clicked, popup, close_then(&BrushTipPicker::import_requested));
    connect(define_button, &QPushButton::clicked, popup, close_then(&BrushTipPicker::define_requested));
    connect(manage_button, &QPushButton::clicked, popup, close_then(&BrushTipPicker::manage_requested));

    // The layout's own size is the base. With no stored size, a 260×250 popup opens at 400×406. A
    // stored 200×500 against a minimum hint of 260×240 becomes 260×500, as expandedTo() takes the
    // larger value on each axis.
    popup->adjustSize();
    QSize const stored = app_settings().value(popup_size_key).toSize();
    if (!stored.isValid()) {
        popup->resize(popup->width() + 140, popup->height() + 156);
    } else {
        popup->resize(stored.expandedTo(popup->minimumSizeHint()));
    }
    position_popup_below(*this, *popup);
    popup->show();
}

} // namespace velmor::ui
