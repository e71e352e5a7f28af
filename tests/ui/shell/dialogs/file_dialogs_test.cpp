#include "ui/shell/dialogs/file_dialogs.h"

#include "tests/support/qt_test_application.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(FileDialogs, OffscreenDialogsAreTheToolkitsOwnAndStartAtThePath)
{
    velmor::test::test_application();
    QTemporaryDir folder;
    QString const file = folder.filePath("picture.png");
    QFile(file).open(QIODevice::WriteOnly);

    QFileDialog open;
    configure_file_dialog(open, "openDialog", file, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, nullptr);
    EXPECT_EQ(open.objectName(), "openDialog");
    EXPECT_TRUE(open.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(open.size(), QSize(760, 520));
    EXPECT_EQ(open.directory().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(open.findChild<QLineEdit*>("fileNameEdit")->text(), "picture.png");

    QFileDialog save;
    QString const filter = "PSD (*.psd)";
    configure_file_dialog(save, QString(), folder.filePath("missing/new.psd"), QFileDialog::AcceptSave,
        QFileDialog::AnyFile, &filter);
    // A folder that does not exist is not entered, but the name is proposed.
    EXPECT_EQ(save.findChild<QLineEdit*>("fileNameEdit")->text(), "new.psd");
}

TEST(FileDialogs, RecentNamesReplaceTheFileNameField)
{
    velmor::test::test_application();
    QTemporaryDir first;
    QTemporaryDir second;
    QFileDialog dialog;
    configure_file_dialog(dialog, QString(), first.filePath("draft.psd"), QFileDialog::AcceptSave,
        QFileDialog::AnyFile, nullptr);
    QString const recent = second.filePath("poster.psd");
    ASSERT_TRUE(install_recent_file_name_combo(dialog, {recent, "", recent}));

    auto* combo = dialog.findChild<QComboBox*>("saveAsRecentFileNameCombo");
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(combo && name);
    EXPECT_EQ(combo->count(), 1); // empty entries and repeats dropped
    EXPECT_EQ(combo->itemData(0).toString(), recent);
    EXPECT_EQ(combo->currentText(), "draft.psd");
    EXPECT_TRUE(name->isHidden());

    combo->setEditText("typed.psd");
    EXPECT_EQ(name->text(), "typed.psd");

    emit combo->activated(0);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(second.path()).absolutePath());
    EXPECT_EQ(name->text(), "poster.psd");

    QFileDialog without;
    configure_file_dialog(without, QString(), QString(), QFileDialog::AcceptSave, QFileDialog::AnyFile, nullptr);
    EXPECT_FALSE(install_recent_file_name_combo(without, {}));
    EXPECT_EQ(without.findChild<QComboBox*>("saveAsRecentFileNameCombo"), nullptr);
}

} // namespace
