// The stop poll of a whole-text walk that runs outside the frame's own per-row loop.
#pragma once

#include <functional>

namespace tabulex::ops {

// Asked once per row (or per cut) with the walk's progress position; false breaks the walk off.
using Poll = std::function<bool(long long position)>;

inline bool keepGoing(const Poll& poll, long long position)
{
    return !poll || poll(position);
}

}  // namespace tabulex::ops
