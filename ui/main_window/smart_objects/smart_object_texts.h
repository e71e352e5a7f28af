#pragma once

#include <QCoreApplication>

namespace velmor::ui {

// The two translation contexts of the smart object commands and the Smart
// Filter dialogs, shared by the files of each so their texts stay together in
// the catalogue, in the form lupdate reads.
struct SmartObjectTexts {
    Q_DECLARE_TR_FUNCTIONS(SmartObjectCommands)
};

struct SmartFilterTexts {
    Q_DECLARE_TR_FUNCTIONS(SmartFilterDialogs)
};

} // namespace velmor::ui
