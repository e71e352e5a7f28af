/*
 * Runs the Curves dialog and returns the curves it holds on OK. The edits come from four sides:
 * the curve editor, the preset strip, samples taken on the canvas and .acv files. Each of them
 * ends in the `current` curves of one state object, which then sends a preview through the
 * scheduler. The state lives on the stack of the request function and points at widgets the dialog
 * owns, so its handlers are tied to the dialog's life. The helpers ahead of it lay out the preset
 * names, which may take several lines in a cell.
 */
#include "ui/dialogs/adjustments/curves_dialog.h"

#include "formats/psd/presets/acv_file.h"
#include "formats/shared/qt_paths.h"
#include "ui/dialogs/adjustments/adjustment_preview_scheduler.h"
#include "ui/dialogs/adjustments/curves_editor_widget.h"
#include "ui/dialogs/adjustments/curves_presets.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/shown_text_retranslation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct CurvesDialogText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// Item data that holds a preset's id. The Custom item holds an empty string there, which marks it
// as no preset.
constexpr int preset_id_role = Qt::UserRole + 1;
QSize const preset_icon_size(72, 48);

// `text` and `tip` are untranslated source texts looked up here at run time. The translation tools
// cannot see them through a variable, so callers wrap their literals in QT_TRANSLATE_NOOP with the
// same context.
QPushButton* curves_tool_button(QWidget* parent, char const* text, char const* name, char const* tip, bool checkable)
{
    auto* button = new QPushButton(CurvesDialogText::tr(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(CurvesDialogText::tr(tip));
    button->setCheckable(checkable);
    return button;
}

constexpr int preset_cell_width = 98;
// The room a cell of the strip leaves its name: the cell less the view's
// margins around the text.
constexpr int preset_cell_margins = 18;
// 98 - 18 = 80 pixels. This is the least room; fit_preset_strip widens it for a longer word.
constexpr int preset_name_width = preset_cell_width - preset_cell_margins;

// A name's words, each after the space before it. Japanese sets no spaces
// between its words, and the toolkit would break it between any two
// characters (ハイライトを復|元): a word there ends after a particle that
// closes a phrase (the を of ハイライトを) where another word begins.
QStringList preset_name_words(QString const& name)
{
    static QString const particles = QString::fromUtf8("をのにがとへでもは");
    // The Unicode hiragana range. A particle with hiragana on either side may be part of a word,
    // so it counts as a phrase end only between characters of other kinds.
    auto hiragana = [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309f; };
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < name.size(); ++i) {
        word += name[i];
        bool const last = i + 1 == name.size();
        // The word ends before the space, which then opens the next one: "Recover Highlights"
        // gives "Recover" and " Highlights". Joined again, the words give the name unchanged.
        bool const space = !last && name[i + 1] == QLatin1Char(' ');
        // In ハイライトを復元 the を stands between katakana and kanji, so the words are ハイライトを and 復元. The
        // の of もの follows hiragana and ends nothing.
        bool const phrase_end = !last && particles.contains(name[i]) && i > 0 && !hiragana(name[i - 1])
            && !hiragana(name[i + 1]) && name[i + 1] != QLatin1Char(' ');
        if (last || space || phrase_end) {
            words << word;
            word.clear();
        }
    }
    return words;
}

// The name in lines broken between its words where it is wider than `room`;
// a space at a break goes.
QStringList preset_name_lines(QString const& name, QFontMetrics const& metrics, int room)
{
    // Fills each line with as many words as fit. A single word wider than `room` is not split but
    // keeps a line to itself, which is why fit_preset_strip first makes the room as wide as the
    // widest word.
    QStringList lines;
    for (QString const& word : preset_name_words(name)) {
        if (lines.isEmpty()) {
            lines << word;
        } else if (metrics.horizontalAdvance(lines.back() + word) > room) {
            lines << word.trimmed();
        } else {
            lines.back() += word;
        }
    }
    return lines;
}

// The characters of a line joined (a word joiner between each two that no
// space parts), so the style's own wrapping finds no place to break it.
QString joined_word_characters(QString const& line)
{
    QString joined;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // No joiner next to a space: "To go" gets one inside each word and none around the gap.
        if (i > 0 && line[i] != QLatin1Char(' ') && line[i - 1] != QLatin1Char(' ')) {
            joined += QChar(0x2060);
        }
        joined += line[i];
    }
    return joined;
}

