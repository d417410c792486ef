/*
 * Turns a click on a production queue row into help, a toggled selection in the entry's queue, or
 * the technology help popup.
 */
#include "screens/queue_rows.h"

#include "engine/input_events.h"
#include "galaxy/build_queue.h"
#include "players/players.h"
#include "screens/tech_help_popup.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

uint32_t QueueEntryOnEvent(QueueEntry* entry, Button* button, uint32_t type) {
    if (!entry || !button) return 0;
    // Tested before the entry is looked at, so an unused row still gives its help.
    if (type == EventLeftClick && IsShiftDown()) {
        ShowHelpText("Allows item to be moved or scrapped.\nRight click to get a description of the technology.");
        return 0;
    }
    BuildQueue* const queue = entry->queue;
    const TechnologyItem* const item = entry->inUse ? TechnologyItemByIndex(entry->item) : nullptr;
    if (!queue || !item) return 0;
    const int32_t row = static_cast<int32_t>(button->userValue);
    if (type == EventLeftClick) {
        PlayGameSound(SoundClick);
        // With row 3 selected, a click on row 3 stores -1, meaning no selection, and a click on
        // row 1 stores 1.
        queue->selected = static_cast<int16_t>(queue->selected == row ? -1 : row);
    } else if (type == EventRightClick && item->technology) {
        // Its Close returns here, whichever popup pointed it elsewhere before.
        PointTechHelpReturnAt(ProductionPageId);
        // The return page has to be set before the help opens, since other popups set it too.
        ShowItemTechHelp(item);
    }
    return 0;
}
