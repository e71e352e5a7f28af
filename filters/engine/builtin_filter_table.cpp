/*
 * Joins the per-family filter lists into one table, built on the first call and shared by later
 * ones, and finds entries in it by bare name, without the identifier prefix. The order of the
 * families matters to a lookup only if two entries share a name: the first one wins.
 */
#include "filters/engine/builtin_filter.h"

#include "filters/blur/blur_filters.h"
#include "filters/distort/distort_filters.h"
#include "filters/render/render_filters.h"
#include "filters/sharpen/sharpen_filters.h"
#include "filters/tone/tone_filters.h"

#include <algorithm>

namespace velmor {

namespace {

void append(std::vector<BuiltinFilterImplementation>& all, std::vector<BuiltinFilterImplementation> family)
{
    all.insert(all.end(), family.begin(), family.end());
}

} // namespace

// One line per family. Registration order comes from the catalogue's fixed
// list of names, not from here.
std::vector<BuiltinFilterImplementation> const& builtin_filter_implementations()
{
    static std::vector<BuiltinFilterImplementation> const table = [] {
        std::vector<BuiltinFilterImplementation> all;
        append(all, tone_filter_implementations());
        append(all, blur_filter_implementations());
        append(all, sharpen_filter_implementations());
        append(all, distort_filter_implementations());
        append(all, render_filter_implementations());
        return all;
    }();
    return table;
}

BuiltinFilterImplementation const* find_builtin_filter(std::string_view name)
{
    auto const& table = builtin_filter_implementations();
    auto it = std::find_if(table.begin(), table.end(), [&](auto const& entry) { return entry.name == name; });
    // The pointer leads into the static const table, which never grows or moves, so callers may
    // keep it without owning it.
    return it == table.end() ? nullptr : &*it;
}

} // namespace velmor
