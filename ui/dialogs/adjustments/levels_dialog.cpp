#include "ui/dialogs/adjustments/levels_dialog.h"

#include "ui/dialogs/adjustments/adjustment_preview_scheduler.h"
#include "ui/dialogs/adjustments/curves_presets.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct LevelsText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// The controls of one Levels dialog and the values they edit.
struct LevelsDialogState {
    LevelsAdjustment working;
    LevelsChannel channel = LevelsChannel::rgb;
    bool updating = false;
    PixelBuffer const* source = nullptr;

    QComboBox* channel_combo = nullptr;
    LevelsInputGraph* input_graph = nullptr;
    LevelsOutputRange* output_range = nullptr;
    QSpinBox* black_input = nullptr;
    LevelsGammaSpinBox* gamma = nullptr;
    QSpinBox* white_input = nullptr;
    QSpinBox* black_output = nullptr;
    QSpinBox* white_output = nullptr;
    QCheckBox* preview = nullptr;

    LevelsRecord spin_record() const
    {
        return clamp_levels_record(LevelsRecord{black_input->value(), white_input->value(), gamma->value(),
            black_output->value(), white_output->value()});
    }

    // The working copy with the shown channel's record taken from the spin boxes.
    LevelsAdjustment read_controls() const
    {
        LevelsAdjustment adjustment = working;
        set_levels_record_for_channel(adjustment, channel, spin_record());
        adjustment.channel = channel;
        return clamp_levels_settings(adjustment);
    }

    void sync(LevelsAdjustment const& adjustment)
    {
        working = clamp_levels_settings(adjustment);
        channel = working.channel;
        LevelsRecord const record = levels_record_for_channel(working, channel);
        updating = true;
        black_input->setRange(0, 254);
        white_input->setRange(1, 255);
        black_output->setRange(0, 255);
        white_output->setRange(0, 255);
        int const index = int(channel);
        channel_combo->setCurrentIndex(index >= 1 && index <= 3 ? index : 0);
        // A field that already shows the value keeps its text: "2." typed
        // into the gamma is 2.00 already, and writing that back would put
        // the next digit before the decimal point.
        auto show = [](QSpinBox* spin, int value) {
            if (spin->value() != value) {
                spin->setValue(value);
            }
        };
        show(black_input, record.black_input);
        show(gamma, record.gamma_percent);
        show(white_input, record.white_input);
        show(black_output, record.black_output);
        show(white_output, record.white_output);
        black_input->setMaximum(record.white_input - 1);
        white_input->setMinimum(record.black_input + 1);
        black_output->setMaximum(record.white_output);
        white_output->setMinimum(record.black_output);
        input_graph->histogram = levels_histogram(source, channel);
        input_graph->black_input = record.black_input;
        input_graph->white_input = record.white_input;
        input_graph->gamma_percent = record.gamma_percent;
        output_range->black_output = record.black_output;
        output_range->white_output = record.white_output;
        input_graph->update();
        output_range->update();
        updating = false;
    }

    AdjustmentPreviewRequest<LevelsAdjustment> request() const { return {preview->isChecked(), read_controls()}; }
};

QSpinBox* levels_spin(QWidget* parent, char const* name, int minimum, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    configure_dialog_spinbox(spin, 64);
    return spin;
}

} // namespace

int levels_histogram_stride(int width, int height)
{
    std::int64_t const count = std::int64_t(std::max(width, 0)) * std::int64_t(std::max(height, 0));
    return std::max(1, int(std::sqrt(double(count) / 262144.0)));
}

LevelsHistogram levels_histogram(PixelBuffer const* source, LevelsChannel channel)
{
    if (source == nullptr || source->empty() || source->format().bit_depth != BitDepth::bits_8
        || source->format().channels < 3) {
        return placeholder_levels_histogram();
    }
    int const stride = levels_histogram_stride(source->width(), source->height());
    int const channels = source->format().channels;
    LevelsHistogram bins{};
    bool counted = false;
    for (int y = 0; y < source->height(); y += stride) {
        std::uint8_t const* row = source->row(y).data();
        for (int x = 0; x < source->width(); x += stride) {
            std::uint8_t const* p = row + std::size_t(x) * std::size_t(channels);
            if (channels >= 4 && p[3] == 0) {
                continue;
            }
            int bin = 0;
            switch (channel) {
            case LevelsChannel::rgb: bin = (54 * p[0] + 183 * p[1] + 19 * p[2]) >> 8; break;
            case LevelsChannel::red: bin = p[0]; break;
            case LevelsChannel::green: bin = p[1]; break;
            case LevelsChannel::blue: bin = p[2]; break;
            }
            ++bins[std::size_t(bin)];
            counted = true;
        }
    }
    return counted ? bins : placeholder_levels_histogram();
}

