// What the text editor shows while a person types is what the commit draws:
// the same lines at every zoom, the Character dialog's leading and glyph
// scales at their extremes, nothing outside the document, and a box that
// holds more than it shows marked as such.
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/text/text_by_hand_suite.h"
#include "core/pixels/visible_alpha.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/text/inline_text_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

class TextEditViewByHand : public test::TextByHandSuite<TextEditViewByHand> {
protected:
    static void SetUpTestSuite()
    {
        test::TextByHandSuite<TextEditViewByHand>::SetUpTestSuite();
        // Room for the whole document at 150 %.
        window->resize(1400, 900);
        QCoreApplication::processEvents();
    }
    void SetUp() override { start_on_a_new_document("Edit view"); }
    void TearDown() override
    {
        if (editor() != nullptr) {
            key(Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
    }

    // The edit's own drawing alone: no caret, no corner squares.
    static void show_only_the_text()
    {
        editor()->setCursorWidth(0);
        for (QWidget* child : canvas()->findChildren<QWidget*>()) {
            if (child->property("velmor.textResizeHandle").toBool()) {
                child->hide();
            }
        }
        QCoreApplication::processEvents();
    }
    static QImage grab_document(QRect document_area)
    {
        return canvas()->grab(canvas()->widget_rect_for_document_rect(document_area)).toImage();
    }
    static QWidget* handle(char const* name) { return canvas()->findChild<QWidget*>(name); }
    // Pasted, as a person brings in a prepared text.
    static void paste(QString const& text)
    {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }
    static std::optional<Rect> committed_ink()
    {
        Layer const* layer = active_layer();
        std::optional<Rect> ink = layer != nullptr ? visible_alpha_local_bounds(layer->pixels()) : std::nullopt;
        if (ink) {
            ink->x += layer->bounds().x;
            ink->y += layer->bounds().y;
        }
        return ink;
    }
    // The active layer's pixels with any coverage.
    static long committed_inked_pixels()
    {
        Layer const* layer = active_layer();
        long count = 0;
        for (int y = 0; layer != nullptr && y < layer->pixels().height(); ++y) {
            auto const row = layer->pixels().row(y);
            for (int x = 0; x < layer->pixels().width(); ++x) {
                count += row[std::size_t(x) * 4 + 3] != 0 ? 1 : 0;
            }
        }
        return count;
    }
    // The edit's lines, then the committed ones, over the same screen area.
    struct LiveAndCommitted {
        std::vector<QRect> live;
        std::vector<QRect> committed;
    };
    // Only the glyphs' cores count, so that a descender's soft edge never
    // joins two lines of a zoomed-out text.
    static LiveAndCommitted live_then_committed(QRect document_area, int darker_than = 128)
    {
        LiveAndCommitted lines;
        show_only_the_text();
        lines.live = dark_rows_of(grab_document(document_area), darker_than);
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(editor(), nullptr) << "committed";
        lines.committed = dark_rows_of(grab_document(document_area), darker_than);
        return lines;
    }
    // Line for line, within the soft edges of glyphs scaled two ways: a
    // document pixel and a half, and two screen pixels at any zoom.
    static void expect_same_lines(LiveAndCommitted const& lines, double zoom)
    {
        ASSERT_EQ(lines.committed.size(), lines.live.size()) << "as many lines once committed as while editing";
        double const edges = std::max(2.0, 1.5 * zoom);
        for (std::size_t line = 0; line < lines.live.size(); ++line) {
            SCOPED_TRACE(line);
            EXPECT_NEAR(lines.committed[line].left(), lines.live[line].left(), edges);
            EXPECT_NEAR(lines.committed[line].right(), lines.live[line].right(), edges);
            EXPECT_NEAR(lines.committed[line].top(), lines.live[line].top(), edges);
            EXPECT_NEAR(lines.committed[line].bottom(), lines.live[line].bottom(), edges);
        }
    }
};

// The leftmost and rightmost pixel darker than 160 in the middle of each
// line (its central fifth, clear of ascenders and descenders) and strictly
// inside `box` (whose outline the edit draws); (-1, -1) for a line without
// ink there.
std::vector<std::pair<int, int>> line_extents(QImage const& image, std::vector<QRect> const& lines, QRect const& box)
{
    std::vector<std::pair<int, int>> extents;
    for (QRect const& line : lines) {
        std::pair<int, int> found{-1, -1};
        int const top = line.top() + int(line.height() * 0.45);
        int const bottom = std::max(top, line.top() + int(line.height() * 0.65));
        for (int y = std::max(top, 0); y <= bottom && y < image.height(); ++y) {
            for (int x = std::max(box.left() + 1, 0); x < std::min(box.right(), image.width()); ++x) {
                if (qGray(image.pixel(x, y)) < 160) {
                    found.first = found.first < 0 ? x : std::min(found.first, x);
                    found.second = std::max(found.second, x);
                }
            }
        }
        extents.push_back(found);
    }
    return extents;
}

// Five paragraphs of 240 words of many widths, whose lines break at other
// words as soon as their widths drift by a per cent.
QString five_paragraphs()
{
    QStringList const words{QStringLiteral("words"), QStringLiteral("of"), QStringLiteral("many"),
        QStringLiteral("widths"), QStringLiteral("fill"), QStringLiteral("this"), QStringLiteral("box"),
        QStringLiteral("until"), QStringLiteral("it"), QStringLiteral("wraps"), QStringLiteral("them"),
        QStringLiteral("onto"), QStringLiteral("further"), QStringLiteral("lines"), QStringLiteral("and"),
        QStringLiteral("carries"), QStringLiteral("on"), QStringLiteral("with"), QStringLiteral("more"),
        QStringLiteral("typesetting")};
    QStringList paragraphs;
    int n = 0;
    for (int paragraph = 0; paragraph < 5; ++paragraph) {
        QStringList line;
        for (int word = 0; word < 48; ++word) {
            line << words[(n * 7 + n / 3) % words.size()];
            ++n;
        }
        paragraphs << line.join(QLatin1Char(' '));
    }
    return paragraphs.join(QLatin1Char('\n'));
}

TEST_F(TextEditViewByHand, ABoxTextBreaksAtTheWordsItsEditShowsAtEveryZoom)
{
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    for (double const zoom : {0.47, 0.92, 1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        window->reset_document(3000, 2000, Qt::white, "Edit view", 72);
        QCoreApplication::processEvents();
        canvas()->set_zoom_centered(zoom);
        QCoreApplication::processEvents();
        // A box the canvas shows whole, about the document's middle.
        QPoint const middle(1500, 1000);
        QPoint const half(int(340 / zoom), int(260 / zoom));
        key(Qt::Key_T);
        drag_document(middle - half, middle + half);
        ASSERT_NE(editor(), nullptr);
        paste(five_paragraphs());
        show_only_the_text();
        // The drawn lines, from the editor's caret and selection layout;
        // those the box leaves out are neither drawn nor committed.
        QTextCursor const typing = editor()->textCursor();
        QTextCursor all = typing;
        all.select(QTextCursor::Document);
        editor()->setTextCursor(all);
        QRect const box(editor()->viewport()->mapTo(canvas(), QPoint(0, 0)), editor()->viewport()->size());
        std::vector<QRect> lines;
        for (QRect const& rect : text_editor_selection_rects(editor())) {
            QRect const line(editor()->viewport()->mapTo(canvas(), rect.topLeft()), rect.size());
            if (line.bottom() <= box.bottom()) {
                lines.push_back(line);
            }
        }
        editor()->setTextCursor(typing);
        QCoreApplication::processEvents();
        ASSERT_GE(lines.size(), 8u) << "the paragraphs wrap";
        std::vector<std::pair<int, int>> const live = line_extents(canvas()->grab().toImage(), lines, box);
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
        std::vector<std::pair<int, int>> const committed = line_extents(canvas()->grab().toImage(), lines, box);
        // A line broken at another word ends a word's width away; the soft
        // edges of glyphs scaled two ways differ by a pixel or two.
        double const edges = std::max(3.0, 2.0 * zoom);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            SCOPED_TRACE(line);
            ASSERT_GE(live[line].first, 0) << "ink in the line while editing";
            EXPECT_NEAR(committed[line].first, live[line].first, edges);
            EXPECT_NEAR(committed[line].second, live[line].second, edges);
        }
    }
}

TEST_F(TextEditViewByHand, LeadingAndGlyphScalesAtTheirExtremesShowWhileEditingAsTheyCommit)
{
    struct Case {
        char const* name;
        std::function<void(QDialog&)> set;
        // The committed ink of "Ab" on three lines and its inked pixels,
        // against those of the plain text.
        std::function<void(Rect const& ink, Rect const& plain, double coverage)> check;
    };
    auto spin = [](QDialog& dialog, char const* name) { return dialog.findChild<QSpinBox*>(name); };
    std::vector<Case> const cases = {
        {"leading 0.01 pt",
            [](QDialog& dialog) {
                dialog.findChild<QCheckBox*>("textCharacterAutoLeading")->setChecked(false);
                dialog.findChild<QDoubleSpinBox*>("textCharacterLeadingSpin")->setValue(0.01);
            },
            [](Rect const& ink, Rect const& plain, double) {
                EXPECT_LT(ink.height, plain.height / 2) << "the lines overlap";
            }},
        {"leading 100 pt",
            [](QDialog& dialog) {
                dialog.findChild<QCheckBox*>("textCharacterAutoLeading")->setChecked(false);
                dialog.findChild<QDoubleSpinBox*>("textCharacterLeadingSpin")->setValue(100);
            },
            [](Rect const& ink, Rect const& plain, double) { EXPECT_GT(ink.height, plain.height * 3 / 2); }},
        {"horizontal 1000 %", [spin](QDialog& dialog) { spin(dialog, "textCharacterHScaleSpin")->setValue(1000); },
            [](Rect const& ink, Rect const& plain, double coverage) {
                EXPECT_GT(ink.width, plain.width * 8) << "ten times as wide";
                EXPECT_NEAR(ink.height, plain.height, 3) << "and as high";
                EXPECT_GT(coverage, 5.0);
            }},
        {"vertical 1 %", [spin](QDialog& dialog) { spin(dialog, "textCharacterVScaleSpin")->setValue(1); },
            [](Rect const&, Rect const&, double coverage) {
                EXPECT_LT(coverage, 0.2) << "three hairlines, not three lines of letters";
            }},
    };
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(40);
    std::optional<Rect> plain;
    long plain_pixels = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        window->reset_document(600, 400, Qt::white, "Edit view", 72);
        QCoreApplication::processEvents();
        canvas()->set_zoom_centered(0.92);
        QCoreApplication::processEvents();
        if (!plain) {
            key(Qt::Key_T);
            click_document(QPoint(20, 60));
            type_text(QStringLiteral("Ab"));
            for (int more = 0; more < 2; ++more) {
                key(Qt::Key_Return);
                type_text(QStringLiteral("Ab"));
            }
            key(Qt::Key_Return, Qt::ControlModifier);
            plain = committed_ink();
            plain_pixels = committed_inked_pixels();
            ASSERT_TRUE(plain);
            window->reset_document(600, 400, Qt::white, "Edit view", 72);
            QCoreApplication::processEvents();
            canvas()->set_zoom_centered(0.92);
            QCoreApplication::processEvents();
        }
        bool ran = false;
        LiveAndCommitted lines;
        key(Qt::Key_T);
        // The dialog runs its own event loop: the edit is driven inside it.
        auto const driver = test::when_dialog_shown("textCharacterDialog", [&](QDialog& dialog) {
            ran = true;
            click_document(QPoint(20, 60));
            if (editor() == nullptr) {
                ADD_FAILURE() << "the click opened no editor";
                dialog.close();
                return;
            }
            editor()->setFocus();
            QTest::keyClicks(editor(), QStringLiteral("Ab"));
            for (int more = 0; more < 2; ++more) {
                QTest::keyClick(editor(), Qt::Key_Return);
                QTest::keyClicks(editor(), QStringLiteral("Ab"));
            }
            QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
            c.set(dialog);
            editor()->setFocus();
            QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
            // Inside the document's edge, which the canvas outlines.
            lines = live_then_committed(QRect(5, 5, 590, 390));
            dialog.close();
        });
        test::click_in_window(window->findChild<QPushButton*>("textCharacterButton"));
        ASSERT_TRUE(ran);
        expect_same_lines(lines, 0.92);
        std::optional<Rect> const ink = committed_ink();
        ASSERT_TRUE(ink);
        c.check(*ink, *plain, double(committed_inked_pixels()) / double(std::max(plain_pixels, 1L)));
    }
}

TEST_F(TextEditViewByHand, TheEditIsDrawnOnlyOnTheDocument)
{
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    // A zoom whose document edge falls between pixels.
    canvas()->set_zoom_centered(0.74);
    QCoreApplication::processEvents();
    // Where the canvas draws the document, to the pixel.
    QRect const document_on_canvas(canvas()->widget_position_for_document_point(QPoint(0, 0)),
        canvas()->widget_position_for_document_point(QPoint(600, 400)) - QPoint(1, 1));
    key(Qt::Key_T);
    click_document(QPoint(480, 100));
    ASSERT_NE(editor(), nullptr);
    type_text(QStringLiteral("Past the edge"));
    show_only_the_text();
    // Inside the editor's text area, right of the document: the pasteboard.
    QRect const text_area(editor()->viewport()->mapTo(canvas(), QPoint(0, 0)), editor()->viewport()->size());
    ASSERT_GT(text_area.right(), document_on_canvas.right() + 40) << "the text runs past the edge";
    QRect const beyond(QPoint(document_on_canvas.right() + 1, text_area.top() + 1), text_area.bottomRight());
    QRect const within(QPoint(text_area.left(), text_area.top() + 1),
        QPoint(document_on_canvas.right() - 1, text_area.bottom()));
    // The pasteboard as it is without the editor, and with it.
    QTextEdit* const open = editor();
    open->hide();
    QImage const pasteboard = canvas()->grab(beyond).toImage();
    open->show();
    open->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dark_rows_of(canvas()->grab(within).toImage()).empty()) << "the text shows on the document";
    EXPECT_EQ(canvas()->grab(beyond).toImage(), pasteboard) << "no glyph on the pasteboard";

    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(editor()->textCursor().hasSelection());
    QImage const selected = canvas()->grab(beyond).toImage();
    EXPECT_EQ(selected, pasteboard) << "nor the selection's highlight";
}

