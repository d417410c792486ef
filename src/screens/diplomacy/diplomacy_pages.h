// Builds the Diplomacy screen, its deal popups, the star system pick and the technology deals list.
#pragma once

void BuildDiplomacyPages();
