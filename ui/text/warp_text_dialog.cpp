#include "ui/text/warp_text_dialog.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct WarpTextText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

struct WarpStyleEntry {
    char const* shown;
    char const* style;
    bool separator_after;
};

// The styles in the order users know them, in four groups.
constexpr std::array<WarpStyleEntry, 16> warp_style_entries = {{
    {QT_TRANSLATE_NOOP("QObject", "None"), "warpNone", true},
    {QT_TRANSLATE_NOOP("QObject", "Arc"), "warpArc", false},
    {QT_TRANSLATE_NOOP("QObject", "Arc Lower"), "warpArcLower", false},
    {QT_TRANSLATE_NOOP("QObject", "Arc Upper"), "warpArcUpper", false},
    {QT_TRANSLATE_NOOP("QObject", "Arch"), "warpArch", false},
    {QT_TRANSLATE_NOOP("QObject", "Bulge"), "warpBulge", false},
    {QT_TRANSLATE_NOOP("QObject", "Shell Lower"), "warpShellLower", false},
    {QT_TRANSLATE_NOOP("QObject", "Shell Upper"), "warpShellUpper", true},
    {QT_TRANSLATE_NOOP("QObject", "Flag"), "warpFlag", false},
    {QT_TRANSLATE_NOOP("QObject", "Wave"), "warpWave", false},
    {QT_TRANSLATE_NOOP("QObject", "Fish"), "warpFish", false},
    {QT_TRANSLATE_NOOP("QObject", "Rise"), "warpRise", true},
    {QT_TRANSLATE_NOOP("QObject", "Fisheye"), "warpFisheye", false},
    {QT_TRANSLATE_NOOP("QObject", "Inflate"), "warpInflate", false},
    {QT_TRANSLATE_NOOP("QObject", "Squeeze"), "warpSqueeze", false},
    {QT_TRANSLATE_NOOP("QObject", "Twist"), "warpTwist", false},
}};

constexpr int amount_limit = 100;

// Half away from zero; the controls hold whole percents within -100..100. A
// value that is no number (a damaged file) starts at 0.
int amount_control_value(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(value, double(-amount_limit), double(amount_limit))));
}

struct AmountControls {
    QSlider* slider = nullptr;
    QSpinBox* spin = nullptr;
};

AmountControls add_amount_row(QDialog& dialog, QVBoxLayout& layout, char const* label, QString const& name)
{
    layout.addWidget(new QLabel(WarpTextText::tr(label), &dialog));
    auto* row = new QHBoxLayout;
    AmountControls controls;
    controls.slider = new QSlider(Qt::Horizontal, &dialog);
    controls.slider->setObjectName(name + QStringLiteral("Slider"));
    controls.slider->setRange(-amount_limit, amount_limit);
    controls.spin = new QSpinBox(&dialog);
    controls.spin->setObjectName(name + QStringLiteral("Spin"));
    controls.spin->setRange(-amount_limit, amount_limit);
    controls.spin->setSuffix(QStringLiteral(" %"));
    configure_dialog_spinbox(controls.spin, 64);
    row->addWidget(controls.slider, 1);
    row->addWidget(controls.spin);
    layout.addLayout(row);
    return controls;
}

