/*
 * Tests the prompt that asks whether to go on when a PSD names fonts that can't be found. The call
 * under test returns only once its box is answered, so a test can't reach the box from
 * straight-line code. answer_missing_font_box therefore starts a timer first, and its handler
 * records what the box shows and runs the test's reply while the call is still waiting. The tests
 * then check the returned bool against the reply and the recorded texts against the expected
 * wording.
 */
#include "ui/text/missing_font_prompt.h"

#include "tests/ui/text/text_test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// Copies taken while the box is up, so they can be checked after the call has returned and the box
// may be gone. `parent` is only compared, never followed.
struct MissingFontBoxSeen {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    QString default_button;
    QWidget* parent = nullptr;
};

// Answers the box once it shows: `answer` gets it and picks the reply.
bool answer_missing_font_box(QStringList const& missing, MissingFontBoxSeen& seen,
    std::function<void(QMessageBox&)> const& answer)
{
    QWidget parent;
    bool shown = false;
    QTimer timer;
    timer.setInterval(10);
    // Ticks arrive only while an event loop runs, which here means inside the confirm call below.
    // The captured locals outlive the timer because it is declared after them.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = parent.findChild<QMessageBox*>(QStringLiteral("missingPsdTextFontMessageBox"));
        // Early ticks can come before the box exists or is visible. `shown` keeps a later tick
        // from answering twice.
        if (box == nullptr || !box->isVisible() || shown) {
            return;
        }
        shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.parent = box->parentWidget();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons.push_back(button->text());
        }
        if (box->defaultButton() != nullptr) {
            seen.default_button = box->defaultButton()->text();
        }
        // Comes last because the reply may close the box, so everything has to be read before it.
        answer(*box);
    });
    timer.start();
    bool const result = confirm_missing_psd_text_fonts(&parent, missing);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seen.parent, &parent);
    return result;
}

// Compares the whole label, so one with a mnemonic ampersand would not match "Continue".
QAbstractButton* button_with_text(QMessageBox& box, QString const& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

TEST(MissingFontPrompt, NothingMissingAsksNothing)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    QWidget parent;
    // Called without the helper, which expects a box to appear.
    EXPECT_TRUE(confirm_missing_psd_text_fonts(&parent, {}));
    EXPECT_EQ(parent.findChild<QMessageBox*>(), nullptr);
}

TEST(MissingFontPrompt, ContinueGoesOnAndIsTheDefault)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    MissingFontBoxSeen seen;
    bool const result = answer_missing_font_box({QStringLiteral("Myriad Pro")}, seen,
        [](QMessageBox& box) { button_with_text(box, QStringLiteral("Continue"))->click(); });
    EXPECT_TRUE(result);
    EXPECT_EQ(seen.title, QStringLiteral("Missing Font"));
    EXPECT_EQ(seen.text, QStringLiteral("Velmor can't locate the font \"Myriad Pro\". Editing this PSD raster preview "
                                        "will substitute another font. Continue?"));
    EXPECT_EQ(seen.default_button, QStringLiteral("Continue"));
    ASSERT_EQ(seen.buttons.size(), 2);
}

TEST(MissingFontPrompt, CancelEscapeAndClosingGiveUp)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    std::function<void(QMessageBox&)> const answers[] = {
        [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox& box) { box.close(); },
    };
    for (auto const& answer : answers) {
        MissingFontBoxSeen seen;
        EXPECT_FALSE(answer_missing_font_box({QStringLiteral("A"), QStringLiteral("B")}, seen, answer));
        EXPECT_EQ(seen.text, QStringLiteral("Velmor can't locate these fonts: A, B. Editing this PSD raster preview "
                                            "will substitute other fonts. Continue?"));
    }
}

TEST(MissingFontPrompt, NamesFromFilesAreShownAsPlainText)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    MissingFontBoxSeen seen;
    answer_missing_font_box({QStringLiteral("<img src=\"file:///etc/passwd\"><b>Bold</b>")}, seen,
        [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    // Qt::AutoText could take this name for rich text and render its tags. AutoText is also the
    // default in MissingFontBoxSeen, so a format that was never read fails here too.
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("<img src=\"file:///etc/passwd\"><b>Bold</b>")));
}

} // namespace
