// Destination: a place to go or act on, with the object there (if any). Navigation orders, the
// hook, the event line and the message log hand positions around in this form.
#pragma once
#include <cstdint>

class SpaceObject;

struct Destination {
    SpaceObject* object = nullptr;
    int32_t serial = 0;  // order serial of the navigation order it belongs to
    int32_t x = 0;
    int32_t y = 0;
    int32_t star = -1;  // star index, -1 for none
    int16_t param = 0;  // order parameter, by kind (hold length, maneuver aim, 999 for the player's own)
};

// Object none, serial 0, place (0, 0), star -1, param 0.
inline void ClearDestination(Destination& d) { d = Destination{}; }
inline Destination InitDestination() { return Destination{}; }
