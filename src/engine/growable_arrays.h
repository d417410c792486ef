// The three containers that carry almost every collection of the game: PtrList (32-bit values or
// pointers), ByteArray (its 8-bit twin) and PtrArray (a registry indexed by id). Plain records with
// free functions, embedded by value; their save formats are part of the saved-game file.
#pragma once
#include <cstdint>

class FileReader;
class FileWriter;

struct PtrList {
    int32_t count = 0;
    int32_t capacity = 0;
    uintptr_t* items = nullptr;
};

struct ByteArray {
    int32_t count = 0;
    int32_t capacity = 0;
    int8_t* data = nullptr;
};

struct PtrArray {
    int32_t count = 0;
    void** items = nullptr;
    int32_t used = 0;
};

void PtrListInit(PtrList* list, int32_t capacity);
void PtrListDefaultInit(PtrList* list);
void PtrListFree(PtrList* list);
void PtrListDeletingDtor(PtrList* list, uint32_t flags);
void PtrListClear(PtrList* list);
// The readers are defined here, so a walk over a list in another file is not a call per entry.
inline int32_t PtrListCount(const PtrList* list) { return list->count; }
inline uintptr_t PtrListGetAt(const PtrList* list, int32_t index) {
    return (index < 0 || index >= list->count) ? 0 : list->items[index];
}
int32_t PtrListAppend(PtrList* list, uintptr_t value);
uintptr_t PtrListSetAtGrow(PtrList* list, int32_t index, uintptr_t value);
int32_t PtrListInsertAt(PtrList* list, uintptr_t value, int32_t index);
void PtrListRemoveAt(PtrList* list, int32_t index);
inline void PtrListDeleteAt(PtrList* list, int32_t index) { PtrListRemoveAt(list, index); }
int32_t PtrListRemoveValue(PtrList* list, uintptr_t value);
int32_t PtrListIndexOf(const PtrList* list, uintptr_t value);
int32_t PtrListFindString(const PtrList* list, const char* text);
// The saved form holds 32-bit values: pointers are never saved this way.
void PtrListSave(const PtrList* list, FileWriter& file);
// False when the file is short or its count is larger than the data left in it.
bool PtrListLoad(PtrList* list, FileReader& file);

template <typename T>
T* PtrListGetPtr(const PtrList* list, int32_t index) {
    return reinterpret_cast<T*>(PtrListGetAt(list, index));
}
template <typename T>
int32_t PtrListAppendPtr(PtrList* list, T* p) {
    return PtrListAppend(list, reinterpret_cast<uintptr_t>(p));
}

void ByteArrayInit(ByteArray* array, int32_t capacity);
void ByteArrayFree(ByteArray* array);
inline int32_t ByteArrayCount(const ByteArray* array) { return array->count; }
void ByteArrayClear(ByteArray* array);
inline int32_t ByteArrayGetAt(const ByteArray* array, int32_t index) {
    return (index < 0 || index >= array->count) ? 0 : array->data[index];
}
int32_t ByteArrayAppend(ByteArray* array, int32_t value);
void ByteArraySet(ByteArray* array, int32_t index, int32_t value);
int32_t ByteArrayInsertAt(ByteArray* array, int32_t value, int32_t index);
void ByteArrayRemoveAt(ByteArray* array, int32_t index);
void ByteArrayRemoveValue(ByteArray* array, int32_t value);
int32_t ByteArrayIndexOf(const ByteArray* array, int32_t value);
void ByteArraySave(const ByteArray* array, FileWriter& file);
bool ByteArrayLoad(ByteArray* array, FileReader& file);

void PtrArrayInit(PtrArray* array, int32_t slots);
// Containers built at start-up with their initial room, for globals defined with them.
PtrList MakePtrList(int32_t capacity);
PtrArray MakePtrArray(int32_t slots);
void PtrArrayInit16(PtrArray* array);
void PtrArrayFree(PtrArray* array);
inline void* PtrArrayGetAt(const PtrArray* array, int32_t id) {
    return (id < 0 || id >= array->count) ? nullptr : array->items[id];
}
void* PtrArraySetAtGrow(PtrArray* array, int32_t id, void* pointer);
