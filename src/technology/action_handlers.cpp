/*
 * Supplies popup rows with handler objects and recycles them through a shared free list.
 * TakeActionHandler moves a handler from there to a popup's list, and the release functions move
 * it back, so outside those calls a handler should sit in one list only.
 */
#include "technology/action_handlers.h"

PtrList ActionHandlerFreeList;

ActionHandler::ActionHandler() { ActionHandlerReset(this); }

// A row without a callback reports the event as not handled.
uint32_t ActionHandler::OnEvent(Button* button, uint32_t type) { return callback ? callback(this, button, type) : 0; }

uint32_t ActionHandler::Refresh(Button*) { return 0; }

void ActionHandler::OnDrop(Button*, Button*) {}

uint32_t ActionHandler::CanDrag(Button*) { return 1; }

// Leaves userData as it was; SetActionHandler must follow before the row is used.
void ActionHandlerReset(ActionHandler* handler) {
    handler->callback = nullptr;
    handler->id = NoActionId;
    for (int32_t i = 0; i < ActionTextCount; ++i) {
        handler->colours[i] = 0;
        handler->texts[i][0] = '\0';
    }
}

void SetActionHandler(ActionHandler* handler, ActionCallback callback, void* userData, uint16_t id) {
    handler->callback = callback;
    handler->userData = userData;
    handler->id = id;
}

ActionHandler* TakeActionHandler(PtrList* list, ActionCallback callback, void* userData, uint16_t id) {
    ActionHandler* handler = nullptr;
    const int32_t spare = PtrListCount(&ActionHandlerFreeList);
    // Takes from the end, so the handler given back last is reused first.
    if (spare > 0) {
        handler = ActionHandlerAt(&ActionHandlerFreeList, spare - 1);
        PtrListRemoveAt(&ActionHandlerFreeList, spare - 1);
        ActionHandlerReset(handler);
    } else {
        handler = new ActionHandler();
    }
    SetActionHandler(handler, callback, userData, id);
    PtrListAppendPtr(list, handler);
    return handler;
}

// Call once per handler: a second entry in the free list would let two rows share one object.
void GiveBackActionHandler(PtrList* list, ActionHandler* handler) {
    PtrListAppendPtr(&ActionHandlerFreeList, handler);
    PtrListRemoveValue(list, reinterpret_cast<uintptr_t>(handler));
}

void ReleaseActionHandlers(PtrList* list) {
    while (PtrListCount(list) > 0) {
        PtrListAppend(&ActionHandlerFreeList, PtrListGetAt(list, 0));
        PtrListRemoveAt(list, 0);
    }
}

void ActionHandlerListDestroy(PtrList* list) {
    // Must come first, as freeing the list would lose its pointers to the handlers.
    ReleaseActionHandlers(list);
    PtrListFree(list);
}
