#include "ui/text/font_picker_combo.h"

#include "ui/text/font_family_names.h"
#include "ui/text/font_picker_popup.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFrame>

namespace velmor::ui {

namespace {

// A click on the combo closes an open popup and is then delivered to the
// combo as well; one that comes this soon after the close is that click.
constexpr std::int64_t reopen_guard_ms = 299;

} // namespace

FontPickerCombo::FontPickerCombo(QWidget* parent)
    : QFontComboBox(parent)
{
    clock_.start();
    row_renderer_.set_row_arrived([this](FontRowImages const& row) {
        if (render_info_cache_.find(row.family) == render_info_cache_.end()) {
            FamilyRenderInfo info = family_render_info_without_sample(row.family, font());
            info.sample = row.sample;
            render_info_cache_.emplace(row.family, std::move(info));
        }
        if (popup_) {
            if (auto* list = popup_->findChild<QAbstractItemView*>(QStringLiteral("textFontPickerList"))) {
                list->viewport()->update();
            }
        }
    });
}

FontPickerCombo::~FontPickerCombo()
{
    delete popup_.data();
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
    return render_info_cache_.emplace(family, describe_font_family(family, font())).first->second;
}

QString FontPickerCombo::current_family_name() const
{
    return family_name_without_foundry(currentText());
}

} // namespace velmor::ui
