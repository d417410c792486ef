// The texts of the tutorial tips, by tip number.
#include <cstring>
#include <iterator>

#include "shell/tips.h"

namespace {

// Pairs a tip number with its text. The number is stored and not taken from the position, because
// the numbering has gaps: 8, 23 and 43 to 98, among others, have no entry.
struct TipEntry {
    // The number passed to QueueTip, which drops anything outside 0 to TipStateCount - 1, so a new
    // entry has to stay below 115 to be shown.
    int32_t tip;
    // Points to a string literal, which lives as long as the program and is never freed.
    const char* text;
};

// Lines break only at \n. Neighbouring literals are joined with nothing between them, so a piece
// that ends inside a sentence needs its own trailing space, as "the " before "Configuration Setup"
// in tip 1. ShowTipsPopup turns a doubled percent sign into one, and its buffer cuts a text after
// 3199 characters. Entries may stand in any order, but with a repeated number the first one wins.
const TipEntry TipTexts[] = {
    {1,
     "You are given the opportunity to choose what components\nyour new starship carries. Pick them on the "
     "Configuration Setup popup;\nthe defaults suit a general-purpose ship."},
    {2,
     "Your starship has lost it generator, which is needed to recharge its drives.\nSend it to a spacedock for "
     "repairs before it is stranded."},
    {3,
     "Your starship has become crippled by either losing its crew, drives or its generators and not being\nable "
     "to replace them. Tow it home or let it defend its position."},
    {4,
     "You have made first contact with another player. You will both consider one\nanother Rivals until you "
     "agree on something better through diplomacy."},
    {5,
     "Your people have overthrown your current philosophy. This has caused it\nto change, and with it the way "
     "your civilization weighs its choices."},
    {6,
     "You have finished researching a spy. Spies come in 8 flavors.\nSend them from the Diplomacy screen to learn "
     "about, or hurt, another player."},
    {7, "You have just discovered your 15th technology of the current age.\nThe next age is coming within reach."},
    {9,
     "By signing a Non-Aggression Pact with another player,\nyou agree not to attack each other's units or "
     "worlds."},
    {10,
     "You have chosen an ally. Note that you can only have one ally\nat a time, and your ally's wars may become "
     "your own."},
    {11,
     "You have met the criteria for building a new Age\nwonder. Build it on one of your worlds to enter the next "
     "age."},
    {12, "You and your ally have formed a Federation.\nYou now share your victories and your defeats."},
    {13,
     "War gives you the opportunity to wreak havok on your enemy with new starship missions:\nRaid, Attack and "
     "Capture."},
    {14, "Now that war has ended, each player becomes Rivals and is given a\nperiod of calm to rebuild."},
    {15,
     "Pirates have been detected in one of your resource systems.\nSend a warship to drive them off before they "
     "take your freighters."},
    {16,
     "There is some unrest on your worlds. This means that another player\nmay be stirring up your people, or "
     "your philosophy sits badly with them."},
    {17, "It seems that someone has been arming these pirates.\nWatch which player gains from their raids."},
    {18,
     "You should consider asking a player to surrender when:\n- their worlds are few and weak\n- your fleets "
     "hold their home system"},
    {19,
     "You've just discovered Assault Pods. Assault Pods can be used for:\n- capturing enemy starships\n- "
     "capturing enemy worlds"},
    {20, "You and your ally have both met the conditions for a Federation.\nPropose it from the Diplomacy screen."},
    {21, "You've just discovered the Ram.\nA starship with a Ram damages its target by flying into it."},
    {22,
     "The game starts with a view of your home world and\nyour first starships. Click a unit to give it the "
     "focus."},
    {24,
     "Your starship has received a lot of damage to its generators and/or drives.\nIt will be slow until it is "
     "repaired at a spacedock."},
    {26,
     "Add MORE computer components to you starships and worlds to\nincrease the range at which they find stars "
     "to explore."},
    {27, "You have added an artifact. Some artifacts can only be used by\ncertain units; see the Artifacts popup."},
    {28, "You have found an Advanced Research artifact. Use it and\nyour research will jump ahead."},
    {30, "Although risky, you probably have enough starships to consider attacking your\nnearest rival."},
    {31, "You have reached a new age of technology. View the\nResearch Projects popup for what is new."},
    {32,
     "Your starship always needs something to do. By default, the game\nasks you for a mission or a "
     "navigational order when it has none."},
    {33, "Spacedocks are the only means you have of upgrading your starships.\nBuild them at your worlds."},
    {34, "You can improve your world's normal cities as follows:\nbuild the buildings that raise their level."},
    {35,
     "You have just completed your first research project. This will normally provide\nnew components or "
     "buildings to produce."},
    {36, "Be careful when researching weapons. Most weapons belong\nto a family; staying with one family pays off."},
    {37,
     "One of your resource systems is disputed by another player.\nWhoever holds the system's planets keeps its "
     "resources."},
    {38,
     "A starship's crew will automatically be topped up when it reaches a world.\nTrained crew members make it "
     "fight and work better."},
    {39,
     "You should consider adding more generators to boost the recharge\nrate of your starship's drives and "
     "weapons."},
    {41,
     "Now that you have more than one starship, you'll be able the group them\ninto fleets that travel and fight "
     "together."},
    {42,
     "In order to do well in this game, you MUST have skilled personnel on your worlds.\nTrain them on the "
     "Training popup."},
    {99,
     "The game has paused to allow you to fire your weapons. Press the Fire\nbutton, or X, to fire at the "
     "selected target."},
    {100,
     "Starships and worlds take damage to their personnel and components when attacked.\nShields and armor "
     "take the first hits."},
    {101, "You've picked up an artifact that will give your race or one of your\nunits a special ability."},
    {102, "You must scan all the planets of a star system before you can claim it\nwith a colony."},
    {104, "By default, the main view automatically centers on your moving\nfocus unit. Press J to switch this off."},
    {105,
     "You have built your first freighter route to another star system.\nFreighters carry the system's "
     "resources home."},
    {106, "You may find Sentry units guarding their planets.\nThey attack anything that comes near."},
};

}  // namespace

// Searches the table from the start and copies the first match. The text is copied raw; doubled
// percent signs are left for the caller to reduce.
void TipText(char* buffer, size_t size, int32_t tip) {
    // With no room not even the terminator can be written, and size - 1 would wrap round to a huge
    // count.
    if (size == 0) return;
    // Set before the search, so a number without an entry leaves an empty string. QueueTip does
    // not check for a text, so such a number can be queued and reach this point.
    buffer[0] = '\0';
    for (const TipEntry& entry : TipTexts)
        if (entry.tip == tip) {
            // Copies at most size - 1 characters and fills what is left of that range with zeros.
            // With size 8, tip 1 comes out as "You are".
            std::strncpy(buffer, entry.text, size - 1);
            // strncpy writes no terminator when the text fills the whole range, so the last byte
            // is set by hand.
            buffer[size - 1] = '\0';
            return;
        }
}

// Counts entries, not tip numbers: the highest number is 106 although there are far fewer texts,
// so this is no upper bound for a loop over tip numbers.
int32_t TipTextCount() { return static_cast<int32_t>(std::size(TipTexts)); }
