/*
 * Exercises the growable containers: PtrList for words or pointers, ByteArray for signed bytes and
 * PtrArray for pointers found by id. The tests check growth, zeroing of slots, search, removal and
 * the saved byte layout. Searches return a position counted from 1, with 0 for absent, while
 * append, insert and PtrListRemoveValue return indices counted from 0. Each container is
 * initialised before use and freed at the end of its test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/binary_io.h"
#include "engine/growable_arrays.h"

namespace {

std::vector<int> Items(const PtrList& l) {
    std::vector<int> v;
    for (int i = 0; i < l.count; ++i) v.push_back(static_cast<int>(PtrListGetAt(&l, i)));
    return v;
}

template <typename Save>
std::vector<uint8_t> SavedBytes(Save save) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    FileWriter w(f);
    save(w);
    std::fclose(f);
    std::vector<uint8_t> out(buf, buf + len);
    free(buf);
    return out;
}

}  // namespace

TEST(PtrList, GrowsByEightWithZeroedSlots) {
    PtrList l;
    PtrListDefaultInit(&l);
    for (int i = 0; i < 8; ++i) PtrListAppend(&l, 100 + i);
    EXPECT_EQ(l.capacity, 8);
    // The ninth append finds all 8 slots full, so the capacity goes to 16, and it returns the new
    // element's index, 8.
    EXPECT_EQ(PtrListAppend(&l, 1), 8);
    EXPECT_EQ(l.capacity, 16);
    for (int i = 9; i < 16; ++i) EXPECT_EQ(l.items[i], 0u);
    EXPECT_EQ(PtrListGetAt(&l, -1), 0u);
    // Slot 9 is allocated but lies beyond the count of 9 elements, so it reads as 0 just like a
    // negative index.
    EXPECT_EQ(PtrListGetAt(&l, 9), 0u);
    PtrListFree(&l);
}

TEST(PtrList, SetAtGrowZeroesSkippedSlotsAfterEarlierUse) {
    PtrList l;
    PtrListDefaultInit(&l);
    // Leaves old values in the storage before the clear. Slots 0 to 4 must then read 0, not
    // remnants of 50 to 55.
    for (int i = 0; i < 6; ++i) PtrListAppend(&l, 50 + i);
    PtrListRemoveAt(&l, 0);
    PtrListClear(&l);
    PtrListSetAtGrow(&l, 5, 9);
    EXPECT_EQ(Items(l), (std::vector<int>{0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(l.capacity, 8);
    PtrListSetAtGrow(&l, 11, 3);
    // Index 11 does not fit in 8 slots, and the capacity becomes exactly 12, index plus one, not
    // the 16 that an append would give.
    EXPECT_EQ(l.capacity, 12);
    EXPECT_EQ(l.count, 12);
    PtrListFree(&l);
}

TEST(PtrList, InsertRemoveAndSearch) {
    PtrList l;
    PtrListDefaultInit(&l);
    EXPECT_EQ(PtrListIndexOf(&l, 1), 0);
    PtrListAppend(&l, 1);
    PtrListAppend(&l, 2);
    EXPECT_EQ(PtrListInsertAt(&l, 7, 0), 0);
    EXPECT_EQ(Items(l), (std::vector<int>{7, 1, 2}));
    // An index past the end is pulled back to the count, so 7 becomes 3 and the value is appended.
    EXPECT_EQ(PtrListInsertAt(&l, 8, 7), 3);
    EXPECT_EQ(Items(l), (std::vector<int>{7, 1, 2, 8}));
    EXPECT_EQ(PtrListIndexOf(&l, 7), 1);

    PtrListClear(&l);
    PtrListAppend(&l, 1);
    PtrListAppend(&l, 2);
    PtrListAppend(&l, 1);
    // Removes just the first match and returns its index; the later 1 stays. The slot vacated at
    // the end is zeroed.
    EXPECT_EQ(PtrListRemoveValue(&l, 1), 0);
    EXPECT_EQ(Items(l), (std::vector<int>{2, 1}));
    EXPECT_EQ(l.items[2], 0u);
    EXPECT_EQ(PtrListRemoveValue(&l, 42), -1);
    PtrListRemoveAt(&l, 5);
    EXPECT_EQ(l.count, 2);

    const char* names[] = {"alpha", "beta"};
    PtrList s;
    PtrListDefaultInit(&s);
    PtrListAppendPtr(&s, names[0]);
    PtrListAppendPtr(&s, names[1]);
    EXPECT_EQ(PtrListFindString(&s, "beta"), 2);
    EXPECT_EQ(PtrListFindString(&s, "Beta"), 0);
    PtrListFree(&s);
    PtrListFree(&l);
}

TEST(Containers, SaveFormatsAndLoad) {
    PtrList l;
    PtrListDefaultInit(&l);
    PtrListAppend(&l, 7);
    PtrListAppend(&l, 9);
    // The layout is a 32-bit little-endian count followed by the elements, four bytes each here
    // and one byte each for the ByteArray below.
    EXPECT_EQ(SavedBytes([&](FileWriter& w) { PtrListSave(&l, w); }),
              (std::vector<uint8_t>{2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}));
    ByteArray b;
    ByteArrayInit(&b, 8);
    ByteArrayAppend(&b, 7);
    ByteArrayAppend(&b, 9);
    EXPECT_EQ(SavedBytes([&](FileWriter& w) { ByteArraySave(&b, w); }), (std::vector<uint8_t>{2, 0, 0, 0, 7, 9}));

    // A list that held 20 elements and reads a count of 3 keeps 3.
    for (int i = 0; i < 18; ++i) PtrListAppend(&l, i);
    uint8_t data[] = {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    FILE* f = fmemopen(data, sizeof data, "rb");
    FileReader r(f);
    EXPECT_TRUE(PtrListLoad(&l, r));
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3}));
    std::fclose(f);
    PtrListFree(&l);
    ByteArrayFree(&b);
}

TEST(Containers, LoadRefusesCountsBeyondTheData) {
    // The count reads as 0x7FFFFFFF, but only four bytes follow. The load must fail, and a
    // capacity of 8 shows that the claimed count never sized the storage.
    uint8_t data[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    FILE* f = fmemopen(data, sizeof data, "rb");
    FileReader r(f);
    PtrList l;
    PtrListDefaultInit(&l);
    EXPECT_FALSE(PtrListLoad(&l, r));
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(l.capacity, 8);
    std::fclose(f);
    PtrListFree(&l);
}

TEST(ByteArray, SignedElementsAndRemoval) {
    ByteArray b;
    ByteArrayInit(&b, 2);
    ByteArrayAppend(&b, 200);
    // Elements are signed bytes, so 200 is stored as 200 - 256 = -56, and either spelling finds
    // it.
    EXPECT_EQ(ByteArrayGetAt(&b, 0), -56);
    ByteArrayAppend(&b, 5);
    ByteArrayAppend(&b, -56);
    // The third element overflows the initial 2 slots, and growth adds 8.
    EXPECT_EQ(b.capacity, 10);
    ByteArrayRemoveValue(&b, 200);
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(ByteArrayGetAt(&b, 0), 5);
    EXPECT_EQ(ByteArrayIndexOf(&b, -56), 2);
    // Setting index 4 of a two-element array extends it, and the skipped slots 2 and 3 become 0.
    ByteArraySet(&b, 4, 1);
    EXPECT_EQ(ByteArrayGetAt(&b, 2), 0);
    EXPECT_EQ(ByteArrayGetAt(&b, 4), 1);
    EXPECT_EQ(ByteArrayInsertAt(&b, 9, 0), 0);
    EXPECT_EQ(ByteArrayGetAt(&b, 0), 9);
    ByteArrayFree(&b);
}

TEST(PtrArray, GrowsToFitAnId) {
    PtrArray a;
    PtrArrayInit16(&a);
    EXPECT_EQ(PtrArrayGetAt(&a, 40), nullptr);
    // For this container count is the number of slots, not of stored pointers: it is 16 straight
    // after initialisation, and reading id 40 does not extend it.
    EXPECT_EQ(a.count, 16);
    int x = 0;
    PtrArraySetAtGrow(&a, 40, &x);
    EXPECT_EQ(a.count, 41);
    for (int i = 16; i < 40; ++i) EXPECT_EQ(PtrArrayGetAt(&a, i), nullptr);
    EXPECT_EQ(PtrArrayGetAt(&a, 40), &x);
    EXPECT_EQ(PtrArrayGetAt(&a, -1), nullptr);
    // Storing by id leaves used alone, so it cannot serve as a tally of such entries.
    EXPECT_EQ(a.used, 0);
    PtrArrayFree(&a);
}
