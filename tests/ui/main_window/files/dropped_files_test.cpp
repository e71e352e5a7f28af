/*
 * Checks which URLs of a drag collect_openable_dropped_files passes on, using real files in a
 * temporary folder and drags that hold nothing to open.
 */
#include "ui/main_window/files/dropped_files.h"

#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(DroppedFiles, KeepsOpenableLocalFilesOnceInDragOrder)
{
    velmor::test::test_application();
    QTemporaryDir folder;
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // PNG bytes under a name that says nothing: the file is expected in the result, so its content
    // counts and not just its extension.
    ASSERT_TRUE(picture.save(folder.filePath("picture.dat"), "PNG"));
    ASSERT_TRUE(picture.save(folder.filePath("b.png")));
    QFile text(folder.filePath("readme.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain words");
    text.close();
    // A file of zero bytes has no content to recognise, yet it is expected in the result, so here
    // the .psd name is enough.
    QFile psd(folder.filePath("empty.psd"));
    ASSERT_TRUE(psd.open(QIODevice::WriteOnly));
    psd.close();
    QDir(folder.path()).mkdir("folder.png");

    QMimeData mime;
    // Eight URLs, three results: b.png comes twice and keeps its first place, while the folder
    // with an image name, the text file, the web address and the missing file drop out.
    mime.setUrls({QUrl::fromLocalFile(folder.filePath("b.png")), QUrl::fromLocalFile(folder.filePath("folder.png")),
        QUrl::fromLocalFile(folder.filePath("readme.txt")), QUrl("https://example.invalid/c.png"),
        QUrl::fromLocalFile(folder.filePath("picture.dat")), QUrl::fromLocalFile(folder.filePath("b.png")),
        QUrl::fromLocalFile(folder.filePath("empty.psd")), QUrl::fromLocalFile(folder.filePath("missing.png"))});
    EXPECT_EQ(collect_openable_dropped_files(&mime),
        (QStringList{folder.filePath("b.png"), folder.filePath("picture.dat"), folder.filePath("empty.psd")}));

    QMimeData nothing;
    nothing.setUrls({QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(folder.filePath("readme.txt"))});
    EXPECT_TRUE(collect_openable_dropped_files(&nothing).isEmpty());
    QMimeData words;
    words.setText("b.png");
    EXPECT_TRUE(collect_openable_dropped_files(&words).isEmpty());
    EXPECT_TRUE(collect_openable_dropped_files(nullptr).isEmpty());
}

} // namespace
