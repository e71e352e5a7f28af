// A saved Look as the looks folder holds it: a JSON file the user may have
// copied from elsewhere or another program may have written.
//
// The window layer is not part of the fuzz build; the Look codec needs only
// QtCore's JSON and the PSD blend-mode names, so its source is compiled in.
#include "ui/libraries/looks/filter_look_json.cpp"

#include <cstdint>
#include <cstdlib>

namespace {

bool same_fuzzed_recipe(velmor::FilterRecipe const& a, velmor::FilterRecipe const& b)
{
    if (a.entries.size() != b.entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        auto const& x = a.entries[i];
        auto const& y = b.entries[i];
        if (x.enabled != y.enabled || x.opacity != y.opacity || x.blend_mode != y.blend_mode
            || x.invocation.filter_id != y.invocation.filter_id
            || x.invocation.schema_version != y.invocation.schema_version
            || x.invocation.parameters != y.invocation.parameters
            || !(x.invocation.foreground == y.invocation.foreground)
            || !(x.invocation.background == y.invocation.background)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const*>(data), qsizetype(size));
    // The seeds carry this id, so the whole reader is reached.
    QString const base_name = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    std::optional<velmor::ui::FilterLookLibraryEntry> const entry = velmor::ui::read_look_file(bytes, base_name);
    if (!entry) {
        return 0;
    }
    // Whatever the file held stays within the format's limits: written back
    // it is accepted and reads as the same Look.
    if (entry->recipe.entries.size() > velmor::ui::look_recipe_max_entries) {
        std::abort();
    }
    std::optional<QByteArray> const written = velmor::ui::look_file_bytes(*entry);
    if (!written) {
        std::abort();
    }
    std::optional<velmor::ui::FilterLookLibraryEntry> const reread = velmor::ui::read_look_file(*written, base_name);
    if (!reread || reread->name != entry->name || !same_fuzzed_recipe(reread->recipe, entry->recipe)) {
        std::abort();
    }
    return 0;
}
