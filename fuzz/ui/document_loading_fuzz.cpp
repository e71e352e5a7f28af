// Any file handed to File > Open, by whatever name: the loader picks its
// reader from the suffix (Photoshop, a built-in handler with the toolkit as
// fall-back, or the toolkit), so each input is tried under one suffix chosen
// by its first byte. A failure must be an exception, never a crash.
//
// The window layer is not part of the fuzz build; the loader needs only the
// formats and QtGui, so its source files are compiled in here.
#include "ui/main_window/files/document_loading.cpp"
#include "ui/main_window/files/import_note_translation.cpp"
#include "ui/shell/smart_objects/smart_object_paths.cpp"
#include "fuzz/ui/image_reading_application.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    velmor::fuzz::start_image_reading_application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static QTemporaryDir folder;
    static char const* const suffixes[] = {"psd", "psb", "png", "gif", "ico", "cur", "tga", "bmp", "pcx", "lbm",
        "aseprite", "heic", "jpg", "tif", "webp", "dat", ""};
    constexpr std::size_t count = sizeof(suffixes) / sizeof(suffixes[0]);
    if (size == 0) {
        return 0;
    }
    QString const suffix = QString::fromLatin1(suffixes[data[0] % count]);
    QString const path = folder.filePath(suffix.isEmpty() ? QStringLiteral("input") : QStringLiteral("input.") + suffix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0;
    }
    file.write(reinterpret_cast<char const*>(data + 1), qint64(size - 1));
    file.close();
    try {
        velmor::ui::OpenDocumentResult const result = velmor::ui::load_document_for_open(path);
        (void)result.document.width();
    } catch (std::exception const&) {
    }
    return 0;
}
