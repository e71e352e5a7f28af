#pragma once

#include "ui/libraries/shared/popup_reopen_guard.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QToolButton>


class QListWidget;

namespace velmor::ui {

class BrushTipLibrary;

// The options-bar button that shows the current brush tip and opens a
// resizable popup of the Round tip and the library's tips, filtered by folder.
// It only reads the library and reports the user's choice.
class BrushTipPicker : public QToolButton {
    Q_OBJECT

public:
    explicit BrushTipPicker(BrushTipLibrary& library, QWidget* parent = nullptr);

    // An empty id means the Round tip. Emits nothing.
    void set_current_tip_id(QString const& id);
    QString const& current_tip_id() const { return current_id_; }

    // Falls back to the Round tip (emitting tip_selected) when the current tip
    // left the library, then redraws the face.
    void refresh();
    void update_button_face();
    void show_popup();
    void rebuild_popup_list(QListWidget& list, QString const& folder) const;

    QFrame* popup() const { return popup_; }

signals:
    void tip_selected(QString const& id);
    void import_requested();
    void define_requested();
    void manage_requested();

private:
    BrushTipLibrary& library_;
    QString current_id_;
    QString folder_filter_;
    QPointer<QFrame> popup_;
    PopupReopenGuard reopen_guard_;
};

} // namespace velmor::ui
