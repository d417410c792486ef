#include "engine/binary_io.h"

#include <cstring>

#include "engine/background_work.h"
#include "engine/platform/platform.h"

int32_t AtomicSyncFaultAt = 0;

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

FileReader::FileReader(FILE* file) : file_(file) {
    if (!file_) {
        failed_ = true;
        return;
    }
    const long start = std::ftell(file_);
    if (start < 0 || std::fseek(file_, 0, SEEK_END) != 0) {
        failed_ = true;
        return;
    }
    const long end = std::ftell(file_);
    std::fseek(file_, start, SEEK_SET);
    pos_ = static_cast<uint64_t>(start);
    size_ = end > start ? static_cast<uint64_t>(end) : pos_;
}

bool FileReader::Bytes(void* dst, size_t n) {
    if (n == 0) return !failed_;
    if (failed_ || n > Remaining()) {
        std::memset(dst, 0, n);
        failed_ = true;
        return false;
    }
    const size_t got = std::fread(dst, 1, n, file_);
    pos_ += got;
    if (got != n) {
        std::memset(static_cast<uint8_t*>(dst) + got, 0, n - got);
        failed_ = true;
        return false;
    }
    return true;
}

bool FileReader::Skip(size_t n) {
    if (failed_ || n > Remaining() || std::fseek(file_, static_cast<long>(n), SEEK_CUR) != 0) {
        failed_ = true;
        return false;
    }
    pos_ += n;
    return true;
}

uint8_t FileReader::U8() {
    uint8_t b = 0;
    Bytes(&b, 1);
    return b;
}

uint16_t FileReader::U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t FileReader::U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

void FileWriter::Bytes(const void* src, size_t n) {
    if (n == 0) return;
    if (!file_ || std::fwrite(src, 1, n, file_) != n) failed_ = true;
}

void FileWriter::U8(uint32_t v) {
    const uint8_t b = static_cast<uint8_t>(v);
    Bytes(&b, 1);
}

void FileWriter::U16(uint32_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    Bytes(b, 2);
}

void FileWriter::U32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    Bytes(b, 4);
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), tmp_(path_ + ".tmp") {}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
        std::remove(tmp_.c_str());
    }
}

FILE* AtomicFile::Open() {
    if (!file_) file_ = std::fopen(tmp_.c_str(), "wb");
    return file_;
}

bool AtomicFile::Commit(bool writesOk) {
    if (!file_) return false;
    // The bytes reach the disk before the name does, so a crash leaves the old file or the new
    // one, never a short one under the target's name.
    bool ok = writesOk && std::fflush(file_) == 0 && AtomicSyncFaultAt != AtomicSyncFileFault &&
              PlatformSyncFile(file_);
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    // Freeing the replaced file's contents is most of a rename's time on a disk: held open, they
    // go later, on the background thread.
    const int replaced = ok ? PlatformHoldFile(path_) : -1;
    if (!ok || std::rename(tmp_.c_str(), path_.c_str()) != 0) {
        PlatformReleaseFile(replaced);
        std::remove(tmp_.c_str());
        return false;
    }
    // The new file is in place; until its folder is synced the rename itself may still be lost.
    const bool synced = AtomicSyncFaultAt != AtomicSyncFolderFault && PlatformSyncFolder(FolderOf(path_));
    if (replaced >= 0) RunInBackground([replaced] { PlatformReleaseFile(replaced); });
    return synced;
}
