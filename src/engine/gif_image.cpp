/*
 * Parses a GIF stream into blocks and copies the colour indices of its first picture to a caller's
 * buffer. LoadGifImage drives ReadGif, which walks the block introducers and hands extensions to
 * ReadExtension and pictures to ReadGifImage; one GifDecoder, reading from the same FILE position,
 * serves the whole file. Each stage must leave the file just past its own data, because the next
 * byte is taken as an introducer. LzwInit must run before the pixels of each picture are read. A
 * picture's block is appended before decoding, so a damaged one keeps its complete rows.
 */
#include "engine/gif_image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/messages.h"

namespace {

constexpr int32_t MaxCodeBits = 12;
constexpr int32_t TableSize = 1 << MaxCodeBits;
// An expansion of distinct codes has at most 4096 links, so one that fills this stack has run into
// a cycle.
constexpr int32_t StackSize = 8192;

// A damaged picture is the caller's to report; the details go to the debug log only.
void Warn(const char* text) { DebugLog("GIF: %s\n", text); }

// Standard GIF LZW over the data sub-blocks of one picture.
class GifDecoder {
public:
    explicit GifDecoder(FILE* file) : file_(file) {}

    // Count of a sub-block read into out (at least 255 bytes), 0 for the terminator, -1 on error.
    int32_t ReadSubBlock(uint8_t* out) {
        const int c = std::fgetc(file_);
        if (c == EOF) {
            Warn("error in getting DataBlock size");
            return -1;
        }
        zeroDataBlock_ = c == 0;
        if (c > 0 && std::fread(out, 1, static_cast<size_t>(c), file_) != static_cast<size_t>(c)) {
            Warn("error in reading DataBlock");
            return -1;
        }
        return c;
    }

    // Skips sub-blocks up to and with the terminator; false on a read error.
    bool SkipSubBlocks() {
        uint8_t block[256];
        int32_t count;
        while ((count = ReadSubBlock(block)) > 0) {}
        return count == 0;
    }

    // Prepares for one picture. Size 2 makes 4 the clear code, 5 the end code and 6 the first free
    // entry. A refused size leaves ended_ set, so the first LzwNextPixel returns -1 without
    // reading a code.
    void LzwInit(int32_t minimumSize) {
        ended_ = minimumSize < 0 || minimumSize >= MaxCodeBits;  // a clear code of 4096 or more
        setCodeSize_ = ended_ ? 0 : minimumSize;
        clearCode_ = 1 << setCodeSize_;
        endCode_ = clearCode_ + 1;
        fresh_ = true;
        sp_ = 0;
        std::memset(prefix_, 0, sizeof prefix_);
        for (int32_t i = 0; i < TableSize; ++i) suffix_[i] = static_cast<uint16_t>(i < clearCode_ ? i : 0);
        maxCode_ = clearCode_ + 2;
        std::memset(buffer_, 0, sizeof buffer_);
        curBit_ = 0;
        lastBit_ = 0;
        // With two carried bytes and no valid bits, the first GetGifCode loads a sub-block and
        // starts at bit 16, just after the carry.
        lastByte_ = 2;
        bitsDone_ = false;
    }

