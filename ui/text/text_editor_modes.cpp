// The two readings of the inline editor's dynamic properties; kept apart
// from the metadata code, which needs no widgets.
#include "ui/text/text_layer_metadata.h"

#include <QTextEdit>

#include <cmath>

namespace velmor::ui {

bool text_editor_uses_photoshop_layout(QTextEdit const* editor)
{
    return editor != nullptr && editor->property("velmor.textLayoutMode").toString() == QLatin1String("photoshop");
}

double text_editor_size_display_scale(QTextEdit const* editor)
{
    if (editor == nullptr) {
        return 1.0;
    }
    bool ok = false;
    double const scale = editor->property("velmor.textSizeDisplayScale").toDouble(&ok);
    return ok && std::isfinite(scale) && scale > 0.01 ? scale : 1.0;
}

} // namespace velmor::ui
