/*
 * Implements growing containers on calloc and realloc blocks: the list templates do the work for
 * PtrList and ByteArray, whose functions are typed fronts, while PtrArray keeps a plain table of
 * slots. Indices are 0-based, but the IndexOf and FindString searches return position + 1, with 0
 * for not found. Clearing resets the count and keeps the block, so slots past it may hold old
 * values. Freeing leaves a null block, from which the next append or set allocates again. Copying
 * a record shares its block.
 */
#include "engine/growable_arrays.h"

#include <cstdlib>
#include <cstring>

#include "engine/binary_io.h"

namespace {

// Grows a block to newCapacity elements, zeroing the new tail. A failed allocation ends the program:
// carrying on with a lost list would corrupt the game silently.
template <typename T>
T* GrowBlock(T* block, int32_t oldCapacity, int32_t newCapacity) {
    // realloc moves raw bytes, so T must be trivially copyable. A null block with capacity 0, as
    // left by the Free functions, is allocated afresh. newCapacity must not be below oldCapacity.
    T* grown = static_cast<T*>(std::realloc(block, sizeof(T) * static_cast<size_t>(newCapacity)));
    if (!grown) std::abort();
    std::memset(grown + oldCapacity, 0, sizeof(T) * static_cast<size_t>(newCapacity - oldCapacity));
    return grown;
}

// PtrList and ByteArray share one shape: count, capacity, block.
template <typename List, typename T>
void ListInit(List* list, T*& block, int32_t capacity) {
    if (capacity < 0) capacity = 0;
    list->count = 0;
    list->capacity = capacity;
    // One element is allocated even for capacity 0, because calloc of nothing may return null and
    // would be taken for a failure. An existing block is overwritten, not freed.
    block = static_cast<T*>(std::calloc(capacity > 0 ? capacity : 1, sizeof(T)));
    if (!block) std::abort();
}

template <typename List, typename T>
int32_t ListAppend(List* list, T*& block, T value) {
    if (list->count >= list->capacity) {
        block = GrowBlock(block, list->capacity, list->capacity + 8);
        list->capacity += 8;
    }
    block[list->count] = value;
    return list->count++;
}

template <typename List, typename T>
void ListSetAtGrow(List* list, T*& block, int32_t index, T value) {
    if (index < 0) return;
    if (index >= list->count) {
        if (index >= list->capacity) {
            block = GrowBlock(block, list->capacity, index + 1);
            list->capacity = index + 1;
        }
        // Skipped slots become 0, since they may hold values from before a clear. Setting index 6
        // in a list of 3 clears slots 3 to 6 and makes the count 7.
        std::memset(block + list->count, 0, sizeof(T) * static_cast<size_t>(index + 1 - list->count));
        list->count = index + 1;
    }
    block[index] = value;
}

template <typename List, typename T>
int32_t ListInsertAt(List* list, T*& block, T value, int32_t index) {
    // Appending first makes the room, and the shift then overwrites the copy at the end. Inserting
    // x at 1 in a, b, c gives a, b, c, x, then a, b, b, c, then a, x, b, c. An index outside the
    // old elements leaves the value at the end.
    ListAppend(list, block, value);
    if (index >= 0 && index < list->count - 1) {
        std::memmove(block + index + 1, block + index, sizeof(T) * static_cast<size_t>(list->count - 1 - index));
        block[index] = value;
        return index;
    }
    return list->count - 1;
}

template <typename List, typename T>
bool ListRemoveAt(List* list, T* block, int32_t index) {
    if (index < 0 || index >= list->count) return false;
    list->count--;
    std::memmove(block + index, block + index + 1, sizeof(T) * static_cast<size_t>(list->count - index));
    block[list->count] = 0;
    return true;
}

template <typename List, typename T>
int32_t ListIndexOf(const List* list, const T* block, T value) {
    for (int32_t i = 0; i < list->count; ++i)
        if (block[i] == value) return i + 1;
    return 0;
}

}  // namespace

void PtrListInit(PtrList* list, int32_t capacity) { ListInit(list, list->items, capacity); }
void PtrListDefaultInit(PtrList* list) { PtrListInit(list, 8); }

void PtrListFree(PtrList* list) {
    std::free(list->items);
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
}

// Bit 0 of flags also releases the record, which must then have come from new.
void PtrListDeletingDtor(PtrList* list, uint32_t flags) {
    PtrListFree(list);
    if (flags & 1) delete list;
}

void PtrListClear(PtrList* list) { list->count = 0; }
int32_t PtrListAppend(PtrList* list, uintptr_t value) { return ListAppend(list, list->items, value); }

uintptr_t PtrListSetAtGrow(PtrList* list, int32_t index, uintptr_t value) {
    ListSetAtGrow(list, list->items, index, value);
    return value;
}

int32_t PtrListInsertAt(PtrList* list, uintptr_t value, int32_t index) {
    return ListInsertAt(list, list->items, value, index);
}

void PtrListRemoveAt(PtrList* list, int32_t index) { ListRemoveAt(list, list->items, index); }

