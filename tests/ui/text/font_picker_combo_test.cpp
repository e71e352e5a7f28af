/*
 * Drives a font combo whose popup holds a search field, a filtered list and a preview pane.
 * Families are described once as FamilyRenderInfo, which the combo keeps. A worker draws the row
 * images, and the list shows a plain name until they are there. The popup's size passes from one
 * opening to the next through the application settings. A closed popup is deleted by a posted
 * event, and after a close over the combo a click within 299 ms is ignored, which is why closing,
 * sending posted events and waiting 320 ms recur in this order.
 */
#include "ui/text/font_picker_combo.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/text/font_picker_samples.h"
#include "ui/text/font_preview_pane.h"
#include "ui/text/font_row_images.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QFontComboBox>
#include <QPixmap>
#include <QPointer>
#include <QtMath>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A shown window holding only the combo, its top-left at `top_left`.
struct PickerWindow {
    // Members are initialised in declaration order, so this one has to stay above window; the
    // comma operator makes the application and yields true.
    bool application_made = (test::test_application(), true); // before any widget
    // Held by pointer so that a test can end the window, and the combo with it, before the struct
    // goes.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FontPickerCombo* combo = nullptr;

    explicit PickerWindow(QPoint top_left = {40, 40})
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        combo = new FontPickerCombo(window.get());
        combo->setFixedWidth(210);
        layout->addWidget(combo);
        window->move(top_left);
        window->show();
        // EXPECT, since a failed ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QFrame* open()
    {
        // showPopup() returns nothing and may close an open popup or ignore the click, so the
        // result is read from the combo: null means that no popup is open.
        combo->showPopup();
        return combo->open_popup();
    }
};