    // The next colour index, or below 0 when the data ends.
    int32_t LzwNextPixel() {
        if (ended_) return -1;
        if (fresh_) {
            fresh_ = false;
            return Clear();
        }
        if (sp_ > 0) return stack_[--sp_];
        int32_t code;
        while ((code = GetGifCode(codeSize_)) >= 0) {
            if (code == clearCode_) return Clear();
            if (code == endCode_) {
                ended_ = true;
                // Whatever follows the end code is skipped through the terminator. If the
                // terminator was the last sub-block read, another skip would swallow data of the
                // next block.
                if (!zeroDataBlock_ && !SkipSubBlocks()) Warn("missing EOD in data stream (common occurence)");
                return -2;
            }
            const int32_t inCode = code;
            // A code not yet in the table means the previous string plus its own first value. With
            // clear code 4, the codes 4, 1, 6 arrive here at entry 6: 1 is pushed, then old code 1
            // is expanded, giving 1 1 1 in all.
            if (code >= maxCode_) {
                if (!Push(firstCode_)) return -1;
                code = oldCode_;
            }
            // Follows the prefixes back to a single value, pushing suffixes last first; popping
            // then restores the picture order.
            while (code >= clearCode_) {
                if (!Push(suffix_[code])) return -1;
                // An entry that is its own prefix would repeat here for ever; longer cycles are
                // stopped by Push when the stack is full.
                if (code == prefix_[code]) {
                    Warn("circular table entry BIG ERROR");
                    ended_ = true;
                    return -1;
                }
                code = prefix_[code];
            }
            firstCode_ = suffix_[code];
            if (!Push(static_cast<uint16_t>(firstCode_))) return -1;
            // The new entry is the previous string plus the first value of this one. A full table
            // of 4096 stays as it is until the next clear code.
            if (maxCode_ < TableSize) {
                prefix_[maxCode_] = static_cast<uint16_t>(oldCode_);
                suffix_[maxCode_] = static_cast<uint16_t>(firstCode_);
                ++maxCode_;
                // Codes widen when the next free entry no longer fits: with 3-bit codes, filling
                // entry 7 makes maxCode_ 8, and the following code is read with 4 bits. The width
                // stops at 12.
                if (maxCode_ >= maxCodeSize_ && maxCodeSize_ < TableSize) {
                    maxCodeSize_ *= 2;
                    ++codeSize_;
                }
            }
            oldCode_ = inCode;
            if (sp_ > 0) return stack_[--sp_];
        }
        ended_ = true;
        return code;
    }

private:
    // Codes least significant bit first across sub-blocks; the last two bytes of a sub-block are
    // carried over, which always holds the bits not yet used.
    int32_t GetGifCode(int32_t width) {
        // This is a loop because a sub-block of one byte may not complete a code. After the
        // terminator or a read error, leftover bits are given up.
        while (curBit_ + width > lastBit_) {
            if (bitsDone_) {
                Warn("ran off the end of my bits");
                return -1;
            }
            buffer_[0] = buffer_[lastByte_ - 2];
            buffer_[1] = buffer_[lastByte_ - 1];
            int32_t count = ReadSubBlock(buffer_ + 2);
            if (count <= 0) {
                bitsDone_ = true;
                count = 0;
            }
            lastByte_ = 2 + count;
            // Unused bits lie at the end of the two carried bytes. With 4 of them, curBit_ -
            // lastBit_ is -4 and reading resumes at bit 12; at most 11 can be left, so the
            // position stays positive.
            curBit_ = (curBit_ - lastBit_) + 16;
            lastBit_ = lastByte_ * 8;
        }
        int32_t code = 0;
        for (int32_t j = 0; j < width; ++j, ++curBit_) code |= ((buffer_[curBit_ >> 3] >> (curBit_ & 7)) & 1) << j;
        return code;
    }

    // Empties the table and returns the first code after any further clear codes. The single
    // values never change, so only the entries made since the last clear are emptied.
    int32_t Clear() {
        for (int32_t i = clearCode_ + 2; i < maxCode_; ++i) prefix_[i] = suffix_[i] = 0;
        codeSize_ = setCodeSize_ + 1;
        maxCodeSize_ = 2 * clearCode_;
        maxCode_ = clearCode_ + 2;
        sp_ = 0;
        // The first code after a clear is returned by itself and makes no table entry, as there is
        // no previous string to extend.
        do {
            firstCode_ = oldCode_ = GetGifCode(codeSize_);
        } while (firstCode_ == clearCode_);
        if (firstCode_ < 0) ended_ = true;
        return firstCode_;
    }

    bool Push(uint16_t value) {
        if (sp_ >= StackSize) {
            Warn("circular table STACK OVERFLOW!");
            ended_ = true;
            return false;
        }
        stack_[sp_++] = value;
        return true;
    }

