#pragma once

// The undo history of one open text edit. Ctrl+Z and Ctrl+Shift+Z inside
// the edit step through its typing and formatting; the document's own undo
// takes over again when the edit ends, where the whole edit is one step.
//
// The editor document's own undo stack cannot serve: the edit's relayout and
// its zoom rescale the document's formats, which that stack would record
// and replay as if the person had made them. The history keeps copies of
// the content instead, each with the zoom it was shown at, and the editor
// document records nothing.

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class QTextDocument;
class QTextEdit;

namespace velmor::ui {

class TextEditHistory : public QObject {
public:
    // Attached to the editor (its child, named "textEditHistory"), with the
    // editor's present content as where the history starts.
    explicit TextEditHistory(QTextEdit* editor);
    ~TextEditHistory() override;

    // The history of an editor, or null.
    static TextEditHistory* of(QTextEdit const* editor);

    // Takes in the editor's present content after a change. Letters typed
    // one after another join the step before them until a word ends.
    // Nothing while a step is being restored.
    void record();

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Puts the content of the step before (after) back in the editor, at
    // the editor's present zoom; false when there is none.
    bool undo();
    bool redo();
    bool restoring() const { return restoring_; }

    // The editor's base values a step carries besides its content.
    static constexpr char const* kept_properties[] = {"velmor.documentTextSize", "velmor.documentTextFamily",
        "velmor.documentTextColor", "velmor.documentTextAntiAlias"};

    struct Step {
        std::unique_ptr<QTextDocument> content;
        QString text;
        int anchor = 0;
        int position = 0;
        double zoom = 1.0;
        QFont font;
        std::vector<QVariant> properties;
        bool typing = false;
        // The numeric field's typing the step came from, or 0.
        std::uint64_t field_typing = 0;
    };

private:
    Step capture() const;
    // Moves from the top of `from` to the present, the present onto `to`.
    bool step(std::vector<Step>& from, std::vector<Step>& to);
    void restore(Step const& step);

    QTextEdit* editor_;
    Step current_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool restoring_ = false;
};

} // namespace velmor::ui
