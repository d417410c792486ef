// The advisors popup: suggestions for the human player worked out from the game each time it
// opens (what to research, build, train or do next), ten at a time with "... More ..." paging a
// longer list. Some advices are about one starship or world; those go once the unit is gone.
// The console opens it; it lives for the run.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "ui/button_handler.h"
#include "ui/page.h"

struct Rect;

// Advice kinds, same order and length as AdviceObjects (null, or the unit the advice is about).
extern ByteArray AdviceKinds;
extern PtrList AdviceObjects;
extern int32_t AdviceFirst;
extern uint32_t AdviceScrolls;
extern int32_t AdvicePruneDate;

class MoreAdviceHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class AdvisorsPopup : public Page {
public:
    explicit AdvisorsPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    void Reset() override;
};

AdvisorsPopup* AdvisorsPopupInit(int32_t pageId);
// The human player's advices anew, both lists emptied first.
void BuildAdviceList();
int32_t AdviceCount();
// The kind of advice i, 0 outside the list.
int32_t AdviceKindAt(int32_t i);
// advance 1 moves on by ten; the first shown wraps to 0 after the end and the last page holds
// the final ten.
void ScrollAdvice(int32_t advance);
// Once per date unit: the advices about a unit that is no longer live go.
void PruneAdvice();
// Draws advice i's lines from the rectangle down (15 pixels a line) or, with a counter, only adds
// their number to it.
void AdviceLines(int32_t index, Rect* rect, uint16_t colour, int32_t* counter);
// The text of line 0 or 1 of advice i; empty when the advice has no such line.
const char* AdviceLineText(int32_t index, int32_t line);
