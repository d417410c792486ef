// The registry shape shared by technologies and item types: records named by a code of up to
// four characters, kept in an array by serial index and in a chained hash table of NextPrime(200)
// buckets, newest first. The technology table and the type catalogue each own one.
#pragma once
#include <cstdint>
#include <new>
#include <vector>

#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "engine/messages.h"

// 0 for no code; else the first up to four bytes of the code, zero padded, as a little-endian u32.
uint32_t CodeKey(const char* code);
// Copies the first up to four characters of text into code[0..3] and zeroes code[4..7].
void StoreCode(char (&code)[8], const char* text);
int32_t IsOddPrime(int32_t n);
// The smallest odd prime >= n (n + 1 when n is even), stepping by 2.
int32_t NextPrime(int32_t n);

// Saved code references: the first up to four characters, zero padded; four zero bytes for none.
void SaveCodeRef(FieldWriter& io, const char* code);
// Reads four code bytes as a terminated text.
void LoadCodeRef(FieldReader& io, char (&code)[5]);

// u32 count, then one reference per entry; toCode gives an entry's code text (or none).
template <class ToCode>
void SaveCodeList(FieldWriter& io, const PtrList& list, ToCode toCode) {
    uint32_t count = static_cast<uint32_t>(PtrListCount(&list));
    io.Field(count);
    for (int32_t i = 0; i < list.count; ++i) SaveCodeRef(io, toCode(PtrListGetAt(&list, i)));
}

// Clears the list and stores fromCode(code) at each index, so the list keeps its length whatever
// the codes name. A count beyond the bytes left fails the read before anything is stored.
template <class FromCode>
bool LoadCodeList(FieldReader& io, PtrList* list, FromCode fromCode) {
    uint32_t count = 0;
    io.Field(count);
    if (!io.Has(uint64_t{count} * 4)) {
        io.Fail();
        return false;
    }
    PtrListClear(list);
    for (uint32_t i = 0; i < count; ++i) {
        char code[5];
        LoadCodeRef(io, code);
        PtrListSetAtGrow(list, static_cast<int32_t>(i), fromCode(code));
    }
    return !io.Failed();
}

// T has `char code[8]`, `int32_t serial` and `T* hashLink`. The registry does not own its records.
template <class T>
class CodeRegistry {
public:
    void Add(T* item) {
        item->serial = static_cast<int32_t>(items_.size());
        try {
            items_.push_back(item);
            if (buckets_.empty()) buckets_.assign(static_cast<size_t>(NextPrime(200)), nullptr);
        } catch (const std::bad_alloc&) {
            FatalError("Unable to allocate hash table");
        }
        T*& head = buckets_[CodeKey(item->code) % buckets_.size()];
        item->hashLink = head;
        head = item;
    }

    T* Find(const char* code) const {
        const uint32_t key = CodeKey(code);
        if (key == 0 || buckets_.empty()) return nullptr;
        for (T* t = buckets_[key % buckets_.size()]; t; t = t->hashLink)
            if (CodeKey(t->code) == key) return t;
        return nullptr;
    }

    T* ByIndex(int32_t index) const {
        return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
    }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }

    // Bucket by bucket, each chain from its head; one iteration at a time.
    T* First() {
        bucket_ = -1;
        current_ = nullptr;
        return Next();
    }
    T* Next() {
        if (current_) current_ = current_->hashLink;
        while (!current_ && bucket_ + 1 < static_cast<int32_t>(buckets_.size()))
            current_ = buckets_[static_cast<size_t>(++bucket_)];
        return current_;
    }

    int32_t BucketCount() const { return static_cast<int32_t>(buckets_.size()); }

    void Clear() {
        items_.clear();
        buckets_.clear();
        bucket_ = -1;
        current_ = nullptr;
    }

private:
    std::vector<T*> items_;
    std::vector<T*> buckets_;
    int32_t bucket_ = -1;
    T* current_ = nullptr;
};
