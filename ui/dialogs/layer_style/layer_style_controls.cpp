/*
 * Builds the small controls the layer style pages share: threshold boxes with step buttons, Blend
 * If rows, contour and pattern icons, colour swatches, and the pattern picker with its popup tree.
 * A Blend If record makes a round trip: load_blend_if_row normalizes it and writes it to the boxes
 * with signals blocked, and blend_if_row_values reads the boxes back. The picker keeps two
 * parallel lists, the combo's items and entries_; showPopup turns entries_ into a tree whose rows
 * carry combo indices, and a pick returns through setCurrentIndex and activated. Pattern icons are
 * composed as images and become pixmaps last.
 */
#include "ui/dialogs/layer_style/layer_style_controls.h"

#include "core/presets/builtin_patterns.h"
#include "ui/dialogs/layer_style/blend_if_range_editor_widget.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/shown_text_retranslation.h"
#include "ui/shell/localization/text_origins.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace velmor::ui {

// "layerStyleOpacitySpin" gives "layerStyleOpacitySlider"; a name without the suffix just gains
// "Slider". Code that looks a slider up by object name depends on this rule, as the blending page
// does for the fill opacity slider of a group.
QString slider_object_name_for_spin(QString const& spin_name)
{
    QString base = spin_name;
    if (base.endsWith(QStringLiteral("Spin"))) {
        base.chop(4);
    }
    return base + QStringLiteral("Slider");
}

// Compares with the box's current minimum and maximum, not with 0 and 255, because
// load_blend_if_row narrows the ranges to the neighbours' values. A black low of 40 under a black
// high of 40 therefore has its "+" disabled. It must run again after a range change, since that
// alone emits no valueChanged.
void refresh_threshold_step_buttons(ThresholdStepSpin const& step)
{
    step.decrease->setEnabled(step.spin->value() > step.spin->minimum());
    step.increase->setEnabled(step.spin->value() < step.spin->maximum());
}

