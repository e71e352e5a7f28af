// Japanese wrapped in a narrow label breaks between words: the menu names of
// a prompt, the katakana and kanji words of a readout and the kana that go on
// them stay on one line; Latin text wraps as before.
#include "ui/shell/localization/japanese_word_joins.h"

#include "tests/support/clipped_texts.h"
#include "tests/support/qt_test_application.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Wrapped {
    char const* text;
    int width;
    std::vector<char const*> words;
};

TEST(JapaneseWordJoins, WrappedLinesKeepEveryWordWhole)
{
    velmor::test::test_application();
    std::vector<Wrapped> const cases {
        {"パレットのまま編集を続けますか？描画はパレットのカラーにスナップします。「イメージ」>「モード」>「RGB "
         "カラー」でいつでも戻せます。",
            150, {"「イメージ」", "「モード」", "スナップします。", "パレットのまま", "編集を"}},
        {"ツール: ブラシ | サイズ: 25 px | 不透明度: 100% | ソフト: 0%", 120, {"不透明度:", "ソフト:", "ブラシ"}},
        {"ドキュメント: 1024 x 768 px | 8 bit RGB、3 チャンネル | ズーム 75% | 保存済み", 110,
            {"ドキュメント:", "チャンネル", "ズーム", "保存済み"}},
        {"Layer: Paint Layer | Pixel layer | Mode: Normal", 90, {"Paint", "Pixel", "Normal"}},
    };
    for (Wrapped const& wrapped : cases) {
        QString const text = QString::fromUtf8(wrapped.text);
        QString const joined = velmor::ui::with_japanese_words_joined(text);
        EXPECT_EQ(QString(joined).remove(QChar(0x2060)), text);
        QLabel label(joined);
        label.setWordWrap(true);
        label.resize(wrapped.width, label.heightForWidth(wrapped.width));
        velmor::test::clipped_detail::DrawnTexts device(label.size());
        label.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
        QStringList lines = device.lines();
        for (QString& line : lines) {
            line.remove(QChar(0x2060));
        }
        EXPECT_GT(lines.size(), 1) << wrapped.text;
        for (char const* word : wrapped.words) {
            QString const whole = QString::fromUtf8(word);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](QString const& line) { return line.contains(whole); }))
                << word << " in " << lines.join(QStringLiteral(" / ")).toStdString();
        }
    }
}

} // namespace
