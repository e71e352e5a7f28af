#pragma once

#include "core/adjust/style_contour.h"
#include "core/model/pattern_store.h"
#include "core/pixels/blend_if.h"
#include "core/pixels/pixel_buffer.h"

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QPushButton;
class QSpinBox;
class QStyle;
class QWidget;

namespace velmor::ui {

class BlendIfRangeEditorWidget;
class PatternLibrary;
struct TextOrigin;

// A spin box's slider takes its name: a trailing "Spin" becomes "Slider".
QString slider_object_name_for_spin(QString const& spin_name);

// A 0..255 box with "-" and "+" buttons that step it and disable themselves
// at the ends of its range.
struct ThresholdStepSpin {
    QWidget* container = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* decrease = nullptr;
    QPushButton* increase = nullptr;
};

// `accessible_name` is where the box's name comes from, so the buttons' tips
// made around it follow a language switch from their sources.
ThresholdStepSpin add_threshold_step_spin(QWidget* parent, QString const& object_name,
    TextOrigin const& accessible_name, QString const& spin_style, QString const& button_style);
// Enables each button only while its box can still move that way.
void refresh_threshold_step_buttons(ThresholdStepSpin const& step);

// One Blend If row: the ramp, then the boxes black low, black high, white
// low, white high.
struct BlendIfRowWidgets {
    BlendIfRangeEditorWidget* ramp = nullptr;
    ThresholdStepSpin black_low;
    ThresholdStepSpin black_high;
    ThresholdStepSpin white_low;
    ThresholdStepSpin white_high;
};

// Shows the thresholds in the four boxes (signals blocked) with their ranges
// chained, so no box can pass its neighbours, and on the ramp.
void load_blend_if_row(BlendIfRowWidgets& row, BlendIfThresholds thresholds);
// The four boxes read as one record.
BlendIfThresholds blend_if_row_values(BlendIfRowWidgets const& row);

// 32 x 24: the contour's curve over a dark square.
QIcon contour_preview_icon(StyleContour const& contour);

// Paints a swatch widget in the colour, whatever its class.
void apply_color_swatch_style(QWidget* widget, int red, int green, int blue);

// 24 x 24 from an RGBA tile; small tiles are repeated 2 x 2 at 12 px. An
// empty tile or one with fewer than four channels gives an empty icon.
QIcon pattern_tile_icon(PixelBuffer const& tile);
// The folder rows' icon of the dialog's popup trees: the style's, or ours
// where the style has none.
QIcon popup_folder_icon(QStyle const* style);

// The icon of a built-in pattern preset, drawn once per process.
QIcon builtin_pattern_icon(std::string const& id);

// Where a pattern id may be found: the document's store and the library,
// either possibly absent.
struct PatternSources {
    PatternStore const* store = nullptr;
    PatternLibrary const* library = nullptr;
};

bool pattern_id_is_available(PatternSources const& sources, std::string const& pattern_id);

// The combo of the two pattern pickers: items carry the pattern id under
// Qt::UserRole and its name under Qt::UserRole + 1; it also keeps each
// entry's text without folder and its folder. Its drop-down is a popup tree
// of the patterns grouped by folder, which remembers the folders the user
// opened or closed for as long as the combo lives.
class PatternPickerCombo : public QComboBox {
public:
    struct Entry {
        QString text;
        QString folder;
    };

    explicit PatternPickerCombo(QWidget* parent = nullptr);
    ~PatternPickerCombo() override;

    void showPopup() override;
    void hidePopup() override;
    QFrame* open_popup() const { return popup_; }

    void add_pattern_item(QIcon const& icon, QString const& display_text, QString const& text,
        QString const& pattern_id, QString const& pattern_name, QString const& folder);
    void clear_patterns();
    std::vector<Entry> const& entries() const { return entries_; }
    std::string current_pattern_id() const;
    std::string current_pattern_name() const;

private:
    std::vector<Entry> entries_;
    QHash<QString, bool> folder_expanded_;
    QPointer<QFrame> popup_;
};

// The popup's height for that many visible rows: 280 below ten rows, else
// 30 a row up to 416, plus the frame.
int pattern_popup_height(int rows);

// Fills the picker from the store, then the library (or, without one, the
// built-in patterns) and selects the id, listing it as "%1 (missing)" when
// no source knows it, so that showing a page never changes its pattern.
void fill_pattern_picker(PatternSources const& sources, PatternPickerCombo* picker,
    std::string const& pattern_id, std::string const& pattern_name);

} // namespace velmor::ui
