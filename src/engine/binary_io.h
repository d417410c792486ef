// Little-endian, field-by-field reading and writing of the game's binary files (saved games,
// settings, archives). The reader is bounded by the data actually there and remembers the first
// failure, so a damaged file can never make a loader read past its end or trust a wild count.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

class FileReader {
public:
    // Reads from an open file from its current position to its end; does not own the file.
    explicit FileReader(FILE* file);

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Copies n bytes; on a short read fills the rest with zeros and fails.
    bool Bytes(void* dst, size_t n);
    bool Skip(size_t n);

    // True when at least n more bytes can be read: checks a count before trusting it.
    bool Has(uint64_t n) const { return !failed_ && n <= Remaining(); }
    uint64_t Remaining() const { return size_ > pos_ ? size_ - pos_ : 0; }
    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }

private:
    FILE* file_;
    uint64_t pos_ = 0;
    uint64_t size_ = 0;
    bool failed_ = false;
};

class FileWriter {
public:
    explicit FileWriter(FILE* file) : file_(file) {}

    void U8(uint32_t v);
    void U16(uint32_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(const void* src, size_t n);
    bool Failed() const { return failed_; }

private:
    FILE* file_;
    bool failed_ = false;
};

// Replaces a file atomically: Open writes to a temporary file in the same folder, Commit checks
// every write, closes and renames it over the target. Without Commit the target stays as it was.
// Tests: make the commit's file sync or its folder sync fail.
enum AtomicSyncFault : int32_t { AtomicSyncNoFault = 0, AtomicSyncFileFault = 1, AtomicSyncFolderFault = 2 };
extern int32_t AtomicSyncFaultAt;

class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FILE* Open();
    // True only when every write, the file's sync, the close, the rename and the folder's sync
    // succeeded.
    bool Commit(bool writesOk);

private:
    std::string path_;
    std::string tmp_;
    FILE* file_ = nullptr;
};
