// Engine messages: the fatal-error stop every loader uses, info message boxes, the in-game text
// box, the debug log, file listing and the string helpers shared by all subsystems.
#pragma once
#include <cstdint>

// Shows the reason (message box and standard error), shuts the engine down and ends the program.
// Loaders pass "<loader>: <reason>". printf-style.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests and fuzz targets replace the ending: the handler receives the formatted message and must
// not return (it throws or jumps back). Null restores the normal ending.
using FatalErrorHandler = void (*)(const char* message);
void SetFatalErrorHandler(FatalErrorHandler handler);
