// Field visitors for every record the game saves: a record lists its fields once, in a
// `template <class Io> void Fields(Io& io, Record& r)`, and the same list is run by FieldWriter
// (to a file or a memory buffer) and FieldReader (over bytes already in memory), so the two
// directions cannot drift apart. Little-endian, explicit widths, no struct is written as bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/binary_io.h"

class FieldWriter {
public:
    static constexpr bool kReading = false;

    // Appends to a memory buffer (a snapshot) ...
    explicit FieldWriter(std::vector<uint8_t>* buffer) : buffer_(buffer) {}
    // ... or, for a large image such as a whole save, through a cursor over room made ahead of
    // it, `expected` bytes to start with: then the buffer holds exactly the bytes written only
    // after Finish (or the writer's end) ...
    FieldWriter(std::vector<uint8_t>* buffer, size_t expected);
    // ... or writes to an open file; every write is checked.
    explicit FieldWriter(FILE* file) : file_(file) {}
    ~FieldWriter() { Finish(); }
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;

    void Field(uint8_t& v) { Put(v, 1); }
    void Field(int8_t& v) { Put(static_cast<uint8_t>(v), 1); }
    void Field(uint16_t& v) { Put(v, 2); }
    void Field(int16_t& v) { Put(static_cast<uint16_t>(v), 2); }
    void Field(uint32_t& v) { Put(v, 4); }
    void Field(int32_t& v) { Put(static_cast<uint32_t>(v), 4); }
    void Field(char& v) { Put(static_cast<uint8_t>(v), 1); }
    // A value kept in a wider (or narrower) variable, stored as Stored.
    template <class Stored, class T>
    void As(T& v) {
        static_assert(std::is_integral_v<Stored> && sizeof(Stored) <= 4);
        Put(static_cast<uint32_t>(static_cast<Stored>(v)), sizeof(Stored));
    }
    void Raw(void* data, size_t n) { Bytes(data, n); }
    // Readers refuse a value that fails the check; a writer has nothing to check.
    bool Check(bool) { return !failed_; }

    void Bytes(const void* data, size_t n) {
        if (static_cast<size_t>(end_ - cursor_) >= n) {
            if (n) std::memcpy(cursor_, data, n);
            cursor_ += n;
            return;
        }
        PutBytes(data, n);
    }
    bool Failed() const { return failed_; }
    void Fail();
    size_t Written() const;
    // Trims the buffer of a cursor writer to the bytes written, after which it appends as the
    // plain one does; nothing for the others.
    void Finish();

private:
    // Inline into the memory buffer: a save is some hundred thousand small fields. The cursor
    // takes each field with one store; the byte-wise appends are for the small snapshots.
    void Put(uint32_t v, size_t width) {
        if (static_cast<size_t>(end_ - cursor_) >= 4) {
            uint8_t* const at = cursor_;
            for (size_t i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
            cursor_ = at + width;
            return;
        }
        if (buffer_ && !failed_ && !cursor_) {
            for (size_t i = 0; i < width; ++i) buffer_->push_back(static_cast<uint8_t>(v >> (8 * i)));
            written_ += width;
            return;
        }
        PutChecked(v, width);
    }
    void PutChecked(uint32_t v, size_t width);
    void PutBytes(const void* data, size_t n);
    // Makes room for n more bytes past the cursor.
    void Grow(size_t n);

    std::vector<uint8_t>* buffer_ = nullptr;
    FILE* file_ = nullptr;
    // The cursor writer's place in the buffer and the end of the room made; null for the others.
    uint8_t* cursor_ = nullptr;
    uint8_t* end_ = nullptr;
    size_t written_ = 0;
    size_t start_ = 0;  // the buffer's size when the cursor writer started
    bool failed_ = false;
};

class FieldReader {
public:
    static constexpr bool kReading = true;

    // Reads the bytes given; does not copy them, so they must outlive the reader.
    FieldReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit FieldReader(const std::vector<uint8_t>& bytes) : FieldReader(bytes.data(), bytes.size()) {}

    void Field(uint8_t& v) { v = static_cast<uint8_t>(Get(1)); }
    void Field(int8_t& v) { v = static_cast<int8_t>(Get(1)); }
    void Field(uint16_t& v) { v = static_cast<uint16_t>(Get(2)); }
    void Field(int16_t& v) { v = static_cast<int16_t>(Get(2)); }
    void Field(uint32_t& v) { v = Get(4); }
    void Field(int32_t& v) { v = static_cast<int32_t>(Get(4)); }
    void Field(char& v) { v = static_cast<char>(Get(1)); }
    template <class Stored, class T>
    void As(T& v) {
        static_assert(std::is_integral_v<Stored> && sizeof(Stored) <= 4);
        v = static_cast<T>(static_cast<Stored>(Get(sizeof(Stored))));
    }
    void Raw(void* data, size_t n) { Bytes(data, n); }
    // Refuses the record when a value read is out of range.
    bool Check(bool ok) {
        if (!ok) failed_ = true;
        return !failed_;
    }

    // Copies n bytes; past the end fills with zeros and fails.
    bool Bytes(void* data, size_t n);
    bool Skip(size_t n);
    // True when n more bytes are there: test a count before trusting it.
    bool Has(uint64_t n) const { return !failed_ && n <= Remaining(); }
    uint64_t Remaining() const { return size_ - pos_; }
    size_t Position() const { return pos_; }
    const uint8_t* Current() const { return data_ + pos_; }
    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }

private:
    uint32_t Get(size_t width);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Every element of a fixed array, in order.
template <class Io, class T, size_t N>
void FieldArray(Io& io, T (&values)[N]) {
    for (T& v : values) io.Field(v);
}

// A field list run against the stream files of binary_io, for records that sit inside a larger
// file: the writer appends what the list writes; the reader takes the record's `bytes` bytes
// (zeros past a short file, which then fails, as a field-by-field read would) and runs the list
// over them. False when the file or the list refused the record.
template <class List>
bool WriteFieldsTo(FileWriter& file, List&& list) {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    list(io);
    file.Bytes(bytes.data(), bytes.size());
    return !file.Failed();
}
template <class List>
bool ReadFieldsFrom(FileReader& file, size_t bytes, List&& list) {
    std::vector<uint8_t> image(bytes, 0);
    const size_t have = file.Remaining() < bytes ? static_cast<size_t>(file.Remaining()) : bytes;
    file.Bytes(image.data(), have);
    if (have < bytes) file.Fail();
    FieldReader io(image);
    list(io);
    return !io.Failed() && !file.Failed();
}

// Reads a whole file into memory; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);
