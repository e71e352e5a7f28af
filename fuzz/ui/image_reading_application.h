#pragma once

// The application that targets reading pictures through the toolkit start
// once: offscreen, with the image reader's allocation limit set as at the
// program's start-up (big enough for real photos, bounded for hostile headers).
#include <QGuiApplication>
#include <QImageReader>

namespace velmor::fuzz {

inline void start_image_reading_application(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    QImageReader::setAllocationLimit(512);
}

} // namespace velmor::fuzz
