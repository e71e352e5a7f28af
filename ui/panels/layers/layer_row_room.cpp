/*
 * Hides a layer row's badges one by one while the row is too narrow for the start of its name and
 * details, and shows them again when it widens. An event filter owned by the row does the fitting
 * on each resize and show. Every fit starts with all the badges visible, so its result depends on
 * the present width and not on earlier fits.
 */
#include "ui/panels/layers/layer_row_room.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace velmor::ui {

namespace {

// The badge names in the order they give way.
constexpr char const* badge_names_in_yielding_order[]
    = {"layerLockBadge", "layerFxBadgeButton", "layerSmartObjectBadgeButton", "layerClippingBadgeButton"};

int leading_text_width(QLabel const& label)
{
    QString const text = label.text();
    QFontMetrics const metrics = label.fontMetrics();
    // A text of 12 characters is measured whole; one of 13 is measured as its first 12 plus the
    // ellipsis.
    if (text.size() <= layer_row_kept_characters) {
        return metrics.horizontalAdvance(text);
    }
    return metrics.horizontalAdvance(text.left(layer_row_kept_characters) + QStringLiteral("\u2026"));
}

class LayerRowRoomKeeper final : public QObject {
public:
    LayerRowRoomKeeper(QWidget* row, QLabel* name, QLabel* details)
        : QObject(row)
        , row_(row)
        , name_(name)
        , details_(details)
    {
        // The badges are collected once, here, so one added to the row later is never hidden.
        for (char const* badge_name : badge_names_in_yielding_order) {
            QList<QWidget*> found = row->findChildren<QWidget*>(QLatin1String(badge_name));
            // The rightmost lock goes first.
            std::reverse(found.begin(), found.end());
            for (QWidget* badge : found) {
                badges_.push_back(badge);
            }
        }
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == row_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            fit();
        }
        // The event is never consumed, so the row still handles its own resize.
        return false;
    }

private:
    void fit()
    {
        QLayout* layout = row_ != nullptr ? row_->layout() : nullptr;
        if (layout == nullptr || name_ == nullptr || details_ == nullptr) {
            return;
        }
        int const width = row_->width();
        int const ellipsis = name_->fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
        name_->setMinimumWidth(leading_text_width(*name_));
        details_->setMinimumWidth(leading_text_width(*details_));
        for (QPointer<QWidget> const& badge : badges_) {
            if (badge != nullptr) {
                badge->setVisible(true);
            }
        }
        // The layout caches its minimum size; without this call the loop would compare a stale
        // width.
        layout->invalidate();
        for (QPointer<QWidget> const& badge : badges_) {
            // Tested before each badge, so hiding stops at the first fit and a wide row loses
            // none.
            if (layout->minimumSize().width() <= width) {
                break;
            }
            if (badge != nullptr) {
                badge->setVisible(false);
                layout->invalidate();
            }
        }
        if (layout->minimumSize().width() > width) {
            // Even bare, the row is too narrow: the text is cut, never pushed
            // past the row's edge.
            name_->setMinimumWidth(ellipsis);
            details_->setMinimumWidth(ellipsis);
        }
    }

    QPointer<QWidget> row_;
    QPointer<QLabel> name_;
    QPointer<QLabel> details_;
    std::vector<QPointer<QWidget>> badges_;
};

} // namespace

void keep_layer_row_text_room(QWidget* main_row, QLabel* name, QLabel* details)
{
    if (main_row != nullptr && name != nullptr && details != nullptr) {
        new LayerRowRoomKeeper(main_row, name, details);
    }
}

} // namespace velmor::ui
