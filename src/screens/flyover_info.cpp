// The flyover info: the block of text at the top left of the solar view about the object under
// the pointer, its components and special abilities when the player's sensors show them.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "screens/status_area.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t MaxAbilitiesShown = 4;
// The counter has to exceed this, so the ability list moves on at every 81st counted picture.
constexpr int32_t RotationPictures = 80;

// Collects the lines with the rectangle each is drawn in, over the lines of an earlier frame: the
// block is drawn every frame, and the texts keep their storage from one frame to the next.
struct Lines {
    std::vector<FlyoverLine>& out;
    size_t count = 0;
    Rect box{2, 12, ScreenWidth - 1, 25};

    // Writes the line at the current box, then moves the box down by 9 for slot 0 or 13 for other
    // slots. The step sets the height of the next line, not of this one.
    void Put(const char* text, uint16_t colour, int32_t slot, int32_t codes = 0) {
        // Grown before the reference is taken, because emplace_back may move the entries.
        // Otherwise an old entry is overwritten.
        if (count == out.size()) out.emplace_back();
        FlyoverLine& line = out[count++];
        line.text.assign(text);
        line.colour = colour;
        line.slot = slot;
        line.codes = codes;
        line.box = box;
        const int32_t step = slot == 0 ? 9 : 13;
        box.y0 = box.y1;
        box.y1 += step;
    }
};

// The type is read for an active component, so callers skip components without one first.
uint16_t LineColour(const Component& component, const TechnologyItem* type) {
    if (component.inactive) return UiColours[Grey];
    return CategoryColour(type->CategoryName());
}

// The lines of the object into out's first entries; their number.
size_t FillFlyoverLines(SpaceObject* object, int32_t full, std::vector<FlyoverLine>& out);

}  // namespace

uint32_t DrawFlyoverInfo(uint16_t* canvas, SpaceObject* object, int32_t full) {
    if (!FlyoverInfoShown || !object) return 0;
    // Entries past the returned count are left over from an earlier frame, so the loop below must
    // stop at count and not at the vector's size.
    static std::vector<FlyoverLine> kept;
    const size_t count = FillFlyoverLines(object, full, kept);
    for (size_t i = 0; i < count; ++i) {
        const FlyoverLine& line = kept[i];
        DrawStringEx(canvas, &line.box, line.colour, line.slot, -1, line.text.c_str(), 1, 0, 0, 0, line.codes);
    }
    return 1;
}

std::vector<FlyoverLine> FlyoverLines(SpaceObject* object, int32_t full) {
    std::vector<FlyoverLine> out;
    // The vector starts empty and grows by one with each line, so its size already equals the
    // count.
    out.resize(FillFlyoverLines(object, full, out));
    return out;
}

namespace {

size_t FillFlyoverLines(SpaceObject* object, int32_t full, std::vector<FlyoverLine>& out) {
    Lines lines{out};
    char text[96];
    const Player* const owner = object->owner != 0 ? GetPlayer(object->owner) : nullptr;
    if (owner) {
        // A world whose name begins with "Colony" gets "World " in front, as in "World Colony 3
        // (...)"; other objects show the bare name.
        const bool colony = GetKindFlags(object) == KindWorld && std::strncmp(object->GetName(), "Colony", 6) == 0;
        std::snprintf(text, sizeof text, colony ? "World %s (%s)" : "%s (%s)", object->GetName(),
                      PlayerRaceName(owner, 0));
    } else {
        std::snprintf(text, sizeof text, "%s", object->GetName());
    }
    lines.Put(text, PlayerColour(object->owner, -1), 2);
    // Called before InfoTextLines is read; its count is capped by the array's length in the loop.
    const int32_t count = object->GetInfoText();
    for (int32_t i = 0; i < count && i < InfoTextLineCount; ++i) lines.Put(InfoTextLines[i], UiColours[White], 2, 1);
    // The box still has the 13 height of the lines above, while slot 0 lines follow. After a name
    // and two info lines it goes from 51-64 to 51-60.
    lines.box.y1 = lines.box.y0 + 9;
    const ComponentSet* const set = object->componentSet.get();
    // Without full detail, a kind in the 0xE00 bits and a component set, the block ends here and
    // the ability rotation does not advance.
    if (!full || !(GetKindFlags(object) & 0xE00) || !set) return lines.count;

    const int32_t free = GetFreeSpace(set);
    if (free == 1) lines.Put("1 free slot", UiColours[White], 0);
    else if (free > 1) {
        std::snprintf(text, sizeof text, "%d free slots", free);
        lines.Put(text, UiColours[White], 0);
    }
    if (set->installed > 0 || !set->extras.empty())
        lines.Put("Component                     Misc  Inty  Chrg", UiColours[Silver], 0);
    // Bounded by the vector as well as by installed, so a larger installed count cannot index past
    // the end.
    for (int32_t i = 0; i < set->installed && i < static_cast<int32_t>(set->components.size()); ++i) {
        const Component& component = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = ComponentType(component);
        if (!type) continue;
        char charge[16];
        // A type that needs no charge shows "n/a", which also avoids dividing by zero. A charge of
        // 3 out of 4 shows 75%.
        const int32_t capacity = type->ChargeNeeded();
        if (capacity == 0) std::snprintf(charge, sizeof charge, " n/a");
        else std::snprintf(charge, sizeof charge, "%3d%%", component.charge * 100 / capacity);
        std::snprintf(text, sizeof text, "%-28s  %4s  %3d%%  %-4s", type->Name(component.mountSide),
                      type->StatusText(component), ComponentCondition(component), charge);
        lines.Put(text, LineColour(component, type), 0);
    }
    const int32_t bottom = CurrentClipView ? CurrentClipView->y1 : ScreenHeight - 1;
    for (const auto& extra : set->extras) {
        // Each line lies lower than the last, so once one would reach the bottom edge the
        // remaining extras are dropped too.
        if (lines.box.y1 >= bottom) break;
        const TechnologyItem* const type = ComponentType(*extra);
        if (!type) continue;
        std::snprintf(text, sizeof text, "%-28s  %4s   n/a   n/a", type->Name(extra->mountSide),
                      type->StatusText(*extra));
        lines.Put(text, LineColour(*extra, type), 0);
    }

    const int32_t abilities = UnitSpecialAbilityCount(object);
    // The rotation is shared by all units and steps once per call that gets this far, whichever
    // unit is under the pointer.
    if (++FlyoverRotationTicks > RotationPictures) {
        FlyoverRotationTicks = 0;
        ++FlyoverRotation;
    }
    // Brings a rotation left by a unit with more abilities back into range; the test avoids a
    // modulo by zero.
    if (abilities > 0) FlyoverRotation %= abilities;
    if (abilities > 1) {
        std::snprintf(text, sizeof text, "-- %d Special Abilities --", abilities);
        lines.Put(text, UiColours[White], 0);
    } else if (abilities == 1) {
        lines.Put("-- Special Ability --", UiColours[White], 0);
    }
    for (int32_t i = 0; i < abilities && i < MaxAbilitiesShown; ++i) {
        // Up to four abilities keep their order. With 6 abilities and a rotation of 4, the lines
        // show 4, 5, 0 and 1.
        const int32_t at = abilities <= MaxAbilitiesShown ? i : (i + FlyoverRotation) % abilities;
        if (const Artifact* ability = GetSpecialAbility(UnitGetSpecialAbility(object, at)))
            lines.Put(ability->Name(), UiColours[White], 0);
    }
    return lines.count;
}

}  // namespace
