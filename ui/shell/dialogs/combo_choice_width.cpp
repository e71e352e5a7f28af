#include "ui/shell/dialogs/combo_choice_width.h"

#include "ui/shell/localization/shown_text_retranslation.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace velmor::ui {

namespace {

// The room the closed box gives its label: the edit field less a pixel each
// side. The window's style sheet hands the label to the base style, which
// places it in its own, narrower field (a sheet rule with padding draws it in
// the sheet's field instead), so the narrower of the two is what shows.
int label_room(QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    QRect const sheet = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    QRect const base = QApplication::style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return std::min(sheet.width(), base.width()) - 2;
}

// `designed` is the fixed width the box was given, 0 for none: it stays
// unless a choice needs more.
void fit_to_choices(QComboBox* combo, int designed)
{
    combo->ensurePolished();
    int widest = 0;
    for (int row = 0; row < combo->count(); ++row) {
        int const icon = combo->itemIcon(row).isNull() ? 0 : combo->iconSize().width() + 4;
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(row)) + icon);
    }
    int const needed = widest + combo->width() - label_room(combo);
    if (designed > 0) {
        combo->setFixedWidth(std::max(designed, needed));
    } else {
        combo->setMinimumWidth(std::max(combo->sizeHint().width(), needed));
    }
}

class ChoiceWidthKeeper : public QObject {
public:
    ChoiceWidthKeeper(QComboBox* combo, int designed)
        : QObject(combo)
        , combo_(combo)
        , designed_(designed)
    {
        combo->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == combo_
            && (event->type() == QEvent::Show || event->type() == QEvent::FontChange
                || event->type() == QEvent::StyleChange)) {
            fit_to_choices(combo_, designed_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* combo_;
    int designed_;
};

} // namespace

void keep_wide_enough_for_choices(QComboBox* combo)
{
    if (combo == nullptr) {
        return;
    }
    int const designed = combo->minimumWidth() == combo->maximumWidth() ? combo->maximumWidth() : 0;
    fit_to_choices(combo, designed);
    new ChoiceWidthKeeper(combo, designed);
    refit_after_language_change(combo, [combo, designed] { fit_to_choices(combo, designed); });
}

} // namespace velmor::ui
