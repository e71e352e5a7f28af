#pragma once

// Measures of a grabbed picture that say what a person sees in it.
#include <QAbstractSpinBox>
#include <QHash>
#include <QImage>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace velmor::test {

// The grey level (0 to 255) of the picture's lightest pixel: a control's
// text or handle on the dark panels, dimmed when the control is disabled.
inline int brightest_gray(QImage const& picture)
{
    int most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            most = std::max(most, qGray(picture.pixel(x, y)));
        }
    }
    return most;
}

// Whether the picture holds a mark of its own (an arrow, a symbol) against
// its most common colour, as a person sees one on a spin box button: a few
// pixels stand out from it by at least `step` grey levels (less for a mark
// drawn dimmed).
inline bool shows_a_mark(QImage const& picture, int step = 60)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(common)) {
            common = it.key();
        }
    }
    int marked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            marked += std::abs(qGray(picture.pixel(x, y)) - qGray(common)) >= step ? 1 : 0;
        }
    }
    return marked >= 3;
}

// The spin box's up and down buttons as it shows them, each cut from one
// grab of the whole box at the rectangle its style gives the button.
inline std::vector<QImage> spin_button_pictures(QAbstractSpinBox& spin)
{
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    QImage const picture = spin.grab().toImage();
    std::vector<QImage> buttons;
    for (QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        QRect const area = spin.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &spin);
        buttons.push_back(picture.copy(QRect(area.topLeft() * picture.devicePixelRatio(),
            area.size() * picture.devicePixelRatio())));
    }
    return buttons;
}

} // namespace velmor::test
