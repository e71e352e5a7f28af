#include "ui/main_window/document_opening.h"

#include "ui/main_window/files/document_loading.h"

namespace velmor::ui {

Document read_document_for_opening(QString const& path, QStringList& warnings)
{
    OpenDocumentResult result = load_document_for_open(path);
    warnings << result.notes;
    return std::move(result.document);
}

} // namespace velmor::ui