// Shows each preset name in lines broken between its words, and only there:
// the style's own wrapping would break Japanese between any two characters,
// at a width of its own (the icon's while it measures a cell).
class PresetNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Has to equal the room the cells were measured with, or names would be painted in other lines
    // than the height was made for. fit_preset_strip sets it.
    int room = preset_name_width;

protected:
    void initStyleOption(QStyleOptionViewItem* option, QModelIndex const& index) const override
    {
        // The base class fills in the item's text and font first; both are needed below. Only this
        // option's text is replaced, so the item itself keeps the plain name.
        QStyledItemDelegate::initStyleOption(option, index);
        QStringList lines = preset_name_lines(option->text, option->fontMetrics, room);
        for (QString& line : lines) {
            line = joined_word_characters(line);
        }
        // A line separator breaks the line inside one paragraph, so the text stays one block for
        // the style to lay out.
        option->text = lines.join(QChar::LineSeparator);
    }
};

QStringList preset_names()
{
    // The texts of the strip, Custom first. Made from the presets and not from the items, so the
    // strip can be measured while it is still empty.
    QStringList names{CurvesDialogText::tr("Custom")};
    for (CurvesPreset const& preset : builtin_curves_presets()) {
        names << curves_preset_display_name(preset);
    }
    return names;
}

// The cells are as wide as the widest word needs, and the cells and the
// strip as high as the most lines a name takes.
void fit_preset_strip(QListWidget& strip)
{
    // Applies the style's font now; metrics read before that could belong to another font than the
    // one painted.
    strip.ensurePolished();
    QFontMetrics const metrics = strip.fontMetrics();
    QStringList const names = preset_names();
    int room = preset_name_width;
    for (QString const& name : names) {
        for (QString const& word : preset_name_words(name)) {
            // Trimmed, because a word at the start of a line loses its space. A widest word of 95
            // pixels makes the room 95 and the cell 95 + 18 = 113.
            room = std::max(room, metrics.horizontalAdvance(word.trimmed()));
        }
    }
    // As high as the lines are laid out: a line of kana or kanji takes the
    // height of the font that draws them, more than the strip's own.
    qreal tallest = metrics.lineSpacing();
    for (QString const& name : names) {
        // Laid out without the word joiners, from the same line breaks the delegate will use, so
        // the height counts the same lines.
        QTextLayout layout(preset_name_lines(name, metrics, room).join(QChar::LineSeparator), strip.font());
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            height += line.height();
        }
        layout.endLayout();
        tallest = std::max(tallest, height);
    }
    // The delegate must already be on the strip when this runs, or it would keep its default room.
    if (auto* delegate = dynamic_cast<PresetNameDelegate*>(strip.itemDelegate())) {
        delegate->room = room;
    }
    // What the tallest name needs beyond one line, never negative because `tallest` starts at one
    // line. With a spacing of 16 and a name 32 high it is 16: cells of 94 and a strip of 108.
    int const extra_height = qCeil(tallest) - metrics.lineSpacing();
    strip.setGridSize(QSize(room + preset_cell_margins, 78 + extra_height));
    strip.setFixedHeight(92 + extra_height);
}

QIcon curves_thumbnail_icon(CurvesAdjustment const& curves)
{
    return QIcon(QPixmap::fromImage(curves_adjustment_thumbnail(curves, preset_icon_size)));
}

// Everything one Curves dialog keeps while it runs.
struct CurvesDialogState {
    // The curves that are previewed, saved and returned; the widgets only show them.
    CurvesAdjustment current;
    // The points picked so far. They add up over several picks and are emptied when the curves
    // change in another way.
    CurvesEyedropperSamples samples;
    // Whether the last targeted press started an adjustment in the editor; drags and releases
    // count only while it is set.
    bool tonal_active = false;
    int tonal_start_y = 0;
    // Set while an eyedropper result passes through the editor, so that editor_changed does not
    // take it for a manual edit and drop the samples.
    bool applying_eyedropper = false;
    // The clipping view chosen by the buttons. It stays set while Before hides the view, so the
    // release can bring it back.
    std::optional<CurvesClippingMode> clipping;