int32_t PtrListRemoveValue(PtrList* list, uintptr_t value) {
    const int32_t at = ListIndexOf(list, list->items, value) - 1;
    if (at >= 0) PtrListRemoveAt(list, at);
    return at;
}

int32_t PtrListIndexOf(const PtrList* list, uintptr_t value) { return ListIndexOf(list, list->items, value); }

int32_t PtrListFindString(const PtrList* list, const char* text) {
    for (int32_t i = 0; i < list->count; ++i) {
        // An entry that is not 0 must point to a terminated string; zero entries and a null text
        // never match.
        const char* s = reinterpret_cast<const char*>(list->items[i]);
        if (s && text && std::strcmp(s, text) == 0) return i + 1;
    }
    return 0;
}

void PtrListSave(const PtrList* list, FileWriter& file) {
    file.U32(static_cast<uint32_t>(list->count));
    // Only the low 32 bits are written, so on a 64-bit build a value of all ones comes back as
    // 0xFFFFFFFF.
    for (int32_t i = 0; i < list->count; ++i) file.U32(static_cast<uint32_t>(list->items[i]));
}

bool PtrListLoad(PtrList* list, FileReader& file) {
    list->count = 0;
    const uint32_t n = file.U32();
    // The product is 64-bit: a damaged count of 0x40000000 would wrap to 0 in 32 bits and pass. On
    // this failure the list is left empty.
    if (!file.Has(static_cast<uint64_t>(n) * 4)) {
        file.Fail();
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) PtrListSetAtGrow(list, static_cast<int32_t>(i), file.U32());
    return !file.Failed();
}

void ByteArrayInit(ByteArray* array, int32_t capacity) { ListInit(array, array->data, capacity); }

void ByteArrayFree(ByteArray* array) {
    std::free(array->data);
    array->data = nullptr;
    array->count = 0;
    array->capacity = 0;
}

void ByteArrayClear(ByteArray* array) { array->count = 0; }

// Values are cut to a signed byte: 200 is stored as -56. ByteArrayIndexOf cuts its argument the
// same way, so searching for 200 still finds it.
int32_t ByteArrayAppend(ByteArray* array, int32_t value) {
    return ListAppend(array, array->data, static_cast<int8_t>(value));
}

void ByteArraySet(ByteArray* array, int32_t index, int32_t value) {
    ListSetAtGrow(array, array->data, index, static_cast<int8_t>(value));
}

int32_t ByteArrayInsertAt(ByteArray* array, int32_t value, int32_t index) {
    return ListInsertAt(array, array->data, static_cast<int8_t>(value), index);
}

void ByteArrayRemoveAt(ByteArray* array, int32_t index) { ListRemoveAt(array, array->data, index); }

void ByteArrayRemoveValue(ByteArray* array, int32_t value) {
    const int32_t at = ByteArrayIndexOf(array, value) - 1;
    if (at >= 0) ByteArrayRemoveAt(array, at);
}

int32_t ByteArrayIndexOf(const ByteArray* array, int32_t value) {
    return ListIndexOf(array, array->data, static_cast<int8_t>(value));
}

void ByteArraySave(const ByteArray* array, FileWriter& file) {
    file.U32(static_cast<uint32_t>(array->count));
    file.Bytes(array->data, static_cast<size_t>(array->count));
}

bool ByteArrayLoad(ByteArray* array, FileReader& file) {
    array->count = 0;
    const uint32_t n = file.U32();
    if (!file.Has(n)) {
        file.Fail();
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) ByteArraySet(array, static_cast<int32_t>(i), static_cast<int8_t>(file.U8()));
    return !file.Failed();
}

void PtrArrayInit(PtrArray* array, int32_t slots) {
    if (slots < 0) slots = 0;
    array->count = slots;
    array->used = 0;
    array->items = static_cast<void**>(std::calloc(slots > 0 ? slots : 1, sizeof(void*)));
    if (!array->items) std::abort();
}

PtrList MakePtrList(int32_t capacity) {
    PtrList list;
    PtrListInit(&list, capacity);
    return list;
}

PtrArray MakePtrArray(int32_t slots) {
    PtrArray array;
    PtrArrayInit(&array, slots);
    return array;
}

void PtrArrayInit16(PtrArray* array) { PtrArrayInit(array, 16); }

void PtrArrayFree(PtrArray* array) {
    // Only the table is freed; the objects behind the pointers are not touched.
    std::free(array->items);
    array->items = nullptr;
    array->count = 0;
}

// The table grows to exactly id + 1 slots, with the new ones null. A negative id stores nothing
// but still returns the pointer, and an old pointer in the slot is replaced without being
// released.
void* PtrArraySetAtGrow(PtrArray* array, int32_t id, void* pointer) {
    if (id < 0) return pointer;
    if (id >= array->count) {
        array->items = GrowBlock(array->items, array->count, id + 1);
        array->count = id + 1;
    }
    array->items[id] = pointer;
    return pointer;
}
