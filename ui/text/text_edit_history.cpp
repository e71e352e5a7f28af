#include "ui/text/text_edit_history.h"

#include "ui/shell/helpers/numeric_field_typing.h"
#include "ui/text/text_document_scaling.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmor::ui {

namespace {

// Many small steps at most; beyond, the oldest go.
constexpr std::size_t max_text_edit_steps = 200;

double editor_zoom(QTextEdit const* editor)
{
    bool ok = false;
    double const zoom = editor->property("velmor.editorZoom").toDouble(&ok);
    return ok && std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
}

// Block by block and run by run, so every block and character format comes
// back as it was, the properties of our own among them.
void copy_document_content(QTextDocument const& from, QTextDocument& to)
{
    QTextCursor cursor(&to);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    bool first = true;
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        if (first) {
            cursor.setBlockFormat(block.blockFormat());
            cursor.setBlockCharFormat(block.charFormat());
            first = false;
        } else {
            cursor.insertBlock(block.blockFormat(), block.charFormat());
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (fragment.isValid()) {
                cursor.insertText(fragment.text(), fragment.charFormat());
            }
        }
    }
    cursor.endEditBlock();
}

bool same_content(QTextDocument const& a, QTextDocument const& b)
{
    QTextBlock x = a.begin();
    QTextBlock y = b.begin();
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        if (x.text() != y.text() || x.blockFormat() != y.blockFormat() || x.charFormat() != y.charFormat()) {
            return false;
        }
        QTextBlock::iterator i = x.begin();
        QTextBlock::iterator j = y.begin();
        for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
            if (i.fragment().text() != j.fragment().text() || i.fragment().charFormat() != j.fragment().charFormat()) {
                return false;
            }
        }
        if (!i.atEnd() || !j.atEnd()) {
            return false;
        }
    }
    return !x.isValid() && !y.isValid();
}

// What the step after `before` typed, when it is only letters typed at
// `before`'s caret or over its selection; empty otherwise.
QString typed_after(TextEditHistory::Step const& before, QString const& text, int anchor, int position)
{
    int const from = std::min(before.anchor, before.position);
    int const to = std::max(before.anchor, before.position);
    int const added = int(text.size()) - (int(before.text.size()) - (to - from));
    if (anchor != position || added <= 0 || position != from + added) {
        return {};
    }
    if (QStringView(text).left(from) != QStringView(before.text).left(from)
        || QStringView(text).mid(position) != QStringView(before.text).mid(to)) {
        return {};
    }
    return text.mid(from, added);
}

} // namespace

TextEditHistory::TextEditHistory(QTextEdit* editor)
    : QObject(editor)
    , editor_(editor)
{
    setObjectName(QStringLiteral("textEditHistory"));
    editor->document()->setUndoRedoEnabled(false);
    current_ = capture();
}

TextEditHistory::~TextEditHistory() = default;

TextEditHistory* TextEditHistory::of(QTextEdit const* editor)
{
    return editor != nullptr
        ? editor->findChild<TextEditHistory*>(QStringLiteral("textEditHistory"), Qt::FindDirectChildrenOnly)
        : nullptr;
}

TextEditHistory::Step TextEditHistory::capture() const
{
    Step step;
    step.content.reset(editor_->document()->clone());
    step.text = editor_->toPlainText();
    QTextCursor const cursor = editor_->textCursor();
    step.anchor = cursor.anchor();
    step.position = cursor.position();
    step.zoom = editor_zoom(editor_);
    step.font = editor_->font();
    for (char const* name : kept_properties) {
        step.properties.push_back(editor_->property(name));
    }
    return step;
}

void TextEditHistory::record()
{
    if (restoring_) {
        return;
    }
    Step now = capture();
    // A choice that changed nothing in the text (Bold with no letters
    // selected: only what comes next is bold) is no step to take back.
    if (now.text == current_.text && now.properties == current_.properties
        && same_content(*now.content, *current_.content)) {
        current_.font = now.font;
        current_.anchor = now.anchor;
        current_.position = now.position;
        return;
    }
    QString const typed = typed_after(current_, now.text, now.anchor, now.position);
    now.typing = !typed.isEmpty();
    // A word typed on goes on as one step; a space or a new line after it
    // starts the next.
    bool const joins = now.typing && current_.typing && !typed.front().isSpace();
    // So do the values a numeric field applies during one typing ("150"
    // typed slowly into the size: 1, 15, 150).
    now.field_typing = open_numeric_typing();
    bool const same_field_typing = now.field_typing != 0 && now.field_typing == current_.field_typing;
    if (!joins && !same_field_typing) {
        undo_.push_back(std::move(current_));
        if (undo_.size() > max_text_edit_steps) {
            undo_.erase(undo_.begin());
        }
    }
    redo_.clear();
    current_ = std::move(now);
}

bool TextEditHistory::undo()
{
    return step(undo_, redo_);
}

bool TextEditHistory::redo()
{
    return step(redo_, undo_);
}

bool TextEditHistory::step(std::vector<Step>& from, std::vector<Step>& to)
{
    if (from.empty()) {
        return false;
    }
    to.push_back(std::move(current_));
    current_ = std::move(from.back());
    from.pop_back();
    // What is typed next is a step of its own.
    current_.typing = false;
    restore(current_);
    return true;
}

void TextEditHistory::restore(Step const& step)
{
    restoring_ = true;
    // The step was shown at its own zoom; the editor shows the present one.
    std::unique_ptr<QTextDocument> content(step.content->clone());
    double const factor = editor_zoom(editor_) / step.zoom;
    scale_text_document(content.get(), factor);
    QFont font = step.font;
    scale_font_size(font, factor);
    for (std::size_t i = 0; i < step.properties.size(); ++i) {
        editor_->setProperty(kept_properties[i], step.properties[i]);
    }
    editor_->setFont(font);
    editor_->document()->setDefaultFont(font);
    copy_document_content(*content, *editor_->document());
    QTextCursor cursor(editor_->document());
    int const end = int(editor_->toPlainText().size());
    cursor.setPosition(std::clamp(step.anchor, 0, end));
    cursor.setPosition(std::clamp(step.position, 0, end), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    restoring_ = false;
}

} // namespace velmor::ui
