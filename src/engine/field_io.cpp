/*
 * Moves field values to and from little-endian bytes, with failures that stick until the object is
 * gone. The writer's inline code in the header handles the common case and comes here when the
 * cursor runs out of room or the target is a file. The reader checks every request against the
 * bytes left before it moves.
 */
#include "engine/field_io.h"

#include <algorithm>
#include <cstring>

FieldWriter::FieldWriter(std::vector<uint8_t>* buffer, size_t expected) : buffer_(buffer), start_(buffer->size()) {
    Grow(expected < 64 ? 64 : expected);
}

// Works with offsets because resize may move the data, then rebuilds both pointers. The written
// part roughly doubles: with 64 bytes used from an empty start and 4 more wanted, the buffer
// becomes 132.
void FieldWriter::Grow(size_t n) {
    const size_t used = cursor_ ? static_cast<size_t>(cursor_ - buffer_->data()) : start_;
    if (buffer_->size() - used < n) buffer_->resize(used + std::max(n, used - start_ + 4));
    cursor_ = buffer_->data() + used;
    end_ = buffer_->data() + buffer_->size();
}

void FieldWriter::Finish() {
    if (!cursor_) return;
    // Taken while the cursor is still set, since Written falls back on this value afterwards.
    written_ = Written();
    buffer_->resize(static_cast<size_t>(cursor_ - buffer_->data()));
    // From here on it appends as the plain writer does.
    cursor_ = end_ = nullptr;
}

void FieldWriter::Fail() {
    failed_ = true;
    end_ = cursor_;  // the cursor takes nothing more
}

size_t FieldWriter::Written() const {
    return cursor_ ? static_cast<size_t>(cursor_ - buffer_->data()) - start_ : written_;
}

void FieldWriter::PutBytes(const void* data, size_t n) {
    if (n == 0 || failed_) return;
    if (cursor_) {
        if (static_cast<size_t>(end_ - cursor_) < n) Grow(n);
        std::memcpy(cursor_, data, n);
        cursor_ += n;
        return;
    }
    if (buffer_) {
        const auto* p = static_cast<const uint8_t*>(data);
        // Reached by a plain or finished writer; a short file write, or having no target at all,
        // fails it.
        buffer_->insert(buffer_->end(), p, p + n);
    } else if (!file_ || std::fwrite(data, 1, n, file_) != n) {
        failed_ = true;
        return;
    }
    written_ += n;
}

// Width must not exceed 4; 0x1234 at width 2 becomes 34 12.
void FieldWriter::PutChecked(uint32_t v, size_t width) {
    uint8_t b[4];
    for (size_t i = 0; i < width; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    Bytes(b, width);
}

bool FieldReader::Bytes(void* data, size_t n) {
    if (n == 0) return !failed_;
    if (failed_ || n > Remaining()) {
        // Zeros keep the caller from using uninitialised data; the position stays put.
        std::memset(data, 0, n);
        failed_ = true;
        return false;
    }
    std::memcpy(data, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool FieldReader::Skip(size_t n) {
    if (failed_ || n > Remaining()) {
        failed_ = true;
        return false;
    }
    pos_ += n;
    return true;
}

uint32_t FieldReader::Get(size_t width) {
    uint8_t b[4] = {};
    if (!Bytes(b, width)) return 0;
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
    return v;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
    // A read error also ends the loop, so it is told apart from the end of file here; the bytes
    // already read stay in the vector.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
