#include "ui/text/font_picker_popup.h"

#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/text/font_picker_combo.h"
#include "ui/text/font_preview_pane.h"
#include "ui/text/font_row_images.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace velmor::ui {

namespace {

constexpr int default_popup_width = 360;
constexpr int default_popup_height = 520;
constexpr int preview_height = 136;

class SizePersistingPopupFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        app_settings().setValue(QLatin1String(kFontPickerPopupSizeKey), size());
        QFrame::closeEvent(event);
    }
};

class FontListDelegate : public QStyledItemDelegate {
public:
    FontListDelegate(FontPickerCombo& combo, QObject* parent)
        : QStyledItemDelegate(parent)
        , combo_(combo)
    {
    }

    // The row's name and sample come from the combo's worker as coverage
    // masks; until they arrive the row shows its name in the combo's own
    // face, which is loaded already.
    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override
    {
        QRect const r = option.rect;
        QString const family = index.data(Qt::DisplayRole).toString();
        bool const selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        if (selected) {
            painter->fillRect(r, QColor(0x3a, 0x41, 0x4a));
            painter->setPen(QColor(0x67, 0x71, 0x7d));
            painter->drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        } else if ((option.state & QStyle::State_MouseOver) != 0) {
            painter->fillRect(r, QColor(0x33, 0x37, 0x3d));
        }
        QColor const name_color = selected ? QColor(0xf4, 0xf6, 0xf8) : QColor(0xe6, 0xe6, 0xe6);
        qreal const ratio = option.widget != nullptr ? option.widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
        FontRowImages const* row = combo_.row_renderer().row(family, r.size(), ratio, combo_.font());
        if (row != nullptr) {
            painter->setClipRect(r, Qt::IntersectClip);
            // Drawn for another width (the popup is being resized): the
            // sample keeps to the right edge until the new row arrives.
            int const shift = r.width() - row->row_size.width();
            if (!row->sample_mask.isNull()) {
                painter->drawImage(QPoint(r.left() + row->sample_left + shift, r.top()),
                    tinted_font_row_mask(row->sample_mask, QColor(0x8a, 0x93, 0x9f)));
            }
            if (!row->name_mask.isNull()) {
                painter->drawImage(
                    QPoint(r.left() + row->name_left, r.top()), tinted_font_row_mask(row->name_mask, name_color));
            }
        } else {
            QFont name_font = combo_.font();
            name_font.setPointSizeF(font_point_size(name_font) * 4.0 / 3.0);
            QRect const name_area(r.left() + 8, r.top(), std::max(r.width() - 16, 0), r.height());
            painter->setFont(name_font);
            painter->setPen(name_color);
            painter->drawText(name_area, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(name_font).elidedText(family, Qt::ElideRight, name_area.width()));
        }
        painter->restore();
    }

    QSize sizeHint(QStyleOptionViewItem const&, QModelIndex const&) const override
    {
        QFont name = combo_.font();
        double const points = name.pointSizeF() > 0 ? name.pointSizeF() : QFontInfo(name).pointSizeF();
        name.setPointSizeF(points * 4.0 / 3.0);
        int const fh = QFontMetrics(name).height();
        return {200, fh < 16 ? 22 : fh < 28 ? fh + 6 : 34};
    }

private:
    FontPickerCombo& combo_;
};

// Up, Down and the page keys move the list while the search field keeps the
// focus; Left and Right stay with the text.
class SearchKeyForwarder : public QObject {
public:
    SearchKeyForwarder(QListView& list, QObject* parent)
        : QObject(parent)
        , list_(list)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            int const key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                QCoreApplication::sendEvent(&list_, event);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListView& list_;
};

QString popup_style_sheet()
{
    return QStringLiteral("QFrame#textFontPickerPopup { background: #2b2b2b; border: 1px solid #171717; }"
                          "QFrame#textFontPickerPopup QListView { background: #232323; color: #e6e6e6;"
                          " border: 1px solid #171717; outline: 0; }");
}

QSize first_popup_size(FontPickerCombo const& combo, QFrame const& frame)
{
    QSize const minimum = frame.minimumSizeHint();
    QSize const stored = app_settings().value(QLatin1String(kFontPickerPopupSizeKey)).toSize();
    if (stored.isValid()) {
        return stored.expandedTo(minimum);
    }
    return {std::max({combo.width(), minimum.width(), default_popup_width}),
        std::max(minimum.height(), default_popup_height)};
}

} // namespace

