// The in-game text box: a framed message drawn over the frame at every present while shown,
// with an optional timeout in frames. The game pauses its clock while it is up.
#pragma once

void DrawTextBox();
