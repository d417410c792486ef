// The production popup: the focused world's build queue of at most six orders, the list of what
// the world can be ordered to build, and its installed components with "Scrap". Orders are paid
// when they enter the queue and refunded when removed. The ship configuration popup is its
// sister for starships; the C key and the console open it.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "screens/popups/item_list_popup.h"

class TechnologyItem;

class ProductionPopup : public ItemListPopup {
public:
    explicit ProductionPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    void Reset() override;

private:
    bool FocusIsSibling() const override;
    bool FocusIsOwn() const override;
};

ProductionPopup* ProductionPopupInit(int32_t pageId);

// 1 while the popup lists the items to add, 0 while it shows the queue.
extern uint8_t ProductionChoosing;
// 1-based line of the Item Slots list; 0 none.
extern int32_t SelectedWorldComponent;
// What the focused world can be ordered to build, serial + 1 each (read unsigned); rebuilt at
// every draw.
extern ByteArray ProductionChoices;

constexpr int32_t ProductionChoiceRows = ChoiceRows;
// Worlds carry at most this many component lines.
constexpr int32_t ProductionComponentLines = 20;

// Each needs the human player with a world in focus; 1 when something changed.
int32_t AddProductionChoice(int32_t index);
int32_t RemoveSelectedQueueEntry();
int32_t MoveSelectedQueueEntry(int32_t up);
void NextProductionChoicesPage();
void SyncProductionChoicesPage();
// One choice line: its colours and text (text holds at least 96 characters).
void LabelProductionChoice(Button* button, const TechnologyItem* item, char* text);
// "$%d" below 10000, else "$%dk" in thousands.
void FormatItemCost(char* out, int32_t size, int32_t cost);
