// Action rows of the unit popups: one handler per component that offers an action ("Engage
// Tractor Beam", a weapon's fire order, ...). Popups rebuild their rows often, so handlers are
// recycled through one free list and never freed.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "ui/button_handler.h"

class ActionHandler;

// Answers a click on the row: nonzero when handled.
using ActionCallback = uint32_t (*)(ActionHandler* handler, Button* button, uint32_t type);

constexpr int32_t ActionTextCount = 3;
constexpr int32_t ActionTextSize = 64;
constexpr uint16_t NoActionId = 65535;

class ActionHandler : public ButtonHandler {
public:
    ActionHandler();
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button* button) override;
    void OnDrop(Button* dragged, Button* target) override;
    uint32_t CanDrag(Button* button) override;

    void* userData = nullptr;  // the component (or other record) the row acts on; not owned
    ActionCallback callback = nullptr;
    char texts[ActionTextCount][ActionTextSize] = {};
    uint16_t colours[ActionTextCount] = {};
    uint16_t id = NoActionId;  // serial index of the type that made the row
};

// Handlers not shown by any popup.
extern PtrList ActionHandlerFreeList;

void ActionHandlerReset(ActionHandler* handler);
void SetActionHandler(ActionHandler* handler, ActionCallback callback, void* userData, uint16_t id);
// A recycled handler (or a new one), reset, set and appended to the list.
ActionHandler* TakeActionHandler(PtrList* list, ActionCallback callback, void* userData, uint16_t id);
void GiveBackActionHandler(PtrList* list, ActionHandler* handler);
// Hands every handler of the list back, in the list's order.
void ReleaseActionHandlers(PtrList* list);
void ActionHandlerListDestroy(PtrList* list);
inline ActionHandler* ActionHandlerAt(const PtrList* list, int32_t index) {
    return PtrListGetPtr<ActionHandler>(list, index);
}