void close_picker_popup(QFrame* popup)
{
    // The deletion waits in a posted DeferredDelete event, which processEvents() at this level
    // would not run; sending it here ends the popup now. The caller must not use its pointer
    // afterwards.
    popup->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool every_character_drawn(QString const& text, QFont const& font)
{
    QFontMetrics const metrics(font);
    // inFont() gets one UTF-16 unit at a time, so half of a surrogate pair is not found. An empty
    // text passes, so callers have to look for that themselves.
    for (QChar const c : text) {
        if (!c.isSpace() && !metrics.inFont(c)) {
            return false;
        }
    }
    return true;
}

TEST(FontPickerCombo, DescribesEachFamilyOnceByItsScripts)
{
    PickerWindow picker;
    FontPickerCombo& combo = *picker.combo;
    // Names are drawn a third larger than the combo's text: 9 points become 12.
    double const points = combo.font().pointSizeF() * 4.0 / 3.0;

    // Held as a reference over the later lookups and compared by address at the end, so adding
    // families must not move the entries already kept.
    FamilyRenderInfo const& dejavu = combo.family_render_info("DejaVu Sans");
    EXPECT_TRUE(dejavu.latin);
    EXPECT_TRUE(dejavu.sample.isEmpty());
    EXPECT_EQ(dejavu.name_font.family(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(dejavu.name_font.pointSizeF(), points);
    EXPECT_EQ(dejavu.sample_font.family(), "DejaVu Sans");
    EXPECT_EQ(dejavu.sample_font.styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
    // The preferred systems first (Cyrillic before Greek), the database's after.
    ASSERT_GE(dejavu.writing_systems.size(), 4);
    EXPECT_EQ(dejavu.writing_systems.mid(0, 3),
        (QList<QFontDatabase::WritingSystem>{QFontDatabase::Latin, QFontDatabase::Cyrillic, QFontDatabase::Greek}));
    EXPECT_EQ(dejavu.writing_systems.size(), QFontDatabase::writingSystems("DejaVu Sans").size());

    // Families without Latin: the name in the combo's face, a short sample in
    // the family's own script, every character of it drawn by the family.
    for (char const* family : {"Noto Naskh Arabic", "Noto Sans Thai", "Noto Sans Devanagari", "Noto Sans Hebrew"}) {
        FamilyRenderInfo const& info = combo.family_render_info(family);
        EXPECT_FALSE(info.latin) << family;
        EXPECT_EQ(info.name_font.family(), combo.font().family()) << family;
        EXPECT_DOUBLE_EQ(info.name_font.pointSizeF(), points) << family;
        EXPECT_FALSE(info.sample.isEmpty()) << family;
        EXPECT_LE(info.sample.size(), 9) << family;
        EXPECT_EQ(info.sample, info.sample.trimmed()) << family;
        EXPECT_TRUE(every_character_drawn(info.sample, info.sample_font)) << family;
        EXPECT_TRUE(writing_system_sample(info.writing_systems.first()).startsWith(info.sample)) << family;
    }
    // The limit of 9 counts UTF-16 units: 3 letters, a space and 5 more units, which cuts the word
    // before its next vowel sign. The space inside stays; only the ends are trimmed.
    EXPECT_EQ(combo.family_render_info("Noto Sans Thai").sample, QString::fromUtf8("ไทย สวัสด"));

    std::size_t const described = combo.described_family_count();
    FamilyRenderInfo const* first = &combo.family_render_info("DejaVu Sans");
    EXPECT_EQ(first, &dejavu) << "kept, not rebuilt";
    EXPECT_EQ(combo.described_family_count(), described);
}

TEST(FontPickerCombo, SamplesKeepOnlyWhatTheFaceDraws)
{
    test::test_application();
    auto own_glyphs_only = [](char const* family) {
        QFont font(QString::fromLatin1(family));
        // Without this flag Qt borrows missing glyphs from other fonts, and the Thai sample would
        // seem drawable in DejaVu Sans.
        font.setStyleStrategy(QFont::NoFontMerging);
        return font;
    };
    struct Case {
        QString sample;
        char const* family;
        QString kept;
    };
    QString const thai = QString::fromUtf8("ไทย สวัสดีครับ");
    QString const greek = QString::fromUtf8("Ελληνικά αλφάβητο");
    // Characters are dropped one by one and white space stays, so the Thai sample shrinks to its
    // single space in DejaVu Sans.
    Case const cases[] = {
        {thai, "Noto Sans Thai", thai},
        {thai, "DejaVu Sans", " "}, // no Thai: only the white space stays
        {greek, "DejaVu Sans", greek},
        {QString::fromUtf8("a\tb😀c"), "DejaVu Sans", "a\tbc"}, // a surrogate pair is never kept
        {{}, "DejaVu Sans", {}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(drawable_sample_characters(c.sample, own_glyphs_only(c.family)), c.kept) << c.family;
    }
    EXPECT_EQ(non_space_character_count(QStringLiteral(" a b\tc\n")), 3);

    EXPECT_EQ(symbol_font_sample(own_glyphs_only("DejaVu Sans")), "ABCDEFGH abcdefgh 123");
    // A symbol face without letters falls back to the toolkit's sample, as
    // far as it draws it, or to nothing.
    QFont const symbols = own_glyphs_only("Noto Sans Symbols2");
    QString const symbol = symbol_font_sample(symbols);
    EXPECT_TRUE(every_character_drawn(symbol, symbols));
    // An incomplete sample is allowed, but not one with only 1 or 2 visible characters.
    EXPECT_TRUE(symbol.isEmpty() || non_space_character_count(symbol) >= 3);
    EXPECT_NE(symbol, "ABCDEFGH abcdefgh 123");
}

TEST(FontPickerCombo, ThePreviewShowsEachScriptOnceAndListsTheRest)
{
    PickerWindow picker;
    // The pane is given the combo to work with, so it is declared after the window and destroyed
    // before it.
    FontPreviewPane pane(*picker.combo, nullptr);
    struct Case {
        char const* family;
        QStringList first_lines;
        // Counts the title too: for Noto Sans CJK JP the title, the Latin line and three scripts
        // make 5.
        qsizetype line_count;
        QString also;
    };
    QString const latin = latin_font_sample();
    Case const cases[] = {
        // Greek and Cyrillic look like the Latin line: named, not shown.
        {"Noto Sans", {"Noto Sans", latin}, 2,
            "Also supports: " + QStringList{QFontDatabase::writingSystemName(QFontDatabase::Cyrillic),
                                    QFontDatabase::writingSystemName(QFontDatabase::Greek),
                                    QFontDatabase::writingSystemName(QFontDatabase::Vietnamese)}
                                    .join(", ")},
        // Three scripts besides Latin at most; the others are named.
        {"Noto Sans CJK JP", {"Noto Sans CJK JP", latin, QString::fromUtf8("日本語 かなカナ漢字のサンプル")}, 5,
            "Also supports: " + QStringList{QFontDatabase::writingSystemName(QFontDatabase::TraditionalChinese),
                                    QFontDatabase::writingSystemName(QFontDatabase::Cyrillic)}
                                    .join(", ")},
        // No Latin: no title, the script's sample as the family draws it.
        {"Noto Sans Thai", {QString::fromUtf8("ไทย สวัสดีครับ")}, 1, {}},
    };
    for (Case const& c : cases) {
        pane.set_family(c.family);
        QStringList const texts = pane.line_texts();
        ASSERT_EQ(texts.size(), c.line_count) << c.family << ": " << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.mid(0, c.first_lines.size()), c.first_lines) << c.family;
        EXPECT_EQ(pane.also_supports(), c.also) << c.family;
        // The title line has no label, while a family without Latin starts with a script's line,
        // which has one.
        EXPECT_TRUE(pane.lines().front().label.isEmpty() == QFontDatabase::writingSystems(c.family).contains(QFontDatabase::Latin));
    }
    // A family the database does not know still shows its name.
    pane.set_family("No Such Family Anywhere");
    EXPECT_EQ(pane.line_texts(), QStringList{"No Such Family Anywhere"});
    pane.set_family({});
    EXPECT_TRUE(pane.line_texts().isEmpty());
    pane.resize(360, 136);
    pane.set_family("Noto Sans CJK JP");
    QImage drawn(pane.size(), QImage::Format_ARGB32);
    pane.render(&drawn);
    EXPECT_EQ(drawn.pixelColor(5, 60), QColor(0x25, 0x25, 0x25));
}

TEST(FontPickerCombo, ThePopupFirstOpensLargeThenAtItsStoredSize)
{
    // The stored popup size is a setting that outlives this test, so it is cleared before and
    // after.
    test::clear_test_settings();
    PickerWindow picker;
    QFrame* popup = picker.open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "textFontPickerPopup");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->windowType(), Qt::Popup);
    auto* search = popup->findChild<QLineEdit*>("textFontPickerSearchEdit");
    auto* list = popup->findChild<QListView*>("textFontPickerList");
    auto* preview = popup->findChild<FontPreviewPane*>("textFontPickerPreview");
    // findChild() returns null when there is no such child; all three are used below without
    // another check.
    ASSERT_TRUE(search && list && preview);
    EXPECT_EQ(search->placeholderText(), "Search fonts...");
    EXPECT_EQ(preview->height(), 136);
    EXPECT_GE(popup->width(), 360);
    EXPECT_GE(popup->height(), 520);
    EXPECT_EQ(list->model()->rowCount(), picker.combo->count());
    EXPECT_EQ(list->currentIndex().data().toString(), picker.combo->currentText());
    EXPECT_EQ(preview->family(), picker.combo->currentText());

    // Closing stores the size the popup has then, and the next opening reads it back.
    popup->resize(430, 610);
    close_picker_popup(popup);
    EXPECT_EQ(picker.combo->open_popup(), nullptr);
    EXPECT_EQ(app_settings().value("ui/textFontPickerPopupSize").toSize(), QSize(430, 610));
    // Waits out the 299 ms in which a click after a close may be ignored.
    QTest::qWait(320);
    popup = picker.open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->size(), QSize(430, 610));

    // A stored size below what the popup can show is raised to its minimum.
    QSize const minimum = popup->minimumSizeHint();
    close_picker_popup(popup);
    app_settings().setValue("ui/textFontPickerPopupSize", QSize(10, 10));
    QTest::qWait(320);
    popup = picker.open();
    ASSERT_NE(popup, nullptr);
    // expandedTo() takes the larger value for width and height apart, so 10 by 10 becomes the
    // minimum wherever that is above 10.
    EXPECT_EQ(popup->size(), QSize(10, 10).expandedTo(minimum));
    close_picker_popup(popup);
    test::clear_test_settings();
}

TEST(FontPickerCombo, TheClickThatClosedThePopupDoesNotReopenIt)
{
    test::clear_test_settings();
    PickerWindow picker;
    QPoint const over_combo = picker.combo->mapToGlobal(picker.combo->rect().center());

    // A second click while it is open closes it.
    ASSERT_NE(picker.open(), nullptr);
    // On an open popup showPopup() only closes it; open_popup() is looked at once the posted
    // deletion has run.
    picker.combo->showPopup();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.combo->open_popup(), nullptr);

    // Closed with the pointer over the combo: the click within 299 ms does
    // nothing, a later one opens it.
    QCursor::setPos(over_combo);
    QTest::qWait(320);
    ASSERT_NE(picker.open(), nullptr);
    close_picker_popup(picker.combo->open_popup());
    // This click falls within 299 ms of the close and is taken as the one that closed the popup.
    // It also uses up the guard, so the next call opens although the time is not over.
    EXPECT_EQ(picker.open(), nullptr);
    EXPECT_NE(picker.open(), nullptr) << "the guard is spent by the one click";
    close_picker_popup(picker.combo->open_popup());
    // The close above was again over the combo and set a new guard; this time it runs out by
    // itself.
    QTest::qWait(320);
    EXPECT_NE(picker.open(), nullptr);

    // Closed elsewhere: the next click opens it at once.
    QCursor::setPos(over_combo + QPoint(0, 300));
    // With the pointer 300 pixels lower the close cannot come from a click on the combo, so no
    // guard is set.
    close_picker_popup(picker.combo->open_popup());
    EXPECT_NE(picker.open(), nullptr);
    picker.combo->hidePopup();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.combo->open_popup(), nullptr);
}

