// The object list and deferred deletion: every space object is registered here, and an object
// that dies during a date unit is only put on a list, so that pointers held within the unit stay
// valid; the date-unit update and the reset before a new game delete what the lists hold.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

class SpaceObject;

// Index 0 stays empty, so an index of 0 can mean "no object" in saved references.
extern PtrList SpaceObjectList;
extern PtrList PendingDeleteList;
extern PtrList PendingRemoveList;

// The object's number in the list, 0 when it is not listed; constant time, for the saved
// references that name objects by it. The list keeps its first number for an object listed twice.
int32_t ObjectListIndex(const SpaceObject* object);
// The writes of the object list's numbering, which keep that lookup current: an empty list, an
// object (or none) put at the end, an entry replaced (the list grows to reach it).
void ObjectListClear();
int32_t ObjectListAppend(SpaceObject* object);
void ObjectListSet(int32_t index, SpaceObject* object);
// Registers the object; returns its index.
int32_t AddSpaceObject(SpaceObject* object);
// Whether the object stands in the list (so a saved reference can name it).
bool IsListedObject(const SpaceObject* object);
// Puts the object on the pending-deletion list once.
void AddToDeleteList(SpaceObject* object);
// Also 1 for a pointer to an object already freed; never reads the object.
int32_t IsPendingDelete(const SpaceObject* object);
// Whether the object is on the deletion list, for a caller that knows it still exists.
bool OnDeleteList(const SpaceObject* object);
// Puts the object on the removal list once; it reaches the pending list at the next flush.
void AddToRemoveList(SpaceObject* object);
// Moves every object of the removal list onto the pending-deletion list and empties it.
void FlushRemoveList();
// Deletes the listed objects (pooled ones only with force) and empties the list; pooled objects
// simply drop off it and stay in their pools.
void DeletePendingObjects(int32_t force);
// Drops the object from the object list and both deletion lists.
void ForgetSpaceObject(const SpaceObject* object);
