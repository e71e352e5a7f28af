// The tool palette's column and the dock sections' title bars as the window's
// style sheet paints them.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/shown_window_suite.h"

#include <QDockWidget>
#include <QLabel>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

class PaletteAndDockTitlesLook : public test::ShownWindowSuite<PaletteAndDockTitlesLook> {};

// The colour the widget shows at its own point `at`, as the window draws it.
QColor shown_colour(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    return top->grab().toImage().pixelColor(widget->mapTo(top, at));
}

TEST_F(PaletteAndDockTitlesLook, TheToolPalettesSpacerShowsThePalettesOwnColour)
{
    auto* palette = window->findChild<QToolBar*>("toolPalette");
    auto* spacer = window->findChild<QWidget*>("toolPaletteSpacer");
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(spacer, nullptr);
    ASSERT_GT(spacer->height(), 4);
    EXPECT_EQ(shown_colour(spacer, spacer->rect().center()).name().toStdString(), "#535353")
        << "the palette's grey runs through, with no dark box between the tools and the colours";
}

TEST_F(PaletteAndDockTitlesLook, EverySectionsTitleBarLooksTheSame)
{
    auto* layers_label = window->findChild<QLabel*>("layersDockTitleLabel");
    ASSERT_NE(layers_label, nullptr);
    QWidget* layers_title = layers_label->parentWidget();
    QPoint const clear_of_the_text(layers_title->width() - 3, layers_title->height() / 2);
    QColor const background = shown_colour(layers_title, clear_of_the_text);
    EXPECT_GE(layers_label->font().weight(), QFont::DemiBold);
    for (char const* key : {"channels", "history", "properties", "info", "palette"}) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(key) + "DockTitleLabel");
        ASSERT_NE(label, nullptr) << key;
        EXPECT_EQ(label->font().weight(), layers_label->font().weight()) << key;
        QWidget* title = label->parentWidget();
        // Channels lies behind Layers, in the same place.
        if (!title->visibleRegion().isEmpty()) {
            EXPECT_EQ(shown_colour(title, QPoint(title->width() - 3, title->height() / 2)).name().toStdString(),
                background.name().toStdString())
                << key;
        }
    }
}

} // namespace