// The returned struct holds plain pointers to widgets that the container owns, so they stay valid
// for as long as the container does. The spin box and both buttons take their object names from
// object_name, the buttons with a suffix.
ThresholdStepSpin add_threshold_step_spin(QWidget* parent, QString const& object_name,
    TextOrigin const& accessible_name, QString const& spin_style, QString const& button_style)
{
    ThresholdStepSpin step;
    step.container = new QWidget(parent);
    auto* layout = new QHBoxLayout(step.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    step.spin = new QSpinBox(step.container);
    step.spin->setObjectName(object_name);
    step.spin->setRange(0, 255);
    step.spin->setAccessibleName(translate_origin(accessible_name));
    configure_dialog_spinbox(step.spin, 48);
    step.spin->setFixedWidth(48);
    step.spin->setStyleSheet(spin_style);
    auto make_button = [&](QString const& text, QString const& suffix, char const* action) {
        auto* button = new QPushButton(text, step.container);
        button->setObjectName(object_name + suffix);
        // The tip is built from the action and the box's own name as an origin, so "Decrease %1"
        // and its argument can both be looked up again in another language. The accessible name on
        // the next line copies the finished tip.
        set_tool_tip_from_origin(button, text_origin("QObject", action, {accessible_name}));
        button->setAccessibleName(button->toolTip());
        // Holding the button down keeps stepping; stepDown and stepUp stop at the box's range,
        // where the button is disabled as well.
        button->setAutoRepeat(true);
        configure_compact_symbol_button(button);
        button->setStyleSheet(button_style);
        return button;
    };
    step.decrease = make_button(
        QStringLiteral("-"), QStringLiteral("DecreaseButton"), QT_TRANSLATE_NOOP("QObject", "Decrease %1"));
    step.increase = make_button(
        QStringLiteral("+"), QStringLiteral("IncreaseButton"), QT_TRANSLATE_NOOP("QObject", "Increase %1"));
    layout->addWidget(step.spin);
    layout->addWidget(step.decrease);
    layout->addWidget(step.increase);
    QSpinBox* spin = step.spin;
    QObject::connect(step.decrease, &QPushButton::clicked, spin, [spin] { spin->stepDown(); });
    QObject::connect(step.increase, &QPushButton::clicked, spin, [spin] { spin->stepUp(); });
    // The lambda copies the struct, so this connection has to come after the box and both buttons
    // have been assigned. The explicit call below sets the first state, because no value has
    // changed yet.
    QObject::connect(spin, &QSpinBox::valueChanged, step.container, [step] { refresh_threshold_step_buttons(step); });
    refresh_threshold_step_buttons(step);
    return step;
}

void load_blend_if_row(BlendIfRowWidgets& row, BlendIfThresholds thresholds)
{
    thresholds = normalized_blend_if_thresholds(thresholds);
    // Both arrays run from black low to white high, so that index i is the same threshold in each
    // and neighbours in the array are neighbours on the ramp.
    ThresholdStepSpin* const boxes[4] = {&row.black_low, &row.black_high, &row.white_low, &row.white_high};
    int const values[4] = {thresholds.black_low, thresholds.black_high, thresholds.white_low, thresholds.white_high};
    {
        // Without the blockers every setValue would reach the dialog's change handler while the
        // other boxes still hold the previous record, and a mixture of two records would be
        // stored.
        QSignalBlocker b0(boxes[0]->spin), b1(boxes[1]->spin), b2(boxes[2]->spin), b3(boxes[3]->spin);
        for (int i = 0; i < 4; ++i) {
            // The full range comes back first because the old chained range would clamp the new
            // value: a box left at 0..10 would turn 50 into 10.
            boxes[i]->spin->setRange(0, 255);
            boxes[i]->spin->setValue(values[i]);
        }
        // Each box ends where its neighbours stand. Thresholds 10, 40, 200, 255 give the ranges
        // 0..40, 10..200, 40..255 and 200..255. The values are already ordered by the normalizing
        // above, so setting these ranges changes none of them.
        boxes[0]->spin->setRange(0, values[1]);
        boxes[1]->spin->setRange(values[0], values[2]);
        boxes[2]->spin->setRange(values[1], values[3]);
        boxes[3]->spin->setRange(values[2], 255);
    }
    // The blocked signals also kept the buttons' own refresh from running, so it is done by hand
    // once the ranges are final.
    for (ThresholdStepSpin* box : boxes) {
        refresh_threshold_step_buttons(*box);
    }
    if (row.ramp != nullptr) {
        row.ramp->set_thresholds(thresholds);
    }
}

BlendIfThresholds blend_if_row_values(BlendIfRowWidgets const& row)
{
    auto byte = [](ThresholdStepSpin const& step) { return static_cast<std::uint8_t>(std::clamp(step.spin->value(), 0, 255)); };
    // The braces fill the record by position, so this order must follow the fields of
    // BlendIfThresholds.
    return {byte(row.black_low), byte(row.black_high), byte(row.white_low), byte(row.white_high)};
}

QIcon contour_preview_icon(StyleContour const& contour)
{
    QImage image(32, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x2b, 0x2b, 0x2b));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x5a, 0x5a, 0x5a), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(30, 22)));
    // The curve is sampled from the lookup table at 32 evenly spaced inputs, from 0/31 to 31/31.
    // Sample 0 lands at x = 1 and sample 31 at x = 30; an output of 1 is drawn at y = 3 and an
    // output of 0 at y = 23, as y grows downwards.
    StyleContourLut const lut = build_style_contour_lut(contour);
    QPainterPath curve;
    for (int i = 0; i < 32; ++i) {
        float const v = sample_style_contour_lut(lut, static_cast<float>(i) / 31.0f, true);
        QPointF const point(i * 29.0 / 31.0 + 1.0, 23.0 - 20.0 * v);
        if (i == 0) {
            curve.moveTo(point);
        } else {
            curve.lineTo(point);
        }
    }
    // Smoothing is switched on after the frame has been drawn, so the one-pixel border stays sharp
    // and just the curve is antialiased.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0xdc, 0xe2, 0xeb), 1.2));
    painter.drawPath(curve);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

void apply_color_swatch_style(QWidget* widget, int red, int green, int blue)
{
    // Naming the widget's class in the selector keeps the background and border from cascading to
    // child widgets of other classes.
    QString const sheet = QStringLiteral("%1 { background: rgb(%2, %3, %4); border: 1px solid #9aa4b2; }")
                              .arg(QString::fromLatin1(widget->metaObject()->className()))
                              .arg(red)
                              .arg(green)
                              .arg(blue);
    // Every refresh repaints every swatch; setting a style sheet re-polishes
    // the widget even when the sheet is the same.
    if (widget->styleSheet() != sheet) {
        widget->setStyleSheet(sheet);
    }
}

