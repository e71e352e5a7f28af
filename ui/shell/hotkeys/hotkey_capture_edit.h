#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QString>

#include <functional>

namespace velmor::ui {

// The field that stands in for a row's chips while a key combination is
// captured. It swallows every key (no application shortcut fires while it has
// focus) and ends with exactly one outcome: commit, cancel (Escape or focus
// loss) or clear (Backspace). Keys the canvas and dialogs keep for themselves
// show `reserved_message` for a moment and the capture goes on.
class HotkeyCaptureEdit : public QLineEdit {
public:
    HotkeyCaptureEdit(QString reserved_message, QWidget* parent);

    std::function<void(QKeySequence)> on_commit;
    std::function<void()> on_cancel;
    std::function<void()> on_clear;

    bool finished() const { return finished_; }

    // Wide enough for the prompt it shows empty and for the reserved-key
    // message, in the language in use.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show_reserved();

    QString reserved_message_;
    bool finished_ = false;
};

} // namespace velmor::ui