    FILE* file_;
    bool zeroDataBlock_ = false;
    uint8_t buffer_[2 + 256] = {};
    int32_t curBit_ = 0, lastBit_ = 0, lastByte_ = 2;
    bool bitsDone_ = false;
    int32_t setCodeSize_ = 0, codeSize_ = 0, clearCode_ = 0, endCode_ = 0;
    int32_t maxCode_ = 0, maxCodeSize_ = 0, firstCode_ = 0, oldCode_ = 0;
    bool fresh_ = true, ended_ = true;
    uint16_t prefix_[TableSize] = {};
    // Sixteen bits wide, since a code size of 11 allows values up to 2047.
    uint16_t suffix_[TableSize] = {};
    uint16_t stack_[StackSize] = {};
    int32_t sp_ = 0;
};

struct ColourMap {
    uint8_t rgb[256][3] = {};
    int32_t count = 0;
};

bool ReadGifColourMap(FILE* file, int32_t count, ColourMap* map) {
    *map = ColourMap{};
    map->count = count;
    if (std::fread(map->rgb, 3, static_cast<size_t>(count), file) != static_cast<size_t>(count)) {
        Warn("bad colormap");
        return false;
    }
    return true;
}

// Graphic-control values waiting for the next picture.
struct PendingControl {
    int32_t transparent = -1;
    int32_t delay = 0;
    int32_t inputFlag = 0;
    int32_t disposal = 0;
};

// Handles one extension after its label. False makes ReadGif give up with -1, so a label unknown
// here ends the parse even though its data are skipped.
bool ReadExtension(GifDecoder& decoder, int32_t label, PendingControl* pending, std::vector<GifBlock>* blocks) {
    uint8_t block[256] = {};
    switch (label) {
        case 0xF9: {
            const int32_t count = decoder.ReadSubBlock(block);
            if (count < 0) return false;
            if (count == 0) return true;  // no data: the terminator is read
            // A packed byte of 0x09 gives disposal 2, no input flag and a transparent index; delay
            // bytes 0x0A 0x00 give 10.
            pending->disposal = (block[0] >> 2) & 7;
            pending->inputFlag = (block[0] >> 1) & 1;
            pending->delay = block[1] | (block[2] << 8);
            if (block[0] & 1) pending->transparent = block[3];
            // A block that sets nothing but transparency is not stored, as the index already
            // travels in pending.
            if (pending->disposal == 0 && pending->inputFlag == 0 && pending->delay == 0)
                return decoder.SkipSubBlocks();
            GifBlock stored;
            stored.kind = label;
            stored.data.assign(block, block + count);
            int32_t more;
            while ((more = decoder.ReadSubBlock(block)) > 0) stored.data.insert(stored.data.end(), block, block + more);
            if (more < 0) return false;
            blocks->push_back(std::move(stored));
            return true;
        }
        case 0xFE:  // comment and application data: nothing reads them
        case 0xFF: return decoder.SkipSubBlocks();
        case 0x01:  // plain text is not accepted
            return false;
        default: decoder.SkipSubBlocks(); return false;
    }
}

bool ReadGifImage(GifDecoder& decoder, FILE* file, GifImageInfo info, std::vector<GifBlock>* blocks) {
    const int c = std::fgetc(file);
    if (c == EOF) {
        Warn("EOF / read error on image data");
        return false;
    }
    decoder.LzwInit(c);
    blocks->push_back(GifBlock{});
    GifBlock& image = blocks->back();
    image.kind = ',';
    image.info = info;
    // The data grow with the rows decoded: a claimed size is not trusted with an allocation.
    std::vector<uint8_t> row(static_cast<size_t>(info.width));
    for (int32_t y = 0; y < info.height; ++y) {
        for (int32_t x = 0; x < info.width; ++x) {
            const int32_t v = decoder.LzwNextPixel();
            if (v < 0) return false;
            // Checked before the value is used as an index: uses has 256 entries, while a decoded
            // value can be larger.
            if (v >= info.colourCount) {
                Warn("reference to undefined colormap entry");
                return false;
            }
            ++image.info.uses[v];
            row[static_cast<size_t>(x)] = static_cast<uint8_t>(v);
        }
        image.data.insert(image.data.end(), row.begin(), row.end());
    }
    // Draining the codes beyond the last row takes the file past the terminator, where ReadGif
    // expects the next introducer.
    while (decoder.LzwNextPixel() >= 0) {}
    image.data.shrink_to_fit();
    return true;
}

}  // namespace