// The popup reads the combo's model, renderer and clock up to its end, so a
// window closed with the popup open must end the popup while the combo is
// still whole.
TEST(FontPickerCombo, AWindowClosedWithThePopupOpenEndsThePopupFirst)
{
    test::clear_test_settings();
    PickerWindow picker;
    QPointer<QFrame> popup = picker.open();
    ASSERT_FALSE(popup.isNull());
    // A close with the pointer over the combo is the case that sets the combo's guard, so it needs
    // the combo whole.
    QCursor::setPos(picker.combo->mapToGlobal(picker.combo->rect().center()));
    // No posted events are sent after this: the popup has to be gone by the time the window's
    // destructor returns.
    picker.window.reset();
    EXPECT_TRUE(popup.isNull());
}

TEST(FontPickerCombo, OpensAboveTheComboNearTheScreenBottom)
{
    test::clear_test_settings();
    // The screen is asked for before the first PickerWindow exists, so the application has to be
    // made here.
    test::test_application();
    QRect const available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint window;
        bool above;
    };
    // The first window has room below it. The second starts 60 pixels above the bottom, far less
    // than the height of a popup, so its popup must open upward.
    for (Case const c : {Case{available.topLeft() + QPoint(30, 20), false},
             Case{QPoint(available.left() + 30, available.bottom() - 60), true}}) {
        PickerWindow picker(c.window);
        QFrame* popup = picker.open();
        ASSERT_NE(popup, nullptr);
        QRect const combo(picker.combo->mapToGlobal(QPoint(0, 0)), picker.combo->size());
        QRect const frame = popup->geometry();
        EXPECT_EQ(frame.left(), combo.left());
        if (c.above) {
            // bottom() is the last row inside, so + 1 means that the two touch without a gap or an
            // overlap.
            EXPECT_EQ(frame.bottom() + 1, combo.top());
        } else {
            EXPECT_EQ(frame.top(), combo.bottom() + 1);
        }
        close_picker_popup(popup);
    }
    // Never past the right edge.
    PickerWindow right(QPoint(available.right() - 220, available.top() + 20));
    QFrame* popup = right.open();
    ASSERT_NE(popup, nullptr);
    // The combo starts 220 pixels before the last column. A popup 360 wide with the same left side
    // would end 139 columns past the edge, so it has to move left until its last column is the
    // screen's.
    EXPECT_EQ(popup->geometry().right(), available.right());
    close_picker_popup(popup);
}