    CurvesDialogHooks hooks;
    QDialog* dialog = nullptr;
    CurvesEditorWidget* editor = nullptr;
    QListWidget* presets = nullptr;
    QCheckBox* preview = nullptr;
    QPushButton* before = nullptr;
    // In the order of CurvesCanvasMode without `none`: index 0 is mode 1.
    std::array<QPushButton*, 4> tools{};
    // The index is used directly as the CurvesClippingMode value, so the order of the buttons
    // matters.
    std::array<QPushButton*, 3> clip_buttons{};
    AdjustmentPreviewScheduler<CurvesAdjustment>* scheduler = nullptr;

    AdjustmentPreviewRequest<CurvesAdjustment> request() const { return {preview->isChecked(), current}; }

    // Row 0 is the Custom item; it has to be in the strip before this is called.
    void refresh_custom_icon() { presets->item(0)->setIcon(curves_thumbnail_icon(current)); }

    void select_strip_item(int row)
    {
        // Without the block the new row would reach preset_picked, which would load that preset
        // over the current curves.
        QSignalBlocker const quiet(presets);
        presets->setCurrentRow(row);
    }

    // Selects the preset that equals the current curves, or Custom at row 0 if none does.
    void sync_strip()
    {
        refresh_custom_icon();
        int row = 0;
        if (CurvesPreset const* preset = find_curves_preset(current)) {
            for (int i = 1; i < presets->count(); ++i) {
                if (presets->item(i)->data(preset_id_role).toString() == preset->id) {
                    row = i;
                }
            }
        }
        select_strip_item(row);
    }

    void show_clipping_now(std::optional<CurvesClippingMode> mode)
    {
        if (hooks.show_clipping) {
            hooks.show_clipping(mode, editor->active_channel());
        }
    }

    // Takes a change from the editor, whether by hand or from an eyedropper. Intermediate steps of
    // a drag are coalesced by the scheduler; the final one goes out at once and replaces a step
    // still waiting.
    void editor_changed(CurvesAdjustment const& curves, bool final)
    {
        if (!applying_eyedropper) {
            samples = CurvesEyedropperSamples{};
        }
        current = curves;
        editor->set_adjustment(current);
        refresh_custom_icon();
        // An edited curve is shown as Custom without a search for an equal preset; only sync_strip
        // makes that search.
        select_strip_item(0);
        if (final) {
            scheduler->emit_now(request());
        } else {
            scheduler->schedule(request());
        }
    }