std::pair<int, int> auto_levels_points(LevelsHistogram const& histogram)
{
    std::int64_t total = 0;
    for (std::int32_t count : histogram) {
        total += count;
    }
    std::int64_t const clip = std::max<std::int64_t>(1, total / 1000);
    std::int64_t sum = 0;
    int black = 255;
    for (int i = 0; i <= 254; ++i) {
        sum += histogram[std::size_t(i)];
        if (sum > clip) {
            black = i;
            break;
        }
    }
    if (black == 255) {
        return {255, 255};
    }
    if (black == 254) {
        return {254, 255};
    }
    std::int64_t upper = 0;
    for (int j = 255; j >= black + 2; --j) {
        upper += histogram[std::size_t(j)];
        if (upper > clip) {
            return {black, j};
        }
    }
    return {black, black + 1};
}

std::optional<LevelsAdjustment> request_levels_settings(QWidget* parent,
    std::function<void(bool, LevelsAdjustment const&)> on_preview, LevelsAdjustment initial, PixelBuffer const* source)
{
    // On the heap and watched: the parent window may be destroyed during the
    // wait, taking its child dialog with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("velmorLevelsDialog"));
    dialog->setWindowTitle(LevelsText::tr("Levels"));

    LevelsDialogState state;
    state.working = clamp_levels_settings(initial);
    state.channel = state.working.channel;
    state.source = source;

    auto* layout = new QHBoxLayout(dialog);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    layout->addLayout(left, 1);

    auto* preset_row = new QHBoxLayout;
    preset_row->addWidget(new QLabel(LevelsText::tr("Preset:"), dialog));
    auto* preset = new QComboBox(dialog);
    preset->setObjectName(QStringLiteral("levelsPresetCombo"));
    preset->addItem(LevelsText::tr("Default"));
    preset_row->addWidget(preset, 1);
    left->addLayout(preset_row);

    auto* channel_row = new QHBoxLayout;
    channel_row->addSpacing(20);
    channel_row->addWidget(new QLabel(LevelsText::tr("Channel:"), dialog));
    state.channel_combo = new QComboBox(dialog);
    state.channel_combo->setObjectName(QStringLiteral("levelsChannelCombo"));
    for (char const* name : {QT_TRANSLATE_NOOP("QObject", "RGB"), QT_TRANSLATE_NOOP("QObject", "Red"),
             QT_TRANSLATE_NOOP("QObject", "Green"), QT_TRANSLATE_NOOP("QObject", "Blue")}) {
        state.channel_combo->addItem(LevelsText::tr(name));
    }
    channel_row->addWidget(state.channel_combo, 1);
    left->addLayout(channel_row);

    left->addWidget(new QLabel(LevelsText::tr("Input Levels:"), dialog));
    state.input_graph = new LevelsInputGraph(dialog);
    state.input_graph->setObjectName(QStringLiteral("levelsInputGraph"));
    state.input_graph->histogram = levels_histogram(source, state.channel);
    left->addWidget(state.input_graph);

    state.black_input = levels_spin(dialog, "levelsBlackInputSpin", 0, 254);
    state.gamma = new LevelsGammaSpinBox(dialog);
    state.gamma->setObjectName(QStringLiteral("levelsGammaSpin"));
    state.gamma->setRange(10, 999);
    configure_dialog_spinbox(state.gamma, 64);
    state.white_input = levels_spin(dialog, "levelsWhiteInputSpin", 1, 255);
    auto* input_row = new QHBoxLayout;
    input_row->addWidget(state.black_input);
    input_row->addStretch();
    input_row->addWidget(state.gamma);
    input_row->addStretch();
    input_row->addWidget(state.white_input);
    left->addLayout(input_row);

    left->addWidget(new QLabel(LevelsText::tr("Output Levels:"), dialog));
    state.output_range = new LevelsOutputRange(dialog);
    state.output_range->setObjectName(QStringLiteral("levelsOutputRange"));
    left->addWidget(state.output_range);
    state.black_output = levels_spin(dialog, "levelsBlackOutputSpin", 0, 255);
    state.white_output = levels_spin(dialog, "levelsWhiteOutputSpin", 0, 255);
    auto* output_row = new QHBoxLayout;
    output_row->addWidget(state.black_output);
    output_row->addStretch();
    output_row->addWidget(state.white_output);
    left->addLayout(output_row);

    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    layout->addLayout(right, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
    right->addWidget(buttons);
    auto* auto_button = new QPushButton(LevelsText::tr("Auto"), dialog);
    auto_button->setObjectName(QStringLiteral("levelsAutoButton"));
    right->addWidget(auto_button);
    right->addStretch();
    state.preview = new QCheckBox(LevelsText::tr("Preview"), dialog);
    state.preview->setObjectName(QStringLiteral("levelsPreviewCheck"));
    state.preview->setChecked(true);
    right->addWidget(state.preview);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    AdjustmentPreviewScheduler<LevelsAdjustment> scheduler(dialog, adjustment_preview_delivery(std::move(on_preview)));

    auto spin_changed = [&state, &scheduler] {
        if (state.updating) {
            return;
        }
        state.sync(state.read_controls());
        scheduler.schedule(state.request());
    };
    for (QSpinBox* spin : {state.black_input, static_cast<QSpinBox*>(state.gamma), state.white_input,
             state.black_output, state.white_output}) {
        QObject::connect(spin, &QSpinBox::valueChanged, dialog, spin_changed);
    }
    QObject::connect(state.channel_combo, &QComboBox::currentIndexChanged, dialog, [&state, &scheduler](int index) {
        if (state.updating) {
            return;
        }
        state.working = state.read_controls();
        state.channel = index >= 1 && index <= 3 ? LevelsChannel(index) : LevelsChannel::rgb;
        state.working.channel = state.channel;
        state.sync(state.working);
        scheduler.schedule(state.request());
    });
    state.input_graph->on_changed = [&state, &scheduler](int black, int white, int gamma) {
        if (state.updating) {
            return;
        }
        LevelsAdjustment adjustment = state.read_controls();
        LevelsRecord record = levels_record_for_channel(adjustment, state.channel);
        record.black_input = black;
        record.white_input = white;
        record.gamma_percent = gamma;
        set_levels_record_for_channel(adjustment, state.channel, record);
        state.sync(adjustment);
        scheduler.schedule(state.request());
    };
    state.output_range->on_changed = [&state, &scheduler](int black, int white) {
        if (state.updating) {
            return;
        }
        LevelsAdjustment adjustment = state.read_controls();
        LevelsRecord record = levels_record_for_channel(adjustment, state.channel);
        record.black_output = black;
        record.white_output = white;
        set_levels_record_for_channel(adjustment, state.channel, record);
        state.sync(adjustment);
        scheduler.schedule(state.request());
    };
    QObject::connect(state.preview, &QCheckBox::toggled, dialog,
        [&state, &scheduler](bool) { scheduler.emit_now(state.request()); });
    QObject::connect(auto_button, &QPushButton::clicked, dialog, [&state, &scheduler] {
        auto const [black, white] = auto_levels_points(levels_histogram(state.source, state.channel));
        LevelsAdjustment adjustment = state.read_controls();
        set_levels_record_for_channel(adjustment, state.channel, LevelsRecord{black, white, 100, 0, 255});
        state.sync(adjustment);
        scheduler.emit_now(state.request());
    });

    state.sync(state.working);
    post_first_preview(dialog, scheduler, [&state] { return state.request(); });
    int const result = run_non_modal_dialog(*dialog);
    if (!dialog) {
        return std::nullopt;
    }
    std::optional<LevelsAdjustment> chosen;
    if (result == QDialog::Accepted) {
        chosen = state.read_controls();
    }
    delete dialog.data();
    return chosen;
}

} // namespace velmor::ui
