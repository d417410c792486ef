// Object references in saved games: a space object is saved as its position in the object list
// (0 for none) and found again by that position on load. Every module that saves pointers to
// space objects goes through these two.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;
class FileReader;
class FileWriter;
class SpaceObject;

// Writes u32: the object's index in SpaceObjectList, 0 when it is none or not listed.
void SaveObjectRef(FileWriter& file, const SpaceObject* object);
// Reads u32 and returns the object listed there; none for 0, an index past the list or a failed read.
SpaceObject* LoadObjectRef(FileReader& file);

// The same over the field visitors of saved records.
void SaveObjectRef(FieldWriter& io, const SpaceObject* object);
SpaceObject* LoadObjectRef(FieldReader& io);
// One object-reference field of a record, in either direction.
template <class Io>
void ObjectRefField(Io& io, SpaceObject*& object) {
    if constexpr (Io::kReading) object = LoadObjectRef(io);
    else SaveObjectRef(io, object);
}