TEST_F(TextEditViewByHand, ABoxThatHoldsMoreThanItShowsIsMarkedAndShowsOnlyWholeLines)
{
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(24);
    key(Qt::Key_T);
    // A box about three and a half lines high.
    drag_document(QPoint(40, 40), QPoint(400, 140));
    ASSERT_NE(editor(), nullptr);
    type_text(QStringLiteral("One line"));
    ASSERT_NE(handle("textBoxResizeHandleBottomRight"), nullptr);
    EXPECT_FALSE(handle("textBoxResizeHandleBottomRight")->property("velmor.textOverflow").toBool());
    for (char const* line : {"Two", "Three", "Four", "Five"}) {
        key(Qt::Key_Return);
        type_text(QString::fromLatin1(line));
    }
    EXPECT_TRUE(handle("textBoxResizeHandleBottomRight")->property("velmor.textOverflow").toBool())
        << "the corner marks the hidden lines";
    EXPECT_FALSE(handle("textBoxResizeHandleTopLeft")->property("velmor.textOverflow").toBool());

    // Inside the box's outline, which the edit draws, and below it.
    QRect const inside(42, 42, 356, 96);
    QRect const below(30, 143, 400, 100);
    show_only_the_text();
    // The fourth line starts inside the box but is not drawn, nor is its
    // part of a selection.
    QRect const under_the_third(42, 127, 356, 11);
    QImage const unselected = grab_document(under_the_third);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grab_document(under_the_third), unselected) << "no highlight of a line the box leaves out";
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(dark_rows_of(grab_document(below)).empty()) << "no line cut at the box's foot while editing";
    LiveAndCommitted const lines = live_then_committed(inside);
    EXPECT_EQ(lines.live.size(), 3u) << "three whole lines";
    expect_same_lines(lines, 1.0);
    std::optional<Rect> const ink = committed_ink();
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->y + ink->height, 141) << "nothing below the box";
}

} // namespace