TEST(FontPickerCombo, SearchFiltersIgnoringCaseAndTheKeysPickFromIt)
{
    test::clear_test_settings();
    PickerWindow picker;
    // This family does not match the search below, so filtering has to move the current row to a
    // match.
    picker.combo->setCurrentFont(QFont("Noto Sans Thai"));
    QFrame* popup = picker.open();
    ASSERT_NE(popup, nullptr);
    auto* search = popup->findChild<QLineEdit*>("textFontPickerSearchEdit");
    auto* list = popup->findChild<QListView*>("textFontPickerList");
    auto* preview = popup->findChild<FontPreviewPane*>("textFontPickerPreview");

    QTest::keyClicks(search, "dejavu SANS");
    QAbstractItemModel const* shown = list->model();
    ASSERT_GE(shown->rowCount(), 2);
    for (int row = 0; row < shown->rowCount(); ++row) {
        EXPECT_TRUE(shown->index(row, 0).data().toString().contains("DejaVu Sans")) << row;
    }
    ASSERT_TRUE(list->currentIndex().isValid()) << "a row stays current while any matches";
    EXPECT_EQ(preview->family(), list->currentIndex().data().toString());

    QTest::keyClick(search, Qt::Key_PageUp);
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(search, Qt::Key_Left); // stays with the text
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(search->cursorPosition(), search->text().size() - 1);
    // Up and Down cancel out, which leaves row 1 current and a preview that has followed both
    // moves.
    QTest::keyClick(search, Qt::Key_Up);
    QTest::keyClick(search, Qt::Key_Down);
    QString const picked = list->currentIndex().data().toString();
    EXPECT_EQ(preview->family(), picked);

    QTest::keyClicks(search, "zzzz no family");
    EXPECT_EQ(shown->rowCount(), 0);
    QTest::keyClick(search, Qt::Key_Return); // nothing to pick: stays open
    EXPECT_NE(picker.combo->open_popup(), nullptr);
    // The empty result left no current row, so the filter is put back and row 1 chosen directly;
    // it is the same family as picked.
    search->setText("dejavu SANS");
    list->setCurrentIndex(shown->index(1, 0));
    QTest::keyClick(search, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.combo->open_popup(), nullptr);
    EXPECT_EQ(picker.combo->currentText(), picked);

    // A click on a row picks it too.
    QTest::qWait(320);
    popup = picker.open();
    ASSERT_NE(popup, nullptr);
    list = popup->findChild<QListView*>("textFontPickerList");
    popup->findChild<QLineEdit*>("textFontPickerSearchEdit")->setText("Noto Naskh");
    QModelIndex const row = list->model()->index(0, 0);
    ASSERT_TRUE(row.isValid());
    // Item views take mouse events on their viewport, and visualRect() is in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.combo->open_popup(), nullptr);
    EXPECT_EQ(picker.combo->currentText(), "Noto Naskh Arabic");
    EXPECT_EQ(picker.combo->current_family_name(), "Noto Naskh Arabic");
}

