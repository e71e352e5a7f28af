#pragma once

#include <QString>

namespace velmor::ui {

// A name shown where the toolkit reads "&" as a mnemonic mark (button and
// check box texts, group box titles, tabs, menu entries): every "&" doubled,
// so "Bevel & Emboss" shows its ampersand instead of underlining the "E".
// Labels without a buddy, list rows and window titles show "&" as it is and
// take the name unchanged.
QString literal_mnemonic_text(QString const& name);

} // namespace velmor::ui
