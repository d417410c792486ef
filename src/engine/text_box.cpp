#include "engine/text_box.h"

// Nothing is shown until the text box is built.
void DrawTextBox() {}
