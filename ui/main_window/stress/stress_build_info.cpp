// Compiled alone with the build type and source revision CMake found, so a
// new commit recompiles this file only.
#include "ui/main_window/stress/stress_machine_facts.h"

#ifndef VELMOR_BUILD_TYPE
#define VELMOR_BUILD_TYPE ""
#endif
#ifndef VELMOR_SOURCE_REVISION
#define VELMOR_SOURCE_REVISION ""
#endif

namespace velmor::ui {

QString stress_build_type()
{
    QString const type = QString::fromLatin1(VELMOR_BUILD_TYPE).toLower();
    return type.isEmpty() ? QStringLiteral("unknown") : type;
}

QString stress_source_revision()
{
    return QString::fromLatin1(VELMOR_SOURCE_REVISION);
}

} // namespace velmor::ui
