// The help box: Shift+click on any control shows its help text in the engine's text box under
// "What does this do?" instead of acting. Handlers and pages call it.
#pragma once

// The text may hold line breaks; it is shown as it is (never read as a format).
void ShowHelpText(const char* text);