int32_t ReadGif(FILE* file, std::vector<GifBlock>* blocks) {
    uint8_t magic[6];
    if (std::fread(magic, 1, 6, file) != 6) {
        Warn("error reading magic number");
        return -1;
    }
    if (std::memcmp(magic, "GIF", 3) != 0) {
        Warn("not a GIF file");
        return -1;
    }
    if (std::memcmp(magic + 3, "87a", 3) != 0 && std::memcmp(magic + 3, "89a", 3) != 0)
        Warn("bad version number, not '87a' or '89a', trying anyway");
    uint8_t screen[7];
    if (std::fread(screen, 1, 7, file) != 7) {
        Warn("failed to read screen descriptor");
        return -1;
    }
    ColourMap global;
    const bool hasGlobal = (screen[4] & 0x80) != 0;
    if (hasGlobal) {
        // The low three bits n give 2 to the power n + 1 colours: 0 means 2 and 7 means 256.
        if (!ReadGifColourMap(file, 2 << (screen[4] & 7), &global)) {
            Warn("error reading global colormap");
            return -1;
        }
    } else {
        // Only indices are ever copied out, so any default serves.
        global.count = 256;
        for (int32_t i = 0; i < 256; ++i)
            global.rgb[i][0] = global.rgb[i][1] = global.rgb[i][2] = static_cast<uint8_t>(i);
    }

    GifDecoder decoder(file);
    PendingControl pending;
    int32_t images = 0;
    // A failed picture does not end the walk, but it turns the result at the trailer into -1.
    bool failed = false;
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            Warn("EOF / read error on image data");
            return -1;
        }
        if (c == ';') return failed ? -1 : images;
        if (c == '!') {
            const int label = std::fgetc(file);
            if (label == EOF) {
                Warn("EOF / read error on extention function code");
                return -1;
            }
            if (!ReadExtension(decoder, label, &pending, blocks)) return -1;
            continue;
        }
        if (c != ',') {
            DebugLog("GIF: bogus character 0x%02x\n", c);
            return -1;
        }
        uint8_t d[9];
        if (std::fread(d, 1, 9, file) != 9) {
            Warn("couldn't read left/top/width/height");
            return -1;
        }
        GifImageInfo info;
        info.left = d[0] | (d[1] << 8);
        info.top = d[2] | (d[3] << 8);
        info.width = d[4] | (d[5] << 8);
        info.height = d[6] | (d[7] << 8);
        info.interlaced = (d[8] & 0x40) != 0;
        info.transparent = pending.transparent;
        ColourMap local;
        const ColourMap* map = &global;
        if (d[8] & 0x80) {
            if (!ReadGifColourMap(file, 1 << ((d[8] & 7) + 1), &local)) {
                Warn("error reading local colormap");
                return -1;
            }
            map = &local;
        } else if (!hasGlobal) {
            Warn("neither global nor local colormap, using default");
        }
        std::memcpy(info.colourMap, map->rgb, sizeof info.colourMap);
        info.colourCount = map->count;
        if (ReadGifImage(decoder, file, info, blocks)) ++images;
        else failed = true;
        pending = PendingControl{};
    }
}

void LoadGifImage(uint8_t* destination, size_t capacity, FILE* file, int32_t* width, int32_t* height) {
    if (!file) return;
    try {
        std::vector<GifBlock> blocks;
        // The result does not matter here: a first picture found before an error is still
        // delivered.
        ReadGif(file, &blocks);
        const auto first = std::find_if(blocks.begin(), blocks.end(), [](const GifBlock& b) { return b.kind == ','; });
        if (first == blocks.end()) return;
        const GifImageInfo& info = first->info;
        const size_t size = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
        // The copy length is data.size(), which is at most size and therefore at most capacity. A
        // picture cut short fills only its first rows and leaves the rest of destination
        // untouched.
        if (destination && info.width <= GifMaxWidth && info.height <= GifMaxHeight && size <= capacity &&
            !first->data.empty())
            std::memcpy(destination, first->data.data(), first->data.size());
        if (width && height) {
            *width = info.width;
            *height = info.height;
        }
    } catch (const std::bad_alloc&) {
        FatalError("Image Read: Out of memory");
    }
}
