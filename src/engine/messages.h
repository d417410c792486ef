// Engine messages: the fatal-error stop every loader uses, info messages, the debug log and the
// shell services (opening a document, minimising the window) shared by all subsystems. The
// in-game text box is in text_box.h, file listing in file_list.h, string helpers in strings.h.
#pragma once
#include <cstdint>

// Shows the reason (message box and standard error), shuts the engine down and ends the program.
// Loaders pass "<loader>: <reason>". printf-style.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests and fuzz targets replace the ending: the handler receives the formatted message and must
// not return (it throws or jumps back). Null restores the normal ending.
using FatalErrorHandler = void (*)(const char* message);
void SetFatalErrorHandler(FatalErrorHandler handler);

// The formatted text (at most 4,099 characters, cut beyond) in the text box titled "Info" while
// the window exists, else in a message box.
void InfoMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Asks the desktop to open a document (folder + file when the file is relative); 1 on success.
// The parameters cannot be passed on this platform. With minimise the window is minimised after,
// whatever the result.
int32_t OpenDocument(const char* file, const char* parameters, const char* folder, int32_t minimise);
void MinimizeWindow();

// Debug log: written only while DebugLogOn is set and a log file is open; with DebugLogReopen
// the file is reopened after each line so that every line reaches the disk.
extern uint16_t DebugLogOn;
extern uint16_t DebugLogReopen;
// Opens (appending) the log file; false when it cannot be opened.
bool DebugLogOpen(const char* path);
void DebugLogClose();
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
