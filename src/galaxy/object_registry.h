// Every space object that exists (constructed, not yet freed) stands in this registry under a serial
// given at construction and never given again in this run. Pointers kept across date units (orders,
// hooks, mission targets) are checked here before they are read, so a freed object is never touched.
#pragma once
#include <cstdint>

class SpaceObject;

// The next serial, from 1; 0 means none.
uint32_t TakeObjectSerial();
void RegisterObject(SpaceObject* object);
void UnregisterObject(const SpaceObject* object);
// Whether the pointer names an object that still exists; never reads the object.
bool IsExistingObject(const SpaceObject* object);
// The existing object with that serial, or none.
SpaceObject* ObjectBySerial(uint32_t serial);
