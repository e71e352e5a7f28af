#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace velmor::ui {

class FontPickerCombo;

struct PreviewLine {
    QFont font;
    QString text;
    QString label; // the writing system's name; may be empty
};

// The font popup's lower pane: the family under the mouse (or the list's
// current row) in each of its scripts, up to three besides Latin.
class FontPreviewPane : public QWidget {
    Q_OBJECT

public:
    FontPreviewPane(FontPickerCombo& combo, QWidget* parent);

    void set_family(QString const& family);
    void rebuild_lines();
    QStringList line_texts() const;

    QString const& family() const { return family_; }
    QList<PreviewLine> const& lines() const { return lines_; }
    QString const& also_supports() const { return also_supports_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FontPickerCombo& combo_;
    QString family_;
    QList<PreviewLine> lines_;
    QString also_supports_;
};

} // namespace velmor::ui
