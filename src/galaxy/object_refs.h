// Object references in saved games: a space object is saved as its position in the object list
// (0 for none) and found again by that position on load. Every module that saves pointers to
// space objects goes through these, including the lists and arrays of references.
#pragma once
#include <cstdint>

#include "engine/field_io.h"

class FileReader;
class FileWriter;
class SpaceObject;
struct Destination;
struct PtrArray;
struct PtrList;

// The object's index in SpaceObjectList as a save writes it: 0 when it is none or not listed.
uint32_t ObjectRefIndex(const SpaceObject* object);
// Writes u32: the object's index in SpaceObjectList, 0 when it is none or not listed.
void SaveObjectRef(FileWriter& file, const SpaceObject* object);
// Reads u32 and returns the object listed there; none for 0, an index past the list or a failed read.
SpaceObject* LoadObjectRef(FileReader& file);

// The same over the field visitors of saved records.
void SaveObjectRef(FieldWriter& io, const SpaceObject* object);
SpaceObject* LoadObjectRef(FieldReader& io);
// A reference that must name an object of one kind (its GetKindName) or none: a number past the
// list or an object of another kind refuses the read.
SpaceObject* LoadObjectRefOfKind(FieldReader& io, const char* kindName);
// One object-reference field of a record, in either direction.
template <class Io>
void ObjectRefField(Io& io, SpaceObject*& object) {
    if constexpr (Io::kReading) object = LoadObjectRef(io);
    else SaveObjectRef(io, object);
}
// A typed field: T is the class, kindName what its GetKindName answers.
template <class T, class Io>
void TypedRefField(Io& io, T*& object, const char* kindName) {
    if constexpr (Io::kReading) object = static_cast<T*>(LoadObjectRefOfKind(io, kindName));
    else SaveObjectRef(io, object);
}

// A Destination: its object as a reference, then serial, x, y, star (i16) and param (i16).
void SaveDestination(FieldWriter& io, const Destination& destination);
bool LoadDestination(FieldReader& io, Destination* destination);
template <class Io>
void DestinationField(Io& io, Destination& destination) {
    if constexpr (Io::kReading) LoadDestination(io, &destination);
    else SaveDestination(io, destination);
}
// A destination with an object takes the object's position and star again.
void RefreshDestination(Destination* destination);

// A PtrList of objects: u32 count, then one reference per entry. Loading empties the list and
// keeps an entry that resolves to none in its place; false for a count the data cannot hold.
void SaveObjectRefList(FieldWriter& io, const PtrList* list);
bool LoadObjectRefList(FieldReader& io, PtrList* list);
// A PtrList of plain 32-bit values in the same layout.
void SaveIntList(FieldWriter& io, const PtrList* list);
bool LoadIntList(FieldReader& io, PtrList* list);
// A PtrArray of objects or of plain values: u32 used count, then one u32 per slot.
void SaveObjectRefArray(FieldWriter& io, const PtrArray* array);
bool LoadObjectRefArray(FieldReader& io, PtrArray* array);
void SaveIntArray(FieldWriter& io, const PtrArray* array);
bool LoadIntArray(FieldReader& io, PtrArray* array);