// Pixels of `image` inside `area` that differ from the colour at its
// top-left corner (a row's background).
int picker_row_ink(QImage const& image, QRect const& area)
{
    // The area has to lie inside the image and start on plain background; a text pixel in that
    // corner would be taken for the background and turn the count around.
    QRgb const background = image.pixel(area.topLeft());
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ink += image.pixel(x, y) != background ? 1 : 0;
        }
    }
    return ink;
}

TEST(FontPickerCombo, RowsShowAPlaceholderUntilTheWorkerHasDrawnThem)
{
    test::clear_test_settings();
    PickerWindow picker;
    FontPickerCombo& combo = *picker.combo;
    // Held before the popup opens, so that no row can be drawn before the waiting state is
    // captured.
    combo.row_renderer().hold_for_testing(true);
    QFrame* popup = picker.open();
    ASSERT_NE(popup, nullptr);
    auto* list = popup->findChild<QListView*>("textFontPickerList");
    popup->findChild<QLineEdit*>("textFontPickerSearchEdit")->setText("thai");
    QAbstractItemModel const* shown = list->model();
    ASSERT_GE(shown->rowCount(), 2);
    QString const family = shown->index(1, 0).data().toString(); // not the current row
    QRect const row = list->visualRect(shown->index(1, 0));
    // Name and sample are measured in the outer thirds of the row, without the 8 and 9 pixel
    // margins at the sides and 2 pixels at top and bottom.
    QRect const name_part(row.left() + 8, row.top() + 2, row.width() / 3, row.height() - 4);
    QRect const sample_part(row.right() - row.width() / 3, row.top() + 2, row.width() / 3 - 9, row.height() - 4);

    // Held: the name in the combo's face, no sample, nothing described here.
    QImage const waiting = list->viewport()->grab().toImage();
    // The grab above painted the rows, and the images they asked for keep the held worker busy.
    EXPECT_TRUE(combo.row_renderer().busy());
    EXPECT_GT(picker_row_ink(waiting, name_part), 0);
    EXPECT_EQ(picker_row_ink(waiting, sample_part), 0);
    std::size_t const described_before = combo.described_family_count();
    EXPECT_EQ(combo.row_renderer().kept_row_count(), 0u);

    combo.row_renderer().hold_for_testing(false);
    // Runs the event loop while it waits, so results queued for this thread can arrive.
    QTRY_VERIFY_WITH_TIMEOUT(!combo.row_renderer().busy(), 20000);
    QCoreApplication::processEvents();
    QImage const filled = list->viewport()->grab().toImage();
    EXPECT_GT(picker_row_ink(filled, sample_part), 0) << "the Thai sample at the right";
    EXPECT_GT(picker_row_ink(filled, name_part), 0);
    EXPECT_GE(combo.row_renderer().kept_row_count(), std::size_t(shown->rowCount()));
    EXPECT_GT(combo.described_family_count(), described_before);

    // Described once, by the worker: the combo keeps what it handed back.
    std::size_t const described = combo.described_family_count();
    FamilyRenderInfo const& info = combo.family_render_info(family);
    // The lookup has to find the worker's description; a higher count would mean that the family
    // was described a second time.
    EXPECT_EQ(combo.described_family_count(), described);
    EXPECT_EQ(info.sample, describe_font_family(family, combo.font()).sample);
    EXPECT_FALSE(info.sample.isEmpty());

    // Opened again at the same size, every row is there at once.
    close_picker_popup(popup);
    QTest::qWait(320);
    // With the worker held again, rows can only come from the kept images: none is asked for, so
    // busy() stays false and the pixels match the first popup's.
    combo.row_renderer().hold_for_testing(true);
    popup = picker.open();
    ASSERT_NE(popup, nullptr);
    popup->findChild<QLineEdit*>("textFontPickerSearchEdit")->setText("thai");
    list = popup->findChild<QListView*>("textFontPickerList");
    QImage const again = list->viewport()->grab().toImage();
    EXPECT_FALSE(combo.row_renderer().busy());
    EXPECT_EQ(again.copy(row), filled.copy(row));
    combo.row_renderer().hold_for_testing(false);
    close_picker_popup(popup);
}

