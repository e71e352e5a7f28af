// The sidecar of a GRD file the gradient library keeps as it is (several
// gradients, or one written by another program), as the library reads it
// from the user's folder.
//
// The window layer is not part of the fuzz build; the sidecar reader needs
// only QtCore's JSON, so its source file is compiled in here.
#include "ui/libraries/gradients/gradient_file_sidecar.cpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using velmor::ui::GradientFileMember;
    QByteArray const bytes(reinterpret_cast<char const*>(data), qsizetype(size));
    auto const read = velmor::ui::read_gradient_file_sidecar(bytes);
    if (!read) {
        return 0;
    }
    // Whatever the file held, names and folders come back trimmed, and the
    // library's own sidecar of them reads to the same gradients.
    std::vector<GradientFileMember> members;
    for (std::optional<GradientFileMember> const& member : *read) {
        if (member && (member->name != member->name.trimmed() || member->folder != member->folder.trimmed())) {
            std::abort();
        }
        members.push_back(member.value_or(GradientFileMember{}));
    }
    auto const again = velmor::ui::read_gradient_file_sidecar(velmor::ui::gradient_file_sidecar_bytes(members));
    if (!again || again->size() != members.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::optional<GradientFileMember> const& back = (*again)[i];
        if (!back || back->removed != members[i].removed
            || (!back->removed && (back->name != members[i].name || back->folder != members[i].folder))) {
            std::abort();
        }
    }
    return 0;
}
