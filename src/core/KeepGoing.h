// The check that long work asks between its pieces: true goes on, false breaks the work off.
// Every reader, writer and walk that can be stopped takes one of this polarity.
#pragma once

#include <functional>

namespace tabulex {

using KeepGoing = std::function<bool()>;

// Whether the work goes on: an empty check never stops it.
inline bool goesOn(const KeepGoing& keepGoing)
{
    return !keepGoing || keepGoing();
}

}  // namespace tabulex
