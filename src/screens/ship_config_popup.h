// The ship configuration popup: the docking configuration of the focused starship, the list of
// components it wants aboard with their facing. The popup edits a working copy and writes it back
// only through "Use this configuration!"; a copy button takes another ship's configuration. The
// production popup is its sister for worlds.
#pragma once
#include <cstdint>
#include <vector>

#include "screens/popups/item_list_popup.h"

class Starship;
class TechnologyItem;

class ShipConfigPopup : public ItemListPopup {
public:
    explicit ShipConfigPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    void Reset() override;

private:
    bool FocusIsSibling() const override;
    bool FocusIsOwn() const override;
};

ShipConfigPopup* ShipConfigPopupInit(int32_t pageId);

// The working configuration: serial + 1 and mount byte (0 forward, 1 aft, 4 no facing) per entry.
extern std::vector<uint8_t> ConfigTypes;
extern std::vector<uint8_t> ConfigMounts;
extern int16_t ConfigFreeSlots;
extern uint8_t ConfigChanged;
// 1-based; 0 none.
extern int32_t SelectedConfigEntry;
extern uint8_t ConfigReload;
extern uint8_t ConfigKeepOnReturn;
extern int32_t CopyCandidateIndex;
extern Starship* CopySourceShip;
extern Starship* ConfigLastFocus;
// The items that may be added, serial + 1 each.
extern std::vector<uint8_t> ShipConfigChoices;

constexpr int32_t ShipConfigChoiceRows = ChoiceRows;

// Each needs the human player with a starship in focus; the int results are 1 when something
// changed.
void BuildShipConfigChoices();
void SyncShipConfigChoicesPage();
void NextShipConfigChoicesPage();
int32_t AddToShipConfig(int32_t index);
int32_t RemoveSelectedConfigEntry();
int32_t ToggleSelectedFacing();
int32_t ApplyShipConfig();
int32_t CopyConfigFromCandidate();
Starship* CurrentCopyCandidate();
Starship* PrevCopyCandidate();
Starship* NextCopyCandidate();
// Entries are 0-based here; a type of none for an entry outside the list or naming no type.
int32_t ConfigEntryIsForward(int32_t entry);
const TechnologyItem* ConfigEntryType(int32_t entry);
// The popup shows the spacedock's build list for the focused ship instead of the choices.
bool ShipConfigBuilding(const Starship* ship);
