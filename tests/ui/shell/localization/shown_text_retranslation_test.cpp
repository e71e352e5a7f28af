#include "ui/shell/localization/shown_text_retranslation.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/localization/text_origins.h"
#include "ui/shell/localization/translation_binding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// Answers a few texts of one context, noting each answer as the program's
// own translators do.
class NotingTranslator : public QTranslator {
public:
    QString translate(char const* context, char const* source, char const* disambiguation, int n) const override
    {
        QString const answer = table.value(QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source));
        if (!answer.isEmpty()) {
            remember_translation(answer, context, source, disambiguation, n);
        }
        return answer;
    }
    bool isEmpty() const override { return false; }
    QHash<QString, QString> table{
        {"ShownTexts|Radius", QString::fromUtf8("半径")},
        {"ShownTexts|Radius: %1 px", QString::fromUtf8("半径: %1 ピクセル")},
        {"ShownTexts| px", QString::fromUtf8(" ピクセル")},
        {"ShownTexts|Sharpen", QString::fromUtf8("シャープ")},
        {"ShownTexts|Texture", QString::fromUtf8("テクスチャ")},
        {"ShownTexts|Textures", QString::fromUtf8("テクスチャ")},
        {"ShownTexts|R", QString::fromUtf8("右")},
        {"ShownTexts|Bevel & Emboss", QString::fromUtf8("ベベルとエンボス")},
        {"ShownTexts|Apply", QString::fromUtf8("適用")},
    };
};

QString tr(char const* source) { return QCoreApplication::translate("ShownTexts", source); }

// A dialog as a filter's settings are built: fixed texts, a filled-in
// label, an affix, and what the user typed or chose to type.
struct FilterLikeDialog {
    FilterLikeDialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* widget : std::initializer_list<QWidget*>{caption, filled, never_looked_up, typed, fixed, editable, spin}) {
            layout->addWidget(widget);
        }
        dialog.setWindowTitle(tr("Sharpen"));
        caption->setText(tr("Radius"));
        filled->setText(tr("Radius: %1 px").arg(5));
        never_looked_up->setText(QStringLiteral("Tree"));
        typed->setText(tr("Radius"));
        typed->setPlaceholderText(tr("Radius"));
        fixed->addItem(tr("Radius"));
        editable->setEditable(true);
        editable->addItem(tr("Radius"));
        spin->setSuffix(tr(" px"));
    }
    QDialog dialog;
    QLabel* caption = new QLabel;
    QLabel* filled = new QLabel;
    QLabel* never_looked_up = new QLabel;
    QLineEdit* typed = new QLineEdit;
    QComboBox* fixed = new QComboBox;
    QComboBox* editable = new QComboBox;
    QSpinBox* spin = new QSpinBox;
};

class ShownTextRetranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        install_source_recorder();
        retranslate_open_dialogs_on_language_change();
    }
    void TearDown() override { switch_to_english(); }

    void switch_to_japanese()
    {
        QCoreApplication::installTranslator(&japanese);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    void switch_to_english()
    {
        QCoreApplication::removeTranslator(&japanese);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    NotingTranslator japanese;
};

TEST_F(ShownTextRetranslation, AnOpenDialogShowsItsTextsAgainButKeepsWhatTheUserTyped)
{
    FilterLikeDialog built;
    built.dialog.show();
    switch_to_japanese();
    EXPECT_EQ(built.dialog.windowTitle(), QString::fromUtf8("シャープ"));
    EXPECT_EQ(built.caption->text(), QString::fromUtf8("半径"));
    EXPECT_EQ(built.filled->text(), QString::fromUtf8("半径: 5 ピクセル"));
    EXPECT_EQ(built.never_looked_up->text(), "Tree");
    EXPECT_EQ(built.typed->text(), "Radius");
    EXPECT_EQ(built.typed->placeholderText(), QString::fromUtf8("半径"));
    EXPECT_EQ(built.fixed->itemText(0), QString::fromUtf8("半径"));
    EXPECT_EQ(built.editable->itemText(0), "Radius");
    EXPECT_EQ(built.spin->suffix(), QString::fromUtf8(" ピクセル"));

    switch_to_english();
    EXPECT_EQ(built.dialog.windowTitle(), "Sharpen");
    EXPECT_EQ(built.caption->text(), "Radius");
    EXPECT_EQ(built.filled->text(), "Radius: 5 px");
    EXPECT_EQ(built.spin->suffix(), " px");
}

// One Japanese word translates both Texture and Textures: the way back
// takes each label to the source it was shown from, though the other
// source was looked up later, in a dialog built in either language.
TEST_F(ShownTextRetranslation, ATextSharedBySeveralSourcesGoesBackToItsOwn)
{
    QDialog built_in_english;
    auto* english_label = new QLabel(tr("Texture"), &built_in_english);
    built_in_english.show();
    switch_to_japanese();
    ASSERT_EQ(english_label->text(), QString::fromUtf8("テクスチャ"));

    QDialog built_in_japanese;
    auto* japanese_label = new QLabel(tr("Texture"), &built_in_japanese);
    built_in_japanese.show();
    (void)tr("Textures"); // a pattern folder named later
    switch_to_english();
    EXPECT_EQ(english_label->text(), "Texture");
    EXPECT_EQ(japanese_label->text(), "Texture");
}

// A text follows the source it was shown from, not whatever source shares
// its words: a letter bound to its own context though the window's
// alignment button looked "R" up, a group title whose ampersand is doubled
// for the toolkit, and a standard button the dialog renamed, which the
// button box sets back to the toolkit's word on every change.
TEST_F(ShownTextRetranslation, ATextFollowsItsOwnSourceNotItsWords)
{
    (void)tr("R"); // the window's right-alignment button
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* letter = new QLabel;
    bind_translated_text(letter, "R", "ChannelLetters");
    apply_bound_translation(letter);
    auto* group = new QGroupBox(tr("Bevel & Emboss").replace(QLatin1Char('&'), QStringLiteral("&&")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Apply"));
    for (QWidget* widget : std::initializer_list<QWidget*>{letter, group, buttons}) {
        layout->addWidget(widget);
    }
    dialog.show();
    switch_to_japanese();
    EXPECT_EQ(letter->text(), "R");
    EXPECT_EQ(group->title(), QString::fromUtf8("ベベルとエンボス"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("適用"));
    switch_to_english();
    EXPECT_EQ(group->title(), "Bevel && Emboss");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "Apply");
}

// A dialog that retranslates itself is left to its own code, which may
// word a text differently than its first lookup did.
TEST_F(ShownTextRetranslation, ADialogThatFollowsTheLanguageItselfIsLeftToIt)
{
    FilterLikeDialog built;
    mark_as_following_language(&built.dialog);
    built.dialog.show();
    switch_to_japanese();
    EXPECT_EQ(built.caption->text(), "Radius");
}

} // namespace
