// What the diplomatic statements do: when a statement is said, how much a computer speaker wants
// to say it, whether it may be said now and how its text is filled in. A conversation makes
// pacts, alliances, federations, peace and war through them, hands over cash, technologies and
// star systems, trades, threatens, surrenders, swaps knowledge of worlds, asks an ally for help
// and settles meetings with pirates.
#pragma once
#include <cstdint>

// The kind of offer the human may change on the Communications page, as the statements last
// consulted set it: 0 none, 1 gift, 2 threat, 3 trade, 4 deal sweetener.
extern uint32_t OfferKindShown;

// Attaches the behaviours to the statements of the loaded dialogue by name and builds the chains
// of proposals and their acceptances; runs after every load of the dialogue data.
void RegisterStatements();