QFrame* open_font_picker_popup(FontPickerCombo& combo)
{
    auto* frame = new SizePersistingPopupFrame(&combo);
    // A popup carries no title bar; without the hint some platforms shift it
    // by a frame they would draw, and it would miss the combo's edge.
    frame->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName(QLatin1String(kFontPickerPopupObjectName));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(popup_style_sheet());

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    auto* search = new QLineEdit(frame);
    search->setObjectName(QStringLiteral("textFontPickerSearchEdit"));
    search->setPlaceholderText(FontPickerCombo::tr("Search fonts..."));
    search->setClearButtonEnabled(true);
    layout->addWidget(search);

    auto* proxy = new QSortFilterProxyModel(frame);
    proxy->setSourceModel(combo.model());
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto* list = new QListView(frame);
    list->setObjectName(QStringLiteral("textFontPickerList"));
    list->setModel(proxy);
    list->setItemDelegate(new FontListDelegate(combo, list));
    // Every row has one height, so scrolling thousands of families measures none.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    list->viewport()->setAttribute(Qt::WA_Hover);
    list->setMinimumSize(240, 120);
    layout->addWidget(list, 1);

    auto* preview = new FontPreviewPane(combo, frame);
    preview->setObjectName(QStringLiteral("textFontPickerPreview"));
    preview->setFixedHeight(preview_height);
    layout->addWidget(preview);

    auto* grip_row = new QHBoxLayout;
    grip_row->addStretch(1);
    grip_row->addWidget(new VisibleSizeGrip(frame), 0, Qt::AlignBottom);
    layout->addLayout(grip_row);

    search->installEventFilter(new SearchKeyForwarder(*list, search));

    auto show_family = [preview](QModelIndex const& index) {
        if (index.isValid()) {
            preview->set_family(index.data(Qt::DisplayRole).toString());
        }
    };
    QObject::connect(list, &QAbstractItemView::entered, preview, show_family);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, preview,
        [show_family](QModelIndex const& current) { show_family(current); });
    QObject::connect(search, &QLineEdit::textChanged, list, [list, proxy](QString const& text) {
        proxy->setFilterFixedString(text);
        if (!list->currentIndex().isValid() && proxy->rowCount() > 0) {
            list->setCurrentIndex(proxy->index(0, 0));
        }
        if (list->currentIndex().isValid()) {
            list->scrollTo(list->currentIndex());
        }
    });
    QPointer<FontPickerCombo> const guarded_combo = &combo;
    auto accept = [frame, proxy, guarded_combo](QModelIndex const& index) {
        if (!index.isValid() || !guarded_combo) {
            return;
        }
        int const row = proxy->mapToSource(index).row();
        frame->close();
        guarded_combo->setCurrentIndex(row);
        guarded_combo->setFocus();
        // A pick, as from a combo's own list: whoever hands the keys on
        // after a choice (the options bar, back to an open text edit) hears it.
        Q_EMIT guarded_combo->activated(row);
    };
    QObject::connect(list, &QAbstractItemView::clicked, frame, accept);
    QObject::connect(search, &QLineEdit::returnPressed, frame, [list, accept] { accept(list->currentIndex()); });

    QModelIndex const current = proxy->mapFromSource(combo.model()->index(combo.currentIndex(), 0));
    if (current.isValid()) {
        list->setCurrentIndex(current);
    }
    preview->set_family(combo.currentText());

    // The style sheet's border and the layout set the least size; measured
    // before the first show, so that the popup is placed at its real size.
    frame->ensurePolished();
    layout->activate();
    frame->resize(first_popup_size(combo, *frame));
    // Under the combo, above it when only there is room, and never past
    // the screen's edges: on a short screen the list is shortened instead.
    position_popup_below(combo, *frame);
    frame->show();
    if (current.isValid()) {
        // Centred once the list has its height.
        list->scrollTo(current, QAbstractItemView::PositionAtCenter);
    }
    search->setFocus();
    return frame;
}

} // namespace velmor::ui
