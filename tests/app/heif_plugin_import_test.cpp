// The app tests read images through the toolkit as the program does, so they
// import the static HEIF plugin like main() does.
#include <QImageReader>
#include <QtPlugin>

#include <gtest/gtest.h>

Q_IMPORT_PLUGIN(VelmorHeifPlugin)

namespace {

TEST(HeifPluginImport, TheToolkitReaderListsHeif)
{
    auto const formats = QImageReader::supportedImageFormats();
    EXPECT_TRUE(formats.contains("heic"));
    EXPECT_TRUE(formats.contains("heif"));
    EXPECT_TRUE(formats.contains("hif"));
}

} // namespace