namespace {

// The 24 x 24 picture of a pattern icon; a null image for tiles it cannot show.
QImage pattern_tile_image(PixelBuffer const& tile)
{
    // Four bytes are copied per pixel below, so a tile with fewer channels or another bit depth
    // must be turned away here. Callers test the null image and hand out an empty icon.
    if (tile.empty() || tile.width() <= 0 || tile.height() <= 0 || tile.format().channels < 4
        || tile.format().bit_depth != BitDepth::bits_8) {
        return {};
    }
    QImage source(tile.width(), tile.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < tile.height(); ++y) {
        auto const row = tile.row(y);
        std::uint8_t* out = source.scanLine(y);
        int const channels = tile.format().channels;
        for (int x = 0; x < tile.width(); ++x) {
            // The source steps by the tile's channel count and the output by 4, so extra channels
            // are skipped. With five channels, pixel 3 is read from byte 15 and written to byte
            // 12.
            std::copy_n(row.data() + static_cast<std::size_t>(x) * channels, 4, out + x * 4);
        }
    }
    QImage icon(24, 24, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    // The painter's default hints: a pattern's pixels are enlarged as they
    // are, so a fine pattern stays crisp in its icon.
    QPainter painter(&icon);
    // One short side is enough for the repeat: an 8 x 8 tile and a 16 x 100 tile are both drawn
    // four times into 12 x 12 cells. Tiles are stretched to the square without keeping their
    // proportions.
    if (tile.width() < 24 || tile.height() < 24) {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                painter.drawImage(QRect(i * 12, j * 12, 12, 12), source);
            }
        }
    } else {
        painter.drawImage(QRect(0, 0, 24, 24), source);
    }
    painter.end();
    return icon;
}

// The built-in patterns are generated procedurally and never change, so
// their icons are drawn once per process rather than at every page load.
// Kept as images: pixmaps must not outlive the application object.
QImage const& builtin_pattern_icon_image(std::string const& id)
{
    static std::unordered_map<std::string, QImage> cache;
    auto found = cache.find(id);
    if (found == cache.end()) {
        // A null image is stored too, so an id that yields no picture is not generated again. The
        // returned reference survives later insertions, because an unordered_map does not move its
        // elements when it grows. The map has no lock, so calls belong on one thread.
        found = cache.emplace(id, pattern_tile_image(generate_builtin_pattern_tile(id))).first;
    }
    return found->second;
}

} // namespace

