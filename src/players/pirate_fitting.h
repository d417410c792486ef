// Pirate ships at the Dealer's sites: an existing pirate moved to a site, or a new one built from
// the technology of the civilization that owns the site's system, so pirates keep pace with the
// civilizations around them.
#pragma once

class SpaceObject;
struct PirateRaid;

// Puts ship (or, for none, a new pirate) on the east edge of the site's system and makes it the
// site's pirate; nothing for no site or a site that has a pirate.
void FitPirateShip(PirateRaid* site, SpaceObject* ship);
