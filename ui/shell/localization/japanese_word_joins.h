#pragma once

#include <QString>

namespace velmor::ui {

// `text` with a word joiner (U+2060) wherever a wrapped line must not break
// Japanese: the toolkit breaks between any two kana or kanji ("不 / 透明度",
// "ズー / ム"). A line may still break before a run of kanji or katakana that
// follows other letters, so a word and the kana after it ("保存済み",
// "パレットの") stay on one line; spaces, punctuation and Latin text break as
// before. The joiners draw nothing.
QString with_japanese_words_joined(QString const& text);

} // namespace velmor::ui
