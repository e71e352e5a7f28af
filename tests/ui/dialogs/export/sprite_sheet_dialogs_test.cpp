#include "ui/dialogs/export/sprite_sheet_dialogs.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Hands the next modal dialog to `steps`; a dialog they leave open is accepted.
void when_sprite_dialog_opens(QString const& name, std::function<void(QDialog&)> steps)
{
    QTimer::singleShot(0, [name, steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), name);
        steps(*dialog);
        if (dialog->isVisible()) {
            dialog->accept();
        }
    });
}

QSpinBox* sprite_spin(QDialog& dialog, char const* name)
{
    auto* spin = dialog.findChild<QSpinBox*>(QLatin1String(name));
    EXPECT_NE(spin, nullptr) << name;
    return spin;
}

TEST(SpriteSheetDialogs, ExportStartsNearASquareGrid)
{
    test::test_application();
    struct Case {
        int frames;
        int columns;
    };
    for (Case const c : {Case{7, 3}, Case{1, 1}, Case{0, 1}, Case{16, 4}, Case{5000, 64}}) {
        when_sprite_dialog_opens(QStringLiteral("spriteSheetExportDialog"), [c](QDialog& dialog) {
            EXPECT_EQ(sprite_spin(dialog, "spriteSheetColumnsSpin")->value(), c.columns) << c.frames;
            sprite_spin(dialog, "spriteSheetPaddingSpin")->setValue(2);
        });
        std::optional<SpriteSheetExportOptions> const options = prompt_sprite_sheet_export_options(nullptr, c.frames);
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->columns, c.columns);
        EXPECT_EQ(options->padding, 2);
        EXPECT_TRUE(options->transparent_background);
    }
    when_sprite_dialog_opens(QStringLiteral("spriteSheetExportDialog"), [](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(prompt_sprite_sheet_export_options(nullptr, 3).has_value());
}

TEST(SpriteSheetDialogs, ImportCountsTheCellsAndOffersOkOnlyForSome)
{
    test::test_application();
    when_sprite_dialog_opens(QStringLiteral("spriteSheetImportDialog"), [](QDialog& dialog) {
        auto* count = dialog.findChild<QLabel*>(QStringLiteral("spriteSheetCountLabel"));
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), QStringLiteral("3 x 1 = 3 cells"));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(sprite_spin(dialog, "spriteSheetCellHeightSpin")->maximum(), 32);
        sprite_spin(dialog, "spriteSheetMarginSpin")->setValue(40);
        EXPECT_EQ(count->text(), QStringLiteral("0 x 0 = 0 cells"));
        EXPECT_FALSE(ok->isEnabled());
        sprite_spin(dialog, "spriteSheetMarginSpin")->setValue(2);
        sprite_spin(dialog, "spriteSheetSpacingSpin")->setValue(1);
        sprite_spin(dialog, "spriteSheetCellWidthSpin")->setValue(20);
        sprite_spin(dialog, "spriteSheetCellHeightSpin")->setValue(20);
        EXPECT_EQ(count->text(), QStringLiteral("4 x 1 = 4 cells"));
    });
    std::optional<SpriteSheetImportOptions> const options = prompt_sprite_sheet_import_options(nullptr, QSize(100, 32));
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->cell_width, 20);
    EXPECT_EQ(options->cell_height, 20);
    EXPECT_EQ(options->margin, 2);
    EXPECT_EQ(options->spacing, 1);
}

} // namespace
