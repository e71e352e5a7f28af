#include "ui/text/font_picker_combo.h"

#include "ui/text/font_family_names.h"
#include "ui/text/font_picker_popup.h"
#include "ui/text/font_picker_samples.h"

#include <QCursor>
#include <QFontInfo>

namespace velmor::ui {

namespace {

// A click on the combo closes an open popup and is then delivered to the
// combo as well; one that comes this soon after the close is that click.
constexpr std::int64_t reopen_guard_ms = 299;

double combo_point_size(QWidget const& combo)
{
    double const size = combo.font().pointSizeF();
    return size > 0 ? size : QFontInfo(combo.font()).pointSizeF();
}

QString cut_sample(QString sample)
{
    if (sample.size() >= 10) {
        sample.truncate(9);
    }
    return sample.trimmed();
}

} // namespace

FontPickerCombo::FontPickerCombo(QWidget* parent)
    : QFontComboBox(parent)
{
    clock_.start();
}

void FontPickerCombo::showPopup()
{
    if (popup_) {
        popup_->close();
        return;
    }
    if (last_close_ms_ >= 0 && clock_.elapsed() - last_close_ms_ <= reopen_guard_ms) {
        last_close_ms_ = -1;
        return;
    }
    QFrame* const frame = open_font_picker_popup(*this);
    popup_ = frame;
    connect(frame, &QObject::destroyed, this, [this] {
        if (rect().contains(mapFromGlobal(QCursor::pos()))) {
            last_close_ms_ = clock_.elapsed();
        }
    });
}

void FontPickerCombo::hidePopup()
{
    if (popup_) {
        popup_->close();
    }
    QFontComboBox::hidePopup();
}

FamilyRenderInfo const& FontPickerCombo::family_render_info(QString const& family)
{
    if (auto const found = render_info_cache_.find(family); found != render_info_cache_.end()) {
        return found->second;
    }
    FamilyRenderInfo info;
    QList<QFontDatabase::WritingSystem> const supported = QFontDatabase::writingSystems(family);
    info.writing_systems = writing_systems_in_display_order(supported);
    info.latin = supported.contains(QFontDatabase::Latin);
    double const size = combo_point_size(*this) * 4.0 / 3.0;
    info.sample_font = QFont(family);
    info.sample_font.setPointSizeF(size);
    info.sample_font.setStyleStrategy(QFont::NoFontMerging);
    if (info.latin) {
        info.name_font = QFont(family);
        info.name_font.setPointSizeF(size);
    } else {
        // The name stays readable in the combo's face; the sample shows the script.
        info.name_font = font();
        info.name_font.setPointSizeF(size);
        if (supported.contains(QFontDatabase::Symbol)) {
            info.sample = cut_sample(symbol_font_sample(info.sample_font));
        } else if (!info.writing_systems.isEmpty()) {
            info.sample = cut_sample(
                drawable_sample_characters(writing_system_sample(info.writing_systems.first()), info.sample_font));
        }
    }
    return render_info_cache_.emplace(family, std::move(info)).first->second;
}

QString FontPickerCombo::current_family_name() const
{
    return family_name_without_foundry(currentText());
}

} // namespace velmor::ui