class WarpTextControls {
public:
    WarpTextControls(QDialog& dialog, TextWarp const& initial, TextWarpPreview const& preview)
        : preview_(preview)
    {
        dialog.setObjectName(QStringLiteral("warpTextDialog"));
        dialog.setWindowTitle(WarpTextText::tr("Warp Text"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* form = new QFormLayout;
        layout->addLayout(form);

        style_ = new QComboBox(&dialog);
        style_->setObjectName(QStringLiteral("warpTextStyleCombo"));
        for (WarpStyleEntry const& entry : warp_style_entries) {
            style_->addItem(WarpTextText::tr(entry.shown), QString::fromLatin1(entry.style));
            if (entry.separator_after) {
                style_->insertSeparator(style_->count());
            }
        }
        form->addRow(WarpTextText::tr("Style:"), style_);

        horizontal_ = new QRadioButton(WarpTextText::tr("Horizontal"), &dialog);
        horizontal_->setObjectName(QStringLiteral("warpTextHorizontalRadio"));
        vertical_ = new QRadioButton(WarpTextText::tr("Vertical"), &dialog);
        vertical_->setObjectName(QStringLiteral("warpTextVerticalRadio"));
        auto* orientation = new QHBoxLayout; // the two radios of one parent exclude each other
        orientation->addWidget(horizontal_);
        orientation->addWidget(vertical_);
        orientation->addStretch(1);
        form->addRow(orientation);

        amounts_[0] = add_amount_row(dialog, *layout, QT_TRANSLATE_NOOP("QObject", "Bend:"), QStringLiteral("warpTextBend"));
        amounts_[1] = add_amount_row(dialog, *layout, QT_TRANSLATE_NOOP("QObject", "Horizontal Distortion:"),
            QStringLiteral("warpTextHorizontalDistortion"));
        amounts_[2] = add_amount_row(dialog, *layout, QT_TRANSLATE_NOOP("QObject", "Vertical Distortion:"),
            QStringLiteral("warpTextVerticalDistortion"));

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);

        int const found = style_->findData(QString::fromStdString(initial.style), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        style_->setCurrentIndex(std::max(found, 0));
        (initial.orientation == "Vrtc" ? vertical_ : horizontal_)->setChecked(true);
        double const values[] = {initial.bend, initial.horizontal_distortion, initial.vertical_distortion};
        for (std::size_t i = 0; i < amounts_.size(); ++i) {
            amounts_[i].spin->setValue(amount_control_value(values[i]));
            amounts_[i].slider->setValue(amounts_[i].spin->value());
        }

        connect_signals(dialog);
        apply_enabled_state();
        if (preview_) {
            preview_(warp());
        }
    }

    TextWarp warp() const
    {
        TextWarp warp;
        std::string const style = style_->currentData().toString().toStdString();
        warp.style = style.empty() ? std::string("warpNone") : style;
        warp.orientation = vertical_->isChecked() ? "Vrtc" : "Hrzn";
        warp.bend = amounts_[0].spin->value();
        warp.horizontal_distortion = amounts_[1].spin->value();
        warp.vertical_distortion = amounts_[2].spin->value();
        return warp;
    }

private:
    void connect_signals(QDialog& dialog)
    {
        for (AmountControls const& pair : amounts_) {
            QSlider* const slider = pair.slider;
            QSpinBox* const spin = pair.spin;
            QObject::connect(slider, &QSlider::valueChanged, &dialog, [this, spin](int value) {
                follow(spin, value);
            });
            QObject::connect(spin, &QSpinBox::valueChanged, &dialog, [this, slider](int value) {
                follow(slider, value);
            });
        }
        QObject::connect(style_, &QComboBox::currentIndexChanged, &dialog, [this] { user_changed(); });
        // Switching orientation toggles this radio either way; one report per switch.
        QObject::connect(horizontal_, &QRadioButton::toggled, &dialog, [this] { user_changed(); });
    }

    // The control that moved reports; its partner's echo does not.
    template <typename Partner>
    void follow(Partner* partner, int value)
    {
        if (partner->value() != value) {
            syncing_ = true;
            partner->setValue(value);
            syncing_ = false;
        }
        user_changed();
    }

    void user_changed()
    {
        if (syncing_) {
            return;
        }
        apply_enabled_state();
        if (preview_) {
            preview_(warp());
        }
    }

    void apply_enabled_state()
    {
        bool const enabled = warp().style != "warpNone";
        horizontal_->setEnabled(enabled);
        vertical_->setEnabled(enabled);
        for (AmountControls const& pair : amounts_) {
            pair.slider->setEnabled(enabled);
            pair.spin->setEnabled(enabled);
        }
    }

    TextWarpPreview const& preview_;
    QComboBox* style_ = nullptr;
    QRadioButton* horizontal_ = nullptr;
    QRadioButton* vertical_ = nullptr;
    std::array<AmountControls, 3> amounts_;
    bool syncing_ = false;
};

} // namespace

std::optional<TextWarp> request_text_warp(QWidget* parent, TextWarp const& initial, TextWarpPreview const& preview)
{
    QDialog dialog(parent);
    WarpTextControls controls(dialog, initial, preview);
    dialog.setStyleSheet(dialog.styleSheet() + dialog_spinbox_button_style());
    dialog.adjustSize();
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return controls.warp();
}

} // namespace velmor::ui
