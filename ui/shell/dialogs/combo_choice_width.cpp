#include "ui/shell/dialogs/combo_choice_width.h"

#include "ui/shell/localization/shown_text_retranslation.h"

#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace velmor::ui {

namespace {

// The closed box's label is drawn further in than the style sheet's edit
// field says: the base style places it inside its own field, 4 px in, and
// starts the text a pixel or two after that.
constexpr int label_inset = 6;

void fit_to_choices(QComboBox* combo)
{
    combo->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    QRect const field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int widest = 0;
    for (int row = 0; row < combo->count(); ++row) {
        int const icon = combo->itemIcon(row).isNull() ? 0 : combo->iconSize().width() + 4;
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(row)) + icon);
    }
    combo->setMinimumWidth(std::max(combo->sizeHint().width(), widest + 2 + label_inset + combo->width() - field.width()));
}

class ChoiceWidthKeeper : public QObject {
public:
    explicit ChoiceWidthKeeper(QComboBox* combo)
        : QObject(combo)
        , combo_(combo)
    {
        combo->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == combo_
            && (event->type() == QEvent::Show || event->type() == QEvent::FontChange
                || event->type() == QEvent::StyleChange)) {
            fit_to_choices(combo_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* combo_;
};

} // namespace

void keep_wide_enough_for_choices(QComboBox* combo)
{
    if (combo == nullptr) {
        return;
    }
    fit_to_choices(combo);
    new ChoiceWidthKeeper(combo);
    refit_after_language_change(combo, [combo] { fit_to_choices(combo); });
}

} // namespace velmor::ui
