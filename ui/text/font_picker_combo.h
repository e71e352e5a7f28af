#pragma once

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

// How the picker draws one family: its name in a readable face and, for a
// family without Latin, a short sample in its own script.
struct FamilyRenderInfo {
    QFont name_font;
    QFont sample_font; // the family itself, never borrowing missing glyphs
    QString sample;    // at most 9 characters; empty for a Latin family
    bool latin = false;
    QList<QFontDatabase::WritingSystem> writing_systems; // display order
};

// The Type tool's family chooser: a font combo whose drop-down is a searchable
// popup with a preview pane. The combo keeps the toolkit's model, current font
// and change signal.
class FontPickerCombo : public QFontComboBox {
    Q_OBJECT

public:
    explicit FontPickerCombo(QWidget* parent = nullptr);

    // Opens the popup, or closes it when it is open. A click that closed the
    // popup over the combo (within 299 ms) does not reopen it.
    void showPopup() override;
    void hidePopup() override;

    // Built on the first request for a family and kept for the combo's life:
    // measuring glyph coverage is what makes the list slow otherwise. The
    // reference stays valid as long as the combo.
    FamilyRenderInfo const& family_render_info(QString const& family);
    std::size_t described_family_count() const { return render_info_cache_.size(); }

    // The current family as text layers store it: without a "[foundry]".
    QString current_family_name() const;

    QFrame* open_popup() const { return popup_; }

private:
    QPointer<QFrame> popup_;
    QElapsedTimer clock_;
    std::int64_t last_close_ms_ = -1;
    std::unordered_map<QString, FamilyRenderInfo> render_info_cache_;
};

} // namespace velmor::ui
