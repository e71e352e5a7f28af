#pragma once

#include "ui/text/font_family_description.h"
#include "ui/text/font_row_renderer.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <unordered_map>

class QFrame;

namespace velmor::ui {

inline constexpr char const* kFontPickerPopupObjectName = "textFontPickerPopup";
// The popup's last size, a QSize; absent or invalid means none.
inline constexpr char const* kFontPickerPopupSizeKey = "ui/textFontPickerPopupSize";

// The Type tool's family chooser: a font combo whose drop-down is a searchable
// popup with a preview pane. The combo keeps the toolkit's model, current font
// and change signal.
class FontPickerCombo : public QFontComboBox {
    Q_OBJECT

public:
    explicit FontPickerCombo(QWidget* parent = nullptr);
    // Closes an open popup while the combo is still whole: the popup and its
    // end read the combo's renderer, cache and clock.
    ~FontPickerCombo() override;

    // Opens the popup, or closes it when it is open. A click that closed the
    // popup over the combo (within 299 ms) does not reopen it.
    void showPopup() override;
    void hidePopup() override;

    // Built on the first request for a family and kept for the combo's life:
    // measuring glyph coverage is what makes the list slow otherwise. The
    // reference stays valid as long as the combo.
    FamilyRenderInfo const& family_render_info(QString const& family);
    std::size_t described_family_count() const { return render_info_cache_.size(); }

    // Draws the popup's rows off this thread; rows it hands back describe
    // their family here as well, so none is described twice.
    FontRowRenderer& row_renderer() { return row_renderer_; }

    // The current family as text layers store it: without a "[foundry]".
    QString current_family_name() const;

    QFrame* open_popup() const { return popup_; }

private:
    QPointer<QFrame> popup_;
    QElapsedTimer clock_;
    std::int64_t last_close_ms_ = -1;
    std::unordered_map<QString, FamilyRenderInfo> render_info_cache_;
    FontRowRenderer row_renderer_;
};

} // namespace velmor::ui