TEST(FontPickerCombo, RowImagesFollowTheRowsLayoutAndTintTheirCoverage)
{
    test::test_application();
    QFont combo_font("DejaVu Sans");
    combo_font.setPointSizeF(9);
    struct Case {
        char const* family;
        qreal ratio;
        bool sample;
    };
    for (Case const c : {Case{"Noto Sans Thai", 1.0, true}, Case{"Noto Sans Thai", 2.0, true},
             Case{"DejaVu Sans", 1.0, false}}) {
        FamilyRenderInfo const info = describe_font_family(c.family, combo_font);
        QSize const size(340, 24);
        // At ratio 2 the 24 pixel row gives a name mask 48 device pixels high, while positions
        // such as name_left stay in logical pixels.
        FontRowImages const row = draw_font_row_images(c.family, info, size, c.ratio);
        EXPECT_EQ(row.name_left, 8) << c.family;
        ASSERT_FALSE(row.name_mask.isNull()) << c.family;
        EXPECT_EQ(row.name_mask.format(), QImage::Format_Alpha8);
        EXPECT_EQ(row.name_mask.height(), qRound(24 * c.ratio)) << c.family;
        EXPECT_DOUBLE_EQ(row.name_mask.devicePixelRatio(), c.ratio);
        EXPECT_EQ(row.sample_mask.isNull(), !c.sample) << c.family;
        if (c.sample) {
            int const width = QFontMetrics(info.sample_font).horizontalAdvance(info.sample);
            // A sample 60 wide in the 340 wide row starts at 340 - 9 - 60 = 271, and the name then
            // ends by 259, 12 before it.
            EXPECT_EQ(row.sample_left, size.width() - 9 - width) << c.family;
            EXPECT_EQ(row.sample_mask.width(), qCeil(width * c.ratio));
            // The name stops 12 pixels before the sample.
            EXPECT_LE(row.name_left + row.name_mask.width() / c.ratio, row.sample_left - 12 + 1);
        }
    }

    QImage mask(3, 1, QImage::Format_Alpha8);
    mask.scanLine(0)[0] = 0;
    mask.scanLine(0)[1] = 128;
    mask.scanLine(0)[2] = 255;
    QImage const tinted = tinted_font_row_mask(mask, QColor(0x8a, 0x93, 0x9f));
    EXPECT_EQ(tinted.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(tinted.pixel(2, 0), qRgba(0x8a, 0x93, 0x9f, 255));
    // Coverage becomes the alpha, so 128 stays 128; the colour of this pixel is left open.
    EXPECT_EQ(qAlpha(tinted.pixel(1, 0)), 128);
    EXPECT_TRUE(tinted_font_row_mask(QImage(), Qt::white).isNull());
}

TEST(FontPickerCombo, RowsShareOneHeightFromTheCombosFont)
{
    PickerWindow picker;
    QFrame* popup = picker.open();
    ASSERT_NE(popup, nullptr);
    auto* list = popup->findChild<QListView*>("textFontPickerList");
    // With uniform sizes the view may measure one row and use the answer for all, so the height
    // must not differ by family.
    EXPECT_TRUE(list->uniformItemSizes());
    struct Case {
        double points;
    };
    for (Case const c : {Case{6}, Case{9}, Case{14}, Case{40}}) {
        QFont font = picker.combo->font();
        font.setPointSizeF(c.points);
        // The font changes while the popup is open, so the delegate has to follow the combo's font
        // and not one read at opening.
        picker.combo->setFont(font);
        QFont name = font;
        name.setPointSizeF(c.points * 4.0 / 3.0);
        int const fh = QFontMetrics(name).height();
        // The same as fh + 6 held within 22 to 34: heights 16 and 27 give 22 and 33, and from 28
        // on it is 34.
        int const expected = fh < 16 ? 22 : fh < 28 ? fh + 6 : 34;
        QSize const hint = list->itemDelegate()->sizeHint(QStyleOptionViewItem(), list->model()->index(0, 0));
        EXPECT_EQ(hint, QSize(200, expected)) << c.points;
    }
    close_picker_popup(popup);
}

} // namespace
