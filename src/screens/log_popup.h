// The log popup: the last 16 messages of the event line, newest first, a row centring the solar
// view on its message's place, or the last 16 attacks of the combat log; a button switches
// between them. Its choice outlives the popup: the main view's reset before a new game or load
// sets it back. The console and the G key open it.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

// 0: the message log, 1: the attack log.
extern uint32_t AttackLogShown;

class LogEntryHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class LogToggleHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button* button) override;
};

class LogPopup : public Page {
public:
    explicit LogPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override { Draw(); }
    void Close() override;
    uint32_t Draw() override;
};

LogPopup* LogPopupInit(int32_t pageId);
// A message row for log entry `entry` (0 the oldest); disabled when the message has no place.
void MakeLogEntryButton(Button* button, int32_t entry);
void MakeLogToggleButton(Button* button);
