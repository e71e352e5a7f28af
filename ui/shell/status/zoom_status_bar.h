#pragma once

#include <QLineEdit>
#include <QStatusBar>
#include <QString>

namespace velmor::ui {

// The status bar's zoom field: shows the active canvas's zoom as a percentage
// and takes a typed one ("250", "33,5 %"). A committed value goes out through
// the signal; the field shows the new zoom only when the canvas reports it.
class ZoomPercentEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ZoomPercentEdit(QWidget* parent = nullptr);
    ~ZoomPercentEdit() override;

    // Keeps what the user is typing; the new text shows once the edit ends.
    void set_display_zoom(double zoom_factor);
    void clear_display();
    QString display_text() const { return display_text_; }
    // "100%", "12.5%", "33.33%": two decimals at most, no trailing zeros.
    static QString format_zoom_text(double zoom_factor);
    void commit_editor_text();

signals:
    void zoom_percent_committed(double percent);
    // Return or Escape ended the typing: the keys go back to the work area.
    void typing_ended();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString display_text_;
};

// A status bar that keeps one widget (the zoom field) at its left edge and
// draws its temporary message beside it, never over it or over the permanent
// widgets on the right.
class ZoomStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit ZoomStatusBar(QWidget* parent = nullptr);
    ~ZoomStatusBar() override;

    // An earlier left widget is left where it is.
    void set_left_widget(QWidget* widget);
    QWidget* left_widget() const { return left_widget_; }
    void position_left_widget();
    QSize minimumSizeHint() const override;
    // The rectangle the temporary message is drawn in; empty when there is
    // no room or no message.
    QRect message_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* left_widget_ = nullptr;
};

} // namespace velmor::ui