QIcon pattern_tile_icon(PixelBuffer const& tile)
{
    QImage const image = pattern_tile_image(tile);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon builtin_pattern_icon(std::string const& id)
{
    QImage const& image = builtin_pattern_icon_image(id);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Looks in the document's store, then the library, then the bundled ids, and stops at the first
// hit. An empty id is not available anywhere; callers for which "no pattern" is fine test for it
// first, as the dialog's banner does.
bool pattern_id_is_available(PatternSources const& sources, std::string const& pattern_id)
{
    if (pattern_id.empty()) {
        return false;
    }
    if (sources.store != nullptr && sources.store->find(pattern_id) != nullptr) {
        return true;
    }
    if (sources.library != nullptr
        && sources.library->find_entry_by_pattern_id(QString::fromStdString(pattern_id)) != nullptr) {
        return true;
    }
    return is_bundled_pattern_id(pattern_id);
}

PatternPickerCombo::PatternPickerCombo(QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(QSize(24, 24));
}

PatternPickerCombo::~PatternPickerCombo() = default;

int pattern_popup_height(int rows)
{
    // Nine rows give 280, ten give 304, and from fourteen rows on the height stays at 420 and the
    // tree scrolls.
    return rows < 10 ? 280 : std::min(30 * rows, 416) + 4;
}

namespace {

// The second role marks pattern rows. A folder row has no index stored, and reading one would give
// 0, which is a valid pattern.
constexpr int pattern_entry_index_role = Qt::UserRole + 2;
constexpr int pattern_entry_row_role = Qt::UserRole + 3;

} // namespace

QIcon popup_folder_icon(QStyle const* style)
{
    QIcon icon = style->standardIcon(QStyle::SP_DirIcon);
    if (icon.isNull()) {
        // Without an icon theme (offscreen, Fusion) the style has none.
        ensure_icon_resources();
        icon = QIcon(QStringLiteral(":/velmor/icons/dir.svg"));
    }
    return icon;
}

void PatternPickerCombo::showPopup()
{
    if (!isEnabled() || entries_.empty()) {
        return;
    }
    hidePopup();
    auto* frame = new QFrame(this, Qt::Popup);
    // Closing the frame also deletes it. popup_ is a QPointer, so it turns null by itself when the
    // user dismisses the popup without a pick.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setObjectName(objectName() + QStringLiteral("Popup"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* tree = new QTreeWidget(frame);
    tree->setObjectName(objectName() + QStringLiteral("Tree"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setIconSize(iconSize());
    tree->setUniformRowHeights(true);
    layout->addWidget(tree);

    int const current = currentIndex();
    // The current index is used to index entries_, so it is checked against that list: a combo
    // without a selection reports -1.
    bool const current_valid = current >= 0 && current < static_cast<int>(entries_.size());
    QString const current_folder = current_valid ? entries_[static_cast<std::size_t>(current)].folder : QString();
    QHash<QString, QTreeWidgetItem*> folders;
    QTreeWidgetItem* current_item = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry const& entry = entries_[i];
        QTreeWidgetItem* row = nullptr;
        if (entry.folder.isEmpty()) {
            row = new QTreeWidgetItem(tree, QStringList{entry.text});
        } else {
            QTreeWidgetItem* folder = folders.value(entry.folder);
            // A folder row is made when its first pattern turns up, so folders appear in the order
            // of entries_. On its first showing a folder opens just when it holds the current
            // pattern; that choice is stored and later showings follow the stored value.
            if (folder == nullptr) {
                folder = new QTreeWidgetItem(tree, QStringList{entry.folder});
                folder->setIcon(0, popup_folder_icon(style()));
                folders.insert(entry.folder, folder);
                auto const remembered = folder_expanded_.constFind(entry.folder);
                bool const expanded
                    = remembered != folder_expanded_.cend() ? *remembered : entry.folder == current_folder;
                folder_expanded_.insert(entry.folder, expanded);
            }
            row = new QTreeWidgetItem(folder, QStringList{entry.text});
        }
        int const index = static_cast<int>(i);
        row->setIcon(0, itemIcon(index));
        row->setData(0, pattern_entry_index_role, index);
        row->setData(0, pattern_entry_row_role, true);
        if (index == current) {
            current_item = row;
        }
    }
    // Folders open once they hold their rows: a row without children does
    // not keep its expansion.
    for (auto folder = folders.cbegin(); folder != folders.cend(); ++folder) {
        folder.value()->setExpanded(folder_expanded_.value(folder.key()));
    }
    // Scrolling to a row inside a closed folder would open that folder, so a
    // folder the user closed shows as the current row in its pattern's place.
    if (current_item != nullptr && current_item->parent() != nullptr && !current_item->parent()->isExpanded()) {
        current_item = current_item->parent();
    }
    if (current_item != nullptr) {
        tree->setCurrentItem(current_item);
    }

    // Returns false for a folder row so that the click handler can toggle it instead.
    // setCurrentIndex does not emit activated, the signal for a choice made by the user, so it is
    // emitted by hand. A click may be followed by itemActivated for the same row; popup_ is
    // already cleared by then, and the frame is closed directly.
    auto pick = [this, frame](QTreeWidgetItem* item) {
        if (!item->data(0, pattern_entry_row_role).toBool()) {
            return false;
        }
        int const index = item->data(0, pattern_entry_index_role).toInt();
        setCurrentIndex(index);
        emit activated(index);
        if (popup_ == frame) {
            hidePopup();
        } else {
            frame->close();
        }
        return true;
    };
    connect(tree, &QTreeWidget::itemExpanded, frame, [this](QTreeWidgetItem* item) {
        if (item->childCount() > 0) {
            folder_expanded_.insert(item->text(0), true);
        }
    });
    connect(tree, &QTreeWidget::itemCollapsed, frame, [this](QTreeWidgetItem* item) {
        if (item->childCount() > 0) {
            folder_expanded_.insert(item->text(0), false);
        }
    });
    connect(tree, &QTreeWidget::itemClicked, frame, [this, pick](QTreeWidgetItem* item) {
        if (!pick(item)) {
            bool const expand = !item->isExpanded();
            item->setExpanded(expand);
            // Kept here too: a view not laid out yet reports no collapse.
            if (item->childCount() > 0) {
                folder_expanded_.insert(item->text(0), expand);
            }
        }
    });
    connect(tree, &QTreeWidget::itemActivated, frame, [pick](QTreeWidgetItem* item) { pick(item); });
    popup_ = frame;

    // Counts the rows that can be seen: top-level rows plus the children of open folders. Three
    // folders with one open on twelve patterns make 15 rows and a height of 420.
    int rows = tree->topLevelItemCount();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem const* top = tree->topLevelItem(i);
        if (top->isExpanded()) {
            rows += top->childCount();
        }
    }
    frame->resize(std::max(width(), 320), pattern_popup_height(rows));
    position_popup_below(*this, *frame);
    frame->show();
    tree->setFocus(Qt::PopupFocusReason);
    if (current_item != nullptr) {
        // Scrolling waits until the frame is shown, when the tree has its real size.
        tree->scrollToItem(current_item, QAbstractItemView::EnsureVisible);
    }
}

// The base class is not called, since showPopup does not open the combo's built-in list. It does
// nothing when no popup is open, which lets showPopup call it first without a test.
void PatternPickerCombo::hidePopup()
{
    if (popup_ != nullptr) {
        popup_->close();
    }
    popup_ = nullptr;
}

// The item and its entry must be added together, because showPopup uses one index for both. Adding
// the first item to an empty combo makes it current and signals before its data and entry exist,
// so callers should block signals as fill_pattern_picker does.
void PatternPickerCombo::add_pattern_item(QIcon const& icon, QString const& display_text, QString const& text,
    QString const& pattern_id, QString const& pattern_name, QString const& folder)
{
    addItem(icon, display_text);
    int const index = count() - 1;
    setItemData(index, pattern_id, Qt::UserRole);
    setItemData(index, pattern_name, Qt::UserRole + 1);
    entries_.push_back({text, folder});
}

// Empties both lists together to keep their indices matched. The folders' open states are kept, so
// a refilled picker shows them as the user left them.
void PatternPickerCombo::clear_patterns()
{
    clear();
    entries_.clear();
}

std::string PatternPickerCombo::current_pattern_id() const
{
    return currentIndex() < 0 ? std::string() : itemData(currentIndex(), Qt::UserRole).toString().toStdString();
}

std::string PatternPickerCombo::current_pattern_name() const
{
    return currentIndex() < 0 ? std::string() : itemData(currentIndex(), Qt::UserRole + 1).toString().toStdString();
}

void fill_pattern_picker(PatternSources const& sources, PatternPickerCombo* picker,
    std::string const& pattern_id, std::string const& pattern_name)
{
    // Nobody hears about the refill or the selection made at the end; a caller that depends on the
    // current pattern has to update itself afterwards.
    QSignalBlocker blocker(picker);
    picker->clear_patterns();
    if (sources.store != nullptr) {
        for (PatternResource const& pattern : sources.store->patterns) {
            QString const name = QString::fromStdString(pattern.name);
            QString const id = QString::fromStdString(pattern.id);
            QString const text = name.isEmpty() ? id : shown_pattern_name(name);
            picker->add_pattern_item(pattern_tile_icon(pattern.pixels), text, text, id, name, {});
        }
    }
    // Patterns of the document take precedence: a library entry or built-in preset with the same
    // id is skipped, so an id found in the store is not listed a second time from there.
    auto in_store = [&](std::string const& id) { return sources.store != nullptr && sources.store->find(id) != nullptr; };
    if (sources.library != nullptr) {
        for (PatternLibraryEntry const& entry : sources.library->entries()) {
            if (in_store(entry.pattern_id.toStdString())) {
                continue;
            }
            QString const name = pattern_library_entry_display_name(entry);
            // The combo itself shows "folder / name", while the tree gets the bare name, because
            // its folder row already tells the rest.
            QString const text = entry.folder.isEmpty() ? name : QObject::tr("%1 / %2").arg(entry.folder, name);
            picker->add_pattern_item(QIcon(entry.thumbnail), text, name, entry.pattern_id, entry.name, entry.folder);
        }
    } else {
        for (BuiltinPatternPreset const& preset : builtin_pattern_presets()) {
            if (in_store(preset.id)) {
                continue;
            }
            QString const name = QObject::tr(preset.name);
            picker->add_pattern_item(builtin_pattern_icon(preset.id), name, name,
                QString::fromLatin1(preset.id), QString::fromLatin1(preset.name), default_patterns_folder_name());
        }
    }
    if (pattern_id.empty()) {
        picker->setCurrentIndex(picker->count() > 0 ? 0 : -1);
        return;
    }
    int const found = picker->findData(QString::fromStdString(pattern_id), Qt::UserRole);
    if (found >= 0) {
        picker->setCurrentIndex(found);
        return;
    }
    QString const shown = pattern_name.empty() ? QString::fromStdString(pattern_id)
                                               : shown_pattern_name(QString::fromStdString(pattern_name));
    QString const missing = QObject::tr("%1 (missing)").arg(shown);
    picker->add_pattern_item({}, missing, missing, QString::fromStdString(pattern_id),
        QString::fromStdString(pattern_name), {});
    picker->setCurrentIndex(picker->count() - 1);
}

} // namespace velmor::ui
