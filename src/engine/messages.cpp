#include "engine/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"

namespace {
FatalErrorHandler gFatalHandler = nullptr;
}

void SetFatalErrorHandler(FatalErrorHandler handler) { gFatalHandler = handler; }

void FatalError(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (gFatalHandler) {
        gFatalHandler(message);
        std::abort();  // a handler that returns must not let the caller go on with bad data
    }
    // The reason reaches the player before anything is released, in any screen mode.
    PlatformMessageBox(WindowTitle.empty() ? "Fatal Error" : WindowTitle.c_str(), message);
    Shutdown();
    std::exit(1);
}
