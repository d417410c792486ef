// The Diplomacy screen: the full page on which the human compares itself with one opponent (its
// figures, relations and trust), hails its homeworld, blocks its calls and runs the espionage
// panel (recruit and retire spies, missions, the world to sabotage). The page owns the sabotage
// choice and the world list; the opponent is SelectedOpponentId. It lives for the run.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "ui/button_handler.h"
#include "ui/page.h"

class Player;

extern int32_t SabotageWorldIndex;
extern ByteArray SabotageWorldList;
extern int32_t SabotageListScrolls;
extern int32_t SabotageListOffset;

// The page arguments of the technology deals list and the star system pick, set just before
// either opens: whose items are listed and the page shown after a pick or "Close".
extern uint16_t TechDealPlayer;
extern uint16_t TechDealReturnPage;
extern uint16_t StarPickPlayer;
extern uint16_t StarPickReturnPage;

// Point both pick pages at the human, at the selected opponent, or at the conversation partner,
// returning to the given page.
void ArmPickPagesForSelf(int32_t returnPage);
void ArmPickPagesForOpponent(int32_t returnPage);
void ArmPickPagesForPartner(int32_t returnPage);
// The special abilities popup lists the human's own abilities and returns here.
void ArmAbilitiesPage(int32_t sourcePage);

// The buttons the layout made; each null when not made in the current layout.
struct DiplomacyButtons {
    Button* ownArea = nullptr;
    Button* opponentArea = nullptr;
    Button* firstWorldRow = nullptr;
    Button* firstMissionRow = nullptr;
    Button* hail = nullptr;
    Button* block = nullptr;
    Button* recruit = nullptr;
    Button* retire = nullptr;
    Button* firstSelector = nullptr;
};
extern DiplomacyButtons DiplomacyRefs;

class DiplomacyScreen : public Page {
public:
    explicit DiplomacyScreen(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    void Reset() override;

    OpenPageHandler ownTechnologies;
    OpenPageHandler opponentTechnologies;
    OpenPageHandler abilities;
    int32_t worldRowCount = 0;
};

DiplomacyScreen* DiplomacyScreenInit(int32_t pageId);
DiplomacyScreen* GetDiplomacyScreen();

void RebuildSabotageWorldList();
void ScrollSabotageWorldList();

// What the layout and the labels agree on for this frame: the opponent (none when nobody is met)
// and the number of players known (the human counts).
struct DiplomacyView {
    Player* human = nullptr;
    Player* opponent = nullptr;
    int32_t known = 0;
};
DiplomacyView ChooseDiplomacyOpponent();
// A player whose relation toward the human's Relations is not Unknown.
bool IsMetByHuman(int32_t id);
// Whether the human may see the opponent's figures: ally, easiest skill tier or spies on it.
bool OpponentDetailsVisible(const Player* human, int32_t opponentId);

// The label functions of the screen's buttons.
void LabelOpponentSelect(Button* button, int32_t playerId, int32_t selectedId);
void LabelOpponentArea(Button* button);
void LabelOwnInfoArea(Button* button);
void LabelHailHomeworld(Button* button);
void LabelBlockCalls(Button* button);
void LabelRecruitSpy(Button* button);
void LabelRetireSpy(Button* button);
void LabelSpyMission(Button* button, int32_t kind);
void LabelWorldListMore(Button* button);
void LabelSabotageWorld(Button* button, int32_t worldIndex);

extern const char* const DiplomacyPageHelp;