    // Handles one report of the canvas for the tool that began the sampling. A press picks a
    // colour, drags and the release move a targeted adjustment, and the last two phases cancel it
    // or close the dialog.
    void handle_sample(CurvesCanvasMode mode, CurvesCanvasSample const& sample)
    {
        switch (sample.phase) {
        case 0: {
            // There is no colour to work with, as on a fully transparent pixel. Clearing the flag
            // keeps the drags that follow this press from moving the curve.
            if (!sample.color.isValid() || sample.color.alpha() == 0) {
                tonal_active = false;
                return;
            }
            QColor const rgb = sample.color.toRgb();
            int const r = rgb.red();
            int const g = rgb.green();
            int const b = rgb.blue();
            if (mode == CurvesCanvasMode::targeted_adjustment) {
                tonal_start_y = sample.global_point.y();
                // A weighted brightness for a channel other than red, green or blue. The weights
                // add up to 256, so the shift by 8 divides them out and the result stays in
                // 0..255: 200, 100, 50 gives 30050 >> 8 = 117.
                int value = (54 * r + 183 * g + 19 * b) >> 8;
                switch (editor->active_channel()) {
                case CurvesChannel::red: value = r; break;
                case CurvesChannel::green: value = g; break;
                case CurvesChannel::blue: value = b; break;
                default: break;
                }
                tonal_active = editor->begin_tonal_sample(value);
                return;
            }
            RgbColor const picked{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
            // Only the point of this tool is replaced. The curves are then computed from all
            // picked points, so a white point taken after a black one keeps the black one.
            if (mode == CurvesCanvasMode::black_point) {
                samples.black_point = picked;
            } else if (mode == CurvesCanvasMode::gray_point) {
                samples.gray_point = picked;
            } else if (mode == CurvesCanvasMode::white_point) {
                samples.white_point = picked;
            }
            // The flag stays up for the length of the call, so an editor_changed made from inside
            // it keeps the samples just stored.
            applying_eyedropper = true;
            editor->apply_external_adjustment(curves_adjustment_from_eyedropper_samples(samples), true);
            applying_eyedropper = false;
            return;
        }
        case 1:
        case 2:
            if (mode == CurvesCanvasMode::targeted_adjustment && tonal_active) {
                // Screen y grows downwards, so the difference is positive for an upward drag: a
                // press at 400 and a move to 380 give 20. The release is passed on as the final
                // step.
                editor->update_tonal_sample(tonal_start_y - sample.global_point.y(), sample.phase == 2);
            }
            return;
        case 3:
            if (tonal_active) {
                editor->cancel_tonal_sample();
            }
            return;
        case 4:
            // Escape without a press means the dialog itself, and ends it like Cancel.
            dialog->reject();
            return;
        default:
            return;
        }
    }

    void tool_toggled(int id, bool checked)
    {
        if (checked) {
            // The button group is not exclusive, so switching the other tools off is done here; at
            // most one stays checked.
            for (int other = 0; other < 4; ++other) {
                if (other != id) {
                    QSignalBlocker const quiet(tools[std::size_t(other)]);
                    tools[std::size_t(other)]->setChecked(false);
                }
            }
            if (hooks.begin_sampling) {
                // Mode 0 is `none`, so button 0 becomes targeted_adjustment and button 3
                // white_point. The receiver keeps its own copy of the mode, and a later tool
                // brings a new receiver.
                auto const mode = CurvesCanvasMode(id + 1);
                hooks.begin_sampling(mode, [this, mode](CurvesCanvasSample const& sample) { handle_sample(mode, sample); });
            }
            return;
        }
        // Sampling ends only when no tool is left on. A tool that goes off because another took
        // its place finds that one checked and leaves its sampling alone.
        bool const any = std::any_of(tools.begin(), tools.end(), [](QPushButton* b) { return b->isChecked(); });
        if (!any && hooks.end_sampling) {
            hooks.end_sampling();
        }
    }

    void clipping_toggled(int id, bool checked)
    {
        if (checked) {
            for (int other = 0; other < 3; ++other) {
                if (other != id) {
                    QSignalBlocker const quiet(clip_buttons[std::size_t(other)]);
                    clip_buttons[std::size_t(other)]->setChecked(false);
                }
            }
            clipping = CurvesClippingMode(id);
        } else if (std::none_of(clip_buttons.begin(), clip_buttons.end(), [](QPushButton* b) { return b->isChecked(); })) {
            clipping.reset();
        }
        // An empty mode is passed on as well; that is how the view is switched off.
        show_clipping_now(clipping);
    }

    void preset_picked(QListWidgetItem* item)
    {
        if (item == nullptr) {
            return;
        }
        QString const id = item->data(preset_id_role).toString();
        // Custom has an empty id and stops here, so picking it leaves the curves as they are.
        CurvesPreset const* preset = id.isEmpty() ? nullptr : find_curves_preset(id);
        if (preset == nullptr) {
            return;
        }
        // The picked points do not describe the preset; kept, they would come back into the curves
        // with the next eyedropper pick.
        samples = CurvesEyedropperSamples{};
        current = preset->adjustment;
        editor->set_adjustment(current);
        refresh_custom_icon();
        scheduler->emit_now(request());
    }

    void load()
    {
        QString const path = get_open_file_name(dialog, CurvesDialogText::tr("Load Curves Preset"), QString(),
            CurvesDialogText::tr("Photoshop Curves Preset (*.acv)"), nullptr,
            QStringLiteral("curvesPresetOpenFileDialog"));
        if (path.isEmpty()) {
            return;
        }
        samples = CurvesEyedropperSamples{};
        try {
            // Assigned only after the whole file was read, so a file that throws leaves the
            // current curves in place.
            current = acv::read_file(formats::filesystem_path_from_utf8(path));
        } catch (std::exception const&) {
            show_critical_message(dialog, CurvesDialogText::tr("Load Curves Preset"),
                CurvesDialogText::tr("The Curves preset could not be loaded. The file may be damaged or unsupported."),
                QStringLiteral("curvesPresetLoadErrorMessageBox"));
            return;
        }
        editor->set_adjustment(current);
        // Read back from the editor, so the preview, the strip and the result use the curves as
        // the editor holds them. The strip is matched after that, and a file equal to a built-in
        // preset selects that preset.
        current = editor->adjustment();
        sync_strip();
        scheduler->emit_now(request());
    }

    void save()
    {
        QString path = get_save_file_name(dialog, CurvesDialogText::tr("Save Curves Preset"), QString(),
            CurvesDialogText::tr("Photoshop Curves Preset (*.acv)"), nullptr,
            QStringLiteral("curvesPresetSaveFileDialog"), {});
        if (path.isEmpty()) {
            return;
        }
        // "warm" becomes "warm.acv"; a name that already has a suffix, whatever it is, is used as
        // typed.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".acv");
            // The file dialog confirmed the name without the suffix; the
            // file that is about to be replaced is the one with it.
            if (QFileInfo::exists(path)) {
                QMessageBox::StandardButton const answer
                    = show_warning_message(dialog, CurvesDialogText::tr("Save Curves Preset"),
                        CurvesDialogText::tr("%1 already exists. Do you want to replace it?")
                            .arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                        QStringLiteral("curvesPresetReplaceMessageBox"));
                if (answer != QMessageBox::Yes) {
                    // Anything but Yes ends the save with nothing written and the dialog still
                    // open.
                    return;
                }
            }
        }
        try {
            acv::write_file(formats::filesystem_path_from_utf8(path), current);
        } catch (std::exception const&) {
            show_critical_message(dialog, CurvesDialogText::tr("Save Curves Preset"),
                CurvesDialogText::tr("The Curves preset could not be saved."),
                QStringLiteral("curvesPresetSaveErrorMessageBox"));
        }
    }

