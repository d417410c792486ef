#include "engine/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"

uint16_t DebugLogOn = 0;
uint16_t DebugLogReopen = 0;

namespace {
FatalErrorHandler gFatalHandler = nullptr;
bool gStopping = false;

FILE* gDebugLogFile = nullptr;
std::string gDebugLogPath;

constexpr size_t InfoBufferSize = 4100;
constexpr size_t DebugBufferSize = 1024;
}  // namespace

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
    // A failure while shutting down after the first one ends at once: the reason is out already.
    if (gStopping) std::_Exit(1);
    gStopping = true;
    // The reason reaches the player before anything is released, in any screen mode: a box the
    // desktop shows over the full-screen window, and standard error.
    PlatformMessageBox("Fatal Error", message);
    std::fflush(stderr);
    Shutdown();
    std::exit(1);
}

void InfoMessage(const char* format, ...) {
    char text[InfoBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (PlatformHasWindow()) ShowTextBox(text, "Info");
    else PlatformMessageBox("Info", text);
}

int32_t OpenDocument(const char* file, const char* /*parameters*/, const char* folder, int32_t minimise) {
    int32_t opened = 0;
    if (file && *file) {
        std::string path = file;
        if (path[0] != '/' && folder && *folder) {
            path = folder;
            if (path.back() != '/') path += '/';
            path += file;
        }
        opened = PlatformOpenDocument(path) ? 1 : 0;
    }
    if (minimise) MinimizeWindow();
    return opened;
}

void MinimizeWindow() { PlatformMinimiseWindow(); }

bool DebugLogOpen(const char* path) {
    DebugLogClose();
    if (!path) return false;
    gDebugLogFile = std::fopen(path, "a");
    if (!gDebugLogFile) return false;
    gDebugLogPath = path;
    return true;
}

void DebugLogClose() {
    if (gDebugLogFile) std::fclose(gDebugLogFile);
    gDebugLogFile = nullptr;
}

void DebugLog(const char* format, ...) {
    if (!DebugLogOn || !gDebugLogFile) return;
    char text[DebugBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (std::fputs(text, gDebugLogFile) < 0) {
        // A log that cannot be written is dropped rather than retried every line.
        DebugLogClose();
        return;
    }
    if (DebugLogReopen) {
        std::fclose(gDebugLogFile);
        gDebugLogFile = std::fopen(gDebugLogPath.c_str(), "a");
    }
}
