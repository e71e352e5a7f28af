#pragma once

#include <functional>
#include <utility>

namespace velmor::ui {

// Calls `hook` when it is set. A hook left empty at assembly does nothing and
// gives its result type's empty value (false, null, zero), so a family can be
// built with only the hooks a caller cares about.
template <typename Result, typename... Params, typename... Args>
Result call_if_set(std::function<Result(Params...)> const& hook, Args&&... args)
{
    if (!hook) {
        return Result();
    }
    return hook(std::forward<Args>(args)...);
}

} // namespace velmor::ui
