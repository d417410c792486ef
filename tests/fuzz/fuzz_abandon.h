// The fuzz targets' way out of a loader's fatal error: the handler throws, the target catches
// and drops the input, so a refused file counts as handled rather than ending the run.
#pragma once
#include <stdexcept>

#include "engine/messages.h"

namespace fuzzabandon {

struct Abandoned : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Abandon(const char* message) { throw Abandoned(message); }

inline void Install() { SetFatalErrorHandler(Abandon); }

}  // namespace fuzzabandon
