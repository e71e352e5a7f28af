#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

class QTranslator;

namespace velmor::ui {

// Where a text on screen came from: the source and context it was translated
// from, with the texts filled into its placeholders, each with its own
// origin (or kept as it stands when it was no translated text: a layer name,
// a number). A text whose origin is known can be shown again in another
// language: History keeps its rows this way.
struct TextOrigin {
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
    int count = -1;                 // the %n of a plural text
    QList<TextOrigin> arguments;    // %1, %2... in number order
    QString literal;                // an argument that was no translated text
    bool is_literal() const { return source.isEmpty(); }
};

// Notes that `shown` is what the lookup of (context, source, disambiguation,
// count) gave, before %n was filled in. Thread-safe; the newest lookup of a
// text wins.
void remember_translation(QString const& shown, char const* context, char const* source, char const* disambiguation,
    int count);

// The origin of a text shown in the language in force: an exact text looked
// up before, or a looked-up text with placeholders whose filled-in form it
// is (newest first). Empty when the text never came from a lookup.
std::optional<TextOrigin> find_text_origin(QString const& shown);

// The origin's text in the language in force now.
QString translate_origin(TextOrigin const& origin);

// The origin of the text looked up as (context, source), with the texts
// filled into its placeholders; and of a text kept as it stands.
TextOrigin text_origin(char const* context, char const* source, QList<TextOrigin> arguments = {});
TextOrigin literal_origin(QString const& text);

// A translator of the application, installed once: it answers nothing (the
// lookup goes on to the other translators) and notes every lookup's source,
// so that texts shown in English keep their context.
void install_source_recorder();

// A translator that notes every text it answers; the program's own
// translations are loaded into one.
QTranslator* new_remembering_translator(QObject* parent);

} // namespace velmor::ui

Q_DECLARE_METATYPE(velmor::ui::TextOrigin)