    // Gives the canvas back. After a normal end it runs twice, from the finished signal and again
    // after the wait, so both hooks have to bear a repeated call. It asks the editor for its
    // channel and so needs a living dialog.
    void end_canvas_tools()
    {
        if (hooks.end_sampling) {
            hooks.end_sampling();
        }
        if (hooks.show_clipping) {
            hooks.show_clipping(std::nullopt, editor->active_channel());
        }
    }
};

} // namespace

std::optional<CurvesAdjustment> request_curves_settings(QWidget* parent,
    std::function<void(bool, CurvesAdjustment const&)> preview, CurvesAdjustment initial, CurvesHistograms histograms,
    CurvesDialogHooks hooks)
{
    // On the heap and watched: the parent window may be destroyed during the
    // wait, taking its child dialog with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("velmorCurvesDialog"));
    dialog->setWindowTitle(CurvesDialogText::tr("Curves"));
    dialog->setMinimumSize(640, 630);
    auto* layout = new QVBoxLayout(dialog);

    // Declared before the scheduler and so destroyed after it. The handlers below refer to it, and
    // they go with the dialog, which is deleted before this function returns.
    CurvesDialogState state;
    state.hooks = std::move(hooks);
    state.dialog = dialog;

    auto* tool_row = new QHBoxLayout;
    state.tools
        = {curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Target"), "curvesTargetedAdjustmentButton",
               QT_TRANSLATE_NOOP("QObject", "Click and drag on the image to adjust the selected channel"), true),
            curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Black"), "curvesBlackPointButton",
                QT_TRANSLATE_NOOP("QObject", "Set the black point from the image"), true),
            curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Gray"), "curvesGrayPointButton",
                QT_TRANSLATE_NOOP("QObject", "Neutralize a gray point from the image"), true),
            curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "White"), "curvesWhitePointButton",
                QT_TRANSLATE_NOOP("QObject", "Set the white point from the image"), true)};
    state.clip_buttons
        = {curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Shadows"), "curvesShadowClippingButton",
               QT_TRANSLATE_NOOP("QObject", "Show pixels clipped to black"), true),
            curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Highlights"), "curvesHighlightClippingButton",
                QT_TRANSLATE_NOOP("QObject", "Show pixels clipped to white"), true),
            curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Both"), "curvesClippingPreviewButton",
                QT_TRANSLATE_NOOP("QObject", "Show shadow and highlight clipping together"), true)};
    auto* tool_group = new QButtonGroup(dialog);
    // An exclusive group would not let the checked button be clicked off, and a tool must be able
    // to end that way.
    tool_group->setExclusive(false);
    for (std::size_t i = 0; i < state.tools.size(); ++i) {
        tool_group->addButton(state.tools[i], int(i));
        // Without a hook to begin sampling, the tools are shown but cannot be used; the clipping
        // buttons follow their own hook in the same way.
        state.tools[i]->setEnabled(static_cast<bool>(state.hooks.begin_sampling));
        tool_row->addWidget(state.tools[i]);
    }
    tool_row->addSpacing(12);
    auto* clip_group = new QButtonGroup(dialog);
    clip_group->setExclusive(false);
    for (std::size_t i = 0; i < state.clip_buttons.size(); ++i) {
        clip_group->addButton(state.clip_buttons[i], int(i));
        state.clip_buttons[i]->setEnabled(static_cast<bool>(state.hooks.show_clipping));
        tool_row->addWidget(state.clip_buttons[i]);
    }
    tool_row->addStretch();
    layout->addLayout(tool_row);

    state.editor = new CurvesEditorWidget(dialog);
    state.editor->set_adjustment(initial);
    state.editor->set_histograms(histograms);
    layout->addWidget(state.editor, 1);

    state.presets = new QListWidget(dialog);
    state.presets->setObjectName(QStringLiteral("curvesPresetList"));
    state.presets->setAccessibleName(CurvesDialogText::tr("Curves presets"));
    state.presets->setViewMode(QListView::IconMode);
    state.presets->setFlow(QListView::LeftToRight);
    state.presets->setWrapping(false);
    state.presets->setResizeMode(QListView::Adjust);
    state.presets->setMovement(QListView::Static);
    state.presets->setSelectionMode(QAbstractItemView::SingleSelection);
    state.presets->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    state.presets->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    state.presets->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    state.presets->setIconSize(preset_icon_size);
    // A name wider than its cell ("Recover Highlights", the longer Japanese
    // names) wraps onto further lines instead of being cut to a prefix that
    // two presets may share; the cells and the strip grow by those lines.
    // Each name is measured on its own: a strip sized by the first, one-line
    // "Custom" would cut every longer name to its first line.
    state.presets->setWordWrap(true);
    state.presets->setTextElideMode(Qt::ElideNone);
    state.presets->setUniformItemSizes(false);
    // Set before the strip is fitted, because the fit writes the measured room into it. The strip
    // is its parent and deletes it; setting a delegate does not pass ownership.
    state.presets->setItemDelegate(new PresetNameDelegate(state.presets));
    fit_preset_strip(*state.presets);
    // Translated names have other widths and line counts, so the cells are measured again when the
    // language changes.
    refit_after_language_change(state.presets, [strip = state.presets] { fit_preset_strip(*strip); });
    // Added first, so that it is row 0, the row the state takes for Custom.
    auto* custom = new QListWidgetItem(CurvesDialogText::tr("Custom"), state.presets);
    custom->setToolTip(CurvesDialogText::tr("Current custom curve"));
    custom->setData(preset_id_role, QString());
    for (CurvesPreset const& preset : builtin_curves_presets()) {
        QString const name = curves_preset_display_name(preset);
        auto* item = new QListWidgetItem(curves_thumbnail_icon(preset.adjustment), name, state.presets);
        item->setToolTip(name);
        item->setData(preset_id_role, preset.id);
    }
    layout->addWidget(state.presets);

    auto* bottom = new QHBoxLayout;
    auto* load = curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Load..."), "curvesLoadPresetButton",
        QT_TRANSLATE_NOOP("QObject", "Load a Photoshop Curves preset"), false);
    auto* save = curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Save..."), "curvesSavePresetButton",
        QT_TRANSLATE_NOOP("QObject", "Save the current curves as a Photoshop preset"), false);
    state.before = curves_tool_button(dialog, QT_TRANSLATE_NOOP("QObject", "Before"), "curvesBeforeButton",
        QT_TRANSLATE_NOOP("QObject", "Hold to compare with the unadjusted image"), false);
    state.preview = new QCheckBox(CurvesDialogText::tr("Preview"), dialog);
    state.preview->setObjectName(QStringLiteral("curvesPreviewCheck"));
    state.preview->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    bottom->addWidget(load);
    bottom->addWidget(save);
    bottom->addSpacing(12);
    bottom->addWidget(state.before);
    bottom->addWidget(state.preview);
    bottom->addStretch();
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    // Taken from the editor and not from `initial`, so an OK without an edit returns the curves as
    // the editor holds them.
    state.current = state.editor->adjustment();
    AdjustmentPreviewScheduler<CurvesAdjustment> scheduler(dialog, adjustment_preview_delivery(std::move(preview)));
    // Set before the callbacks are connected, since they use the pointer without a check.
    state.scheduler = &scheduler;

    state.editor->on_adjustment_changed = [&state](CurvesAdjustment const& curves, bool final) {
        state.editor_changed(curves, final);
    };
    state.editor->on_active_channel_changed = [&state](CurvesChannel channel) {
        // The clipping view belongs to a channel, so a visible one is shown again for the new
        // channel.
        if (state.clipping && state.hooks.show_clipping) {
            state.hooks.show_clipping(state.clipping, channel);
        }
    };
    QObject::connect(tool_group, &QButtonGroup::idToggled, dialog,
        [&state](int id, bool checked) { state.tool_toggled(id, checked); });
    QObject::connect(clip_group, &QButtonGroup::idToggled, dialog,
        [&state](int id, bool checked) { state.clipping_toggled(id, checked); });
    QObject::connect(state.presets, &QListWidget::currentItemChanged, dialog,
        [&state](QListWidgetItem* item, QListWidgetItem*) { state.preset_picked(item); });
    QObject::connect(state.before, &QPushButton::pressed, dialog, [&state] {
        // Sends the preview flag as false although the box stays checked, which shows the caller's
        // unadjusted image while the button is held. The clipping view would cover that
        // comparison, so it is hidden too.
        state.scheduler->emit_now({false, state.current});
        if (state.clipping) {
            state.show_clipping_now(std::nullopt);
        }
    });
    QObject::connect(state.before, &QPushButton::released, dialog, [&state] {
        state.scheduler->emit_now(state.request());
        if (state.clipping) {
            state.show_clipping_now(state.clipping);
        }
    });
    QObject::connect(state.preview, &QCheckBox::toggled, dialog, [&state](bool checked) {
        // Before may be held down while Preview goes off. It is raised quietly ahead of being
        // disabled, so its release handler sends no request of its own; the one below reports the
        // new state.
        if (!checked && state.before->isDown()) {
            QSignalBlocker const quiet(state.before);
            state.before->setDown(false);
        }
        // With Preview off there is no adjusted image to compare with.
        state.before->setEnabled(checked);
        state.scheduler->emit_now(state.request());
    });
    QObject::connect(load, &QPushButton::clicked, dialog, [&state] { state.load(); });
    QObject::connect(save, &QPushButton::clicked, dialog, [&state] { state.save(); });
    // Frees the canvas as soon as the dialog is accepted or rejected, while the editor still
    // exists.
    QObject::connect(dialog, &QDialog::finished, dialog, [&state](int) { state.end_canvas_tools(); });

    // Selects the starting row with the strip's signals blocked, so the opening of the dialog does
    // not count as picking a preset.
    state.sync_strip();
    post_first_preview(dialog, scheduler, [&state] { return state.request(); });
    int const result = run_non_modal_dialog(*dialog);
    if (!dialog) {
        // The dialog went with its parent and the editor pointer is dead. Only the hook that needs
        // no widget is called; end_canvas_tools would ask the editor for its channel.
        if (state.hooks.end_sampling) {
            state.hooks.end_sampling();
        }
        return std::nullopt;
    }
    state.end_canvas_tools();
    std::optional<CurvesAdjustment> chosen;
    if (result == QDialog::Accepted) {
        // The state always has the latest edit, even if its preview was still waiting for the
        // timer.
        chosen = state.current;
    }
    // Deleted while the state and the scheduler still exist, because the handlers connected to the
    // dialog refer to both.
    delete dialog.data();
    return chosen;
}

} // namespace velmor::ui
