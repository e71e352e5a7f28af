#include "ui/shell/localization/japanese_word_joins.h"

namespace velmor::ui {

namespace {

enum class Script { kanji, katakana, hiragana, other };

Script script_of(QChar c)
{
    char16_t const u = c.unicode();
    if ((u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || u == 0x3005) { // 々 repeats a kanji
        return Script::kanji;
    }
    if ((u >= 0x30a1 && u <= 0x30fa) || u == 0x30fc || (u >= 0xff66 && u <= 0xff9f)) { // ー lengthens a kana
        return Script::katakana;
    }
    if (u >= 0x3041 && u <= 0x309f) {
        return Script::hiragana;
    }
    return Script::other;
}

// Whether a line may not break between `before` and `after`: inside a run
// of kanji or of katakana, and before kana that go on a word.
bool joined(QChar before, QChar after)
{
    Script const a = script_of(before);
    Script const b = script_of(after);
    if (a == Script::other || b == Script::other) {
        return false;
    }
    return a == b || b == Script::hiragana;
}

} // namespace

QString with_japanese_words_joined(QString const& text)
{
    QString joined_text;
    joined_text.reserve(text.size() + text.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && joined(text[i - 1], text[i])) {
            joined_text += QChar(0x2060);
        }
        joined_text += text[i];
    }
    return joined_text;
}

} // namespace velmor::ui
