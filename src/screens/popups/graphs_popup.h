// The comparison graphs popup: one of five statistics of the civilizations over the last 500
// years (the players' graph history, sampled every 5 years), a line per player in the player's
// colour, with buttons choosing the statistic and each player's line. On the harder skills only
// the human and the players it spies on can be shown. The console opens it; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

struct Rect;

constexpr int32_t GraphKinds = 5;
constexpr int32_t GraphLinePlayers = 8;

// 0 resources, 1 cash flow, 2 population, 3 score, 4 technologies.
extern int32_t SelectedGraph;
// Whether the line of player id index + 1 is drawn.
extern uint8_t GraphPlayerShown[GraphLinePlayers];

class GraphKindHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class GraphPlayerHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class GraphsPopup : public Page {
public:
    explicit GraphsPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override { Draw(); }
    uint32_t Draw() override;
    void Reset() override;
};

GraphsPopup* GraphsPopupInit(int32_t pageId);

// m rounded up at its leading digit, at least 10: 7 gives 10, 11 20, 95 100, 2345 3000.
int64_t GraphScaleTop(int64_t m);
// The line of player index is hidden by the spy rule: on the harder skills the human sees only
// its own line and those of the players it has spies on.
bool GraphPlayerHidden(int32_t index);
// The plot: black ground, title, caption, grid with labels and years, and the shown lines.
void DrawComparisonGraph(const Rect& rect);
// The grid values of the selected statistic at the last draw: line k (0 the bottom) carries
// label k; the zero line's number.
struct GraphScale {
    int64_t labels[11] = {};
    int32_t zeroLine = 0;
};
extern GraphScale LastGraphScale;
