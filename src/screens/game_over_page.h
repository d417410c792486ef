// The end of a game: the summary picture GameOver draws once (the greyed last view, "GAME OVER",
// the result lines and every civilization's units built and lost) in a screen-sized buffer of its
// own, and the Game Over page (26) that shows it with the top bar in place of the main view. The
// shell's GameOver draws the summary; the solar view draws into the buffer while the game is over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// lost: 1 when the human player was destroyed, 0 when it conquered the galaxy.
void DrawGameOverSummary(uint32_t lost);
// One text of the summary: centred on the screen's width, or left-aligned from x 86, on its row.
struct SummaryLine {
    int32_t row;
    uint16_t colour;
    bool centred;
    std::string text;
};
// The texts the summary draws over the greyed view, top to bottom.
std::vector<SummaryLine> GameOverSummaryLines(uint32_t lost);
// The summary's buffer (screen-sized, kept for the run); none before the first summary.
uint16_t* GetGameOverPicture();
// Builds the page (id 26) once; it lives for the run.
void BuildGameOverPage();
