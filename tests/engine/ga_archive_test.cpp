/*
 * Builds small archives in memory with the writer classes, then reads them back through the
 * directory loader and the item loaders. LoadGAheader fills the directory and returns the entry
 * count; both are then passed to every lookup by name or index, along with the open file. The
 * tests cover each item type, ownership of what is loaded, the hooks for game types, and the
 * difference between a lookup that returns 0 and damage that ends the game with a message.
 */
#include "engine/ga_archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/gif_image.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "engine/tga_image.h"
#include "engine/vfont.h"
#include "support/byte_file.h"
#include "writers/family_writer.h"
#include "writers/ga_writer.h"
#include "writers/gif_writer.h"
#include "writers/ray_writer.h"
#include "writers/rlm_writer.h"
#include "writers/rls_writer.h"
#include "writers/tga_writer.h"
#include "writers/txt_writer.h"
#include "writers/vfont_writer.h"
#include "writers/wave_writer.h"

using testfiles::ByteFile;
using testfiles::FatalMessage;

namespace {

constexpr int32_t Stride = 800;

// An open archive with its directory read.
struct Archive {
    ByteFile file;
    std::vector<GaEntry> directory;
    // Must stay declared after file and directory: members are initialised in declaration order,
    // and the initialiser of count reads from the first and fills the second.
    int32_t count;
    explicit Archive(const writers::GaWriter& writer)
        : file(writer.Build()), count(LoadGAheader(file.get(), &directory)) {}
    // Looks the entry up by name, so the first of several equal names wins; Entry reaches the
    // others by index.
    int Item(const char* name, void** items, int32_t capacity, GaItemSize* size = nullptr) {
        return LoadArchiveItem(name, items, capacity, directory.data(), count, Stride, file.get(), size);
    }
    int Entry(int32_t index, void** items, int32_t capacity) {
        return LoadArchiveEntry(index, items, capacity, directory.data(), count, Stride, file.get(), nullptr);
    }
};

writers::Picture Solid(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
    writers::Picture p(w, h);
    p.Fill(r, g, b);
    return p;
}

// The width tells sprites apart after loading, since box.x1 is the last column: a sprite 3 wide
// gives 2.
std::vector<uint8_t> Sprite(int32_t w) { return writers::WriteRLSprite(Solid(w, 2, 255, 255, 255), 0, 0); }

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// What the game hooks saw: the hook and the first field of its section.
std::string gHookLog;
// Reads only as far as the first '|', so the log shows which hook ran and that the file stood at
// the start of that entry's data.
void TecHook(FILE* file) {
    char field[32];
    GetNextField(file, field, sizeof field, '|');
    gHookLog += std::string("tec:") + field + ";";
}
void DiaHook(FILE* file) {
    char field[32];
    GetNextField(file, field, sizeof field, '|');
    gHookLog += std::string("dia:") + field + ";";
}

}  // namespace

TEST(GaArchive, GroupsAreFoundAsTheRunStartingAtTheirFirstEntry) {
    writers::GaWriter writer;
    const char* groups[] = {"a", "b", "b", "c"};
    // Each item is a single byte and the data begins after the 4-byte size field, so the offsets
    // are 4, 5, 6 and 7.
    for (int i = 0; i < 4; ++i) writer.AddRaw(groups[i], "item" + std::to_string(i), "man", Bytes("x"));
    Archive archive(writer);
    ASSERT_EQ(archive.count, 4);
    EXPECT_STREQ(archive.directory[2].name, "item2");
    EXPECT_EQ(archive.directory[3].offset, 7u);
    struct Case {
        const char* group;
        int32_t first, end;
    };
    // The range is half open: "b" fills entries 1 and 2 and ends at 3. Group names are
    // case-sensitive, so "B" is not found.
    for (const Case c : {Case{"b", 1, 3}, Case{"c", 3, 4}, Case{"a", 0, 1}, Case{"x", -1, -1}, Case{"B", -1, -1}}) {
        // Starting from 99 proves that both outputs are set to -1 when the group is missing.
        int32_t first = 99, end = 99;
        FindArchiveGroup(c.group, archive.directory.data(), archive.count, &first, &end);
        EXPECT_EQ(first, c.first) << c.group;
        EXPECT_EQ(end, c.end) << c.group;
    }
}

TEST(GaArchive, EachEngineTypeLoadsThroughItsLoader) {
    writers::VfontWriter font(8, 10);
    font.SetGlyphRows('A', {"#.#", ".#."});
    const std::vector<uint8_t> gif =
        writers::WriteGif(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}, {0, 0, 0, 9, 9, 9, 8, 8, 8, 7, 7, 7});
    writers::Picture shape(5, 3);
    shape.Fill(0, 0, 0);

    writers::GaWriter writer;
    writer.AddEntry("ui", "spr", "rls", {Sprite(3), Sprite(5)});
    writer.AddEntry("ui", "msk", "rlm", {writers::WriteRLMask(shape, 2, 1)});
    writer.AddEntry("ui", "ray", "sh", {writers::WriteRlsRay({Sprite(1), Sprite(2)})});
    // Both family positions name ray 0, although only one ray is stored.
    writer.AddEntry("ui", "fam", "shp", {writers::WriteRlsFamily({0, 0}, {writers::WriteRlsRay({Sprite(4)})}, {"n"})});
    writer.AddEntry("ui", "fnt", "vft", {font.Build().Data()});
    writer.AddEntry("ui", "pic", "gif", {gif, gif});
    writer.AddEntry("ui", "snd", "wav",
                    {writers::WaveItem(writers::PcmWave(1, 11025, 16, writers::ToneSamples16(11025, 1, 20, 440)))});
    Archive archive(writer);

    // One slot more than the entry's two sprites: spare room is allowed, and the unused slot is
    // left as it was.
    RLSprite* sprites[3] = {};
    ASSERT_EQ(LoadArchiveItemAs("spr", sprites, 3, archive.directory.data(), archive.count, Stride, archive.file.get()),
              1);
    EXPECT_EQ(sprites[0]->box.x1, 2);
    EXPECT_EQ(sprites[1]->box.x1, 4);
    EXPECT_EQ(sprites[1]->stride, Stride);
    EXPECT_EQ(sprites[2], nullptr);

    void* item[2] = {};
    ASSERT_EQ(archive.Item("msk", item, 1), 1);
    auto* mask = static_cast<RLMask*>(item[0]);
    // The hot spot is kept as a pixel offset: column 2, row 1 becomes 1 x Stride + 2.
    EXPECT_EQ(mask->hotSpot, Stride + 2);
    // The shape is solid, so each of its 3 rows gives one run.
    EXPECT_EQ(mask->runs.size(), 3u);

    ASSERT_EQ(archive.Item("ray", item, 1), 1);
    auto* ray = static_cast<RlsRay*>(item[0]);
    EXPECT_EQ(ray->frameCount, 2u);
    EXPECT_EQ(RlsRayFrame(ray, 1)->box.x1, 1);

    ASSERT_EQ(archive.Item("fam", item, 1), 1);
    auto* family = static_cast<RlsFamily*>(item[0]);
    // The two positions share one ray object instead of holding a copy each.
    EXPECT_EQ(PtrArrayGetAt(&family->rays, 0), PtrArrayGetAt(&family->rays, 1));
    EXPECT_STREQ(PtrListGetPtr<char>(&family->names, 0), "n");

    ASSERT_EQ(archive.Item("fnt", item, 1), 1);
    EXPECT_EQ(static_cast<Vfont*>(item[0])->glyphWidth, 8);

    // "gif" slots hold the caller's image objects; both pictures of the entry are read in turn.
    uint8_t first[8] = {}, second[8] = {};
    // The slots are inputs here: each must point to an image with room for its 4 x 2 = 8 pixels
    // before the call, and the pointers stay unchanged.
    GifImage images[2] = {{first, sizeof first}, {second, sizeof second}};
    void* gifSlots[2] = {&images[0], &images[1]};
    ASSERT_EQ(archive.Item("pic", gifSlots, 2), 1);
    EXPECT_EQ(gifSlots[0], &images[0]);
    EXPECT_EQ(std::vector<uint8_t>(first, first + 8), (std::vector<uint8_t>{0, 1, 2, 3, 3, 2, 1, 0}));
    EXPECT_EQ(std::vector<uint8_t>(second, second + 8), (std::vector<uint8_t>{0, 1, 2, 3, 3, 2, 1, 0}));

    // With sound off a "wav" entry stores no buffer.
    ASSERT_EQ(SoundOn, 0u);
    // A non-null value goes in first, so the null below must have been stored by the loader.
    item[0] = &images[0];
    ASSERT_EQ(archive.Item("snd", item, 1), 1);
    EXPECT_EQ(item[0], nullptr);

    FreeRLSprite(sprites[0]);
    FreeRLSprite(sprites[1]);
    FreeRLMask(mask);
    FreeRlsRay(ray);
    FreeRlsFamily(family);
    // The font is not freed through its item pointer like the others; this call releases it.
    ReleaseLoadedFonts();
}

TEST(GaArchive, FirstOfTwoEntriesWithTheSameNameIsLoaded) {
    writers::GaWriter writer;
    writer.AddEntry("t", "dup", "txt", {writers::WriteArchiveStrings({"first"})});
    writer.AddEntry("t", "dup", "txt", {writers::WriteArchiveStrings({"second"})});
    Archive archive(writer);
    void* item[1] = {};
    ASSERT_EQ(archive.Item("dup", item, 1), 1);
    auto** strings = static_cast<char**>(item[0]);
    EXPECT_STREQ(strings[0], "first");
    FreeArchiveStrings(strings);
    // The index gets past the name lookup, which would stop at entry 0 again.
    ASSERT_EQ(archive.Entry(1, item, 1), 1);
    EXPECT_STREQ(static_cast<char**>(item[0])[0], "second");
    FreeArchiveStrings(static_cast<char**>(item[0]));
}

TEST(GaArchive, StringTablesKeepEmptyStringsAsNullAndEndWithNull) {
    writers::GaWriter writer;
    writer.AddRaw("t", "names", "txt", writers::WriteArchiveStrings({"x", "", "y"}), 7);  // n is ignored
    Archive archive(writer);
    void* item[1] = {};
    ASSERT_EQ(archive.Item("names", item, 1), 1);
    auto** strings = static_cast<char**>(item[0]);
    EXPECT_STREQ(strings[0], "x");
    EXPECT_EQ(strings[1], nullptr);
    EXPECT_STREQ(strings[2], "y");
    // An empty string and the end of the table are both null, so a loop that stops at the first
    // null would see only "x" here.
    EXPECT_EQ(strings[3], nullptr);
    FreeArchiveStrings(strings);

    // 259 characters is the longest string accepted; the damaged-archive test shows 260 failing.
    const ByteFile alone(writers::WriteArchiveStrings({std::string(259, 'z')}));
    strings = LoadArchiveStrings(alone.get());
    EXPECT_EQ(std::strlen(strings[0]), 259u);
    FreeArchiveStrings(strings);
}

TEST(GaArchive, TgaItemsAreReadAtTheirShareOfTheEntrysSpace) {
    const std::vector<uint8_t> red = writers::WriteTga(Solid(2, 2, 255, 0, 0));
    const std::vector<uint8_t> green = writers::WriteTga(Solid(2, 2, 0, 255, 0));
    const std::vector<uint8_t> blue = writers::WriteTga(Solid(3, 1, 0, 0, 255), 16);
    writers::GaWriter writer;
    // Each picture gets 1000 bytes of space, more than it fills. The loader has to divide the
    // distance to the next entry, 3000 / 3 = 1000, to find where the second and third begin.
    writer.AddEntry("pics", "three", "tga", {red, green, blue}, 1000);
    writer.AddRaw("pics", "after", "man", Bytes("x"));
    writer.AddEntry("pics", "last", "tga", {green, red});  // stride up to the directory
    writer.AddEntry("pics", "none", "tga", {});
    ASSERT_EQ(writer.EntryOffset(1) - writer.EntryOffset(0), 3000u);
    Archive archive(writer);

    void* items[3] = {};
    GaItemSize size;
    ASSERT_EQ(archive.Item("three", items, 3, &size), 1);
    // Pure red, green and blue as 16-bit pixels with 5, 6 and 5 bits per channel; the blue
    // picture, written with different arguments, must end in the same format.
    const uint16_t want[3] = {0xF800, 0x07E0, 0x001F};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(items[i], nullptr) << i;
        EXPECT_EQ(static_cast<uint16_t*>(items[i])[0], want[i]) << i;
        FreeTgaPicture(static_cast<uint16_t*>(items[i]));
    }
    EXPECT_EQ(size.width, 3);  // the last item's
    EXPECT_EQ(size.height, 1);

    ASSERT_EQ(archive.Item("last", items, 2), 1);
    // Index 3 is the last pixel of a 2 x 2 picture, so this also shows that the whole picture was
    // read.
    EXPECT_EQ(static_cast<uint16_t*>(items[0])[3], 0x07E0);
    EXPECT_EQ(static_cast<uint16_t*>(items[1])[3], 0xF800);
    FreeTgaPicture(static_cast<uint16_t*>(items[0]));
    FreeTgaPicture(static_cast<uint16_t*>(items[1]));

    // An entry with no items still counts as found, and its slot is not written even though the
    // call succeeds.
    items[0] = &size;
    EXPECT_EQ(archive.Item("none", items, 0), 1);
    EXPECT_EQ(items[0], &size);
}

TEST(GaArchive, GameTypesLoadThroughTheirHooksOnceRegistered) {
    writers::GaWriter writer;
    // The count of 3 is not held against the capacity of 0 passed below, because these types go to
    // a hook and store nothing in the slots.
    writer.AddRaw("g", "techs", "tec", Bytes("Armor|rest"), 3);
    writer.AddRaw("g", "talk", "dia", Bytes("Hello|"));
    writer.AddRaw("g", "moves", "man", Bytes("m"));
    Archive archive(writer);
    gHookLog.clear();
    void* item[1] = {&gHookLog};
    EXPECT_EQ(archive.Item("techs", item, 0), 1);  // no hook yet: nothing loaded, success
    EXPECT_EQ(gHookLog, "");
    EXPECT_EQ(item[0], &gHookLog);

    EXPECT_TRUE(RegisterGaLoaderHook("tec", TecHook));
    EXPECT_TRUE(RegisterGaLoaderHook("dia", DiaHook));
    // Only known type tags can take a hook; others are refused with false.
    EXPECT_FALSE(RegisterGaLoaderHook("xyz", TecHook));
    EXPECT_EQ(GaLoaderHooks[GaTechnologies], &TecHook);
    EXPECT_EQ(GaLoaderHooks[GaDialogues], &DiaHook);
    EXPECT_EQ(GaLoaderHooks[GaManeuvers], nullptr);
    EXPECT_EQ(archive.Item("talk", item, 0), 1);
    EXPECT_EQ(archive.Item("techs", item, 0), 1);
    // This type still has no hook, so the call succeeds and adds nothing to the log.
    EXPECT_EQ(archive.Item("moves", item, 0), 1);
    EXPECT_EQ(gHookLog, "dia:Hello;tec:Armor;");
    // The hook table is global, so the hooks are taken out again to keep them from running in
    // later tests.
    RegisterGaLoaderHook("tec", nullptr);
    RegisterGaLoaderHook("dia", nullptr);
}

TEST(GaArchive, MissingEntriesAndUnreachableOffsetsLoadNothing) {
    writers::GaWriter writer;
    writer.AddEntry("a", "spr", "rls", {Sprite(2)});
    writer.AddEntry("a", "far", "rls", {Sprite(2)});
    std::vector<uint8_t> bytes = writer.Build();
    // Move the second entry's offset past the end of the file.
    const size_t dir = bytes.size() - 2 * GaEntryBytes;
    bytes[dir + GaEntryBytes + 4] = 0xFF;
    bytes[dir + GaEntryBytes + 5] = 0xFF;
    const ByteFile file(bytes);
    std::vector<GaEntry> directory;
    const int32_t count = LoadGAheader(file.get(), &directory);
    // Any recognisable non-null pointer will do; after four failed loads it must still be in the
    // slot.
    void* sentinel = &directory;
    void* item[1] = {sentinel};
    EXPECT_EQ(LoadArchiveItem("nope", item, 1, directory.data(), count, Stride, file.get(), nullptr), 0);
    // Index 2 equals the count, one past the last entry; it and -1 are turned down without a
    // message.
    EXPECT_EQ(LoadArchiveEntry(2, item, 1, directory.data(), count, Stride, file.get(), nullptr), 0);
    EXPECT_EQ(LoadArchiveEntry(-1, item, 1, directory.data(), count, Stride, file.get(), nullptr), 0);
    EXPECT_EQ(LoadArchiveItem("far", item, 1, directory.data(), count, Stride, file.get(), nullptr), 0);
    EXPECT_EQ(item[0], sentinel);
}

TEST(GaArchive, DamagedArchivesEndTheGameWithTheLoadersMessage) {
    writers::GaWriter writer;
    writer.AddEntry("a", "many", "rls", {Sprite(1), Sprite(2), Sprite(3)});
    writer.AddEntry("a", "odd", "zzz", {Bytes("?")});
    writer.AddEntry("a", "txt", "txt", {writers::WriteArchiveStrings({"a"})});
    const std::vector<uint8_t> good = writer.Build();
    // Overwrites the first four bytes, low byte first, which hold the directory's size in bytes.
    const auto withSize = [&](uint32_t d) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(d >> (8 * i));
        return b;
    };
    const auto header = [](const std::vector<uint8_t>& bytes) {
        return FatalMessage([&] {
            const ByteFile file(bytes);
            std::vector<GaEntry> directory;
            LoadGAheader(file.get(), &directory);
        });
    };
    EXPECT_EQ(header({}), "LoadGAheader: Unable to read file");
    EXPECT_EQ(header({28, 0}), "LoadGAheader: Unable to read file");
    // 27 is not a multiple of the 28-byte entry, so the size is refused before any entry is read.
    EXPECT_EQ(header(withSize(27)), "LoadGAheader: Bad directory size 27");
    // A whole number of entries, but one more than could fit after the size field, so it passes
    // the multiple test and fails on the read.
    EXPECT_EQ(header(withSize(static_cast<uint32_t>((good.size() - 4) / 28 + 1) * 28)),
              "LoadGAheader: Unable to read file");
    // Dividing and multiplying by 28 rounds the huge size down to a multiple, so it too gets past
    // the size test.
    EXPECT_EQ(header(withSize(0xFFFFFFF0u / 28 * 28)), "LoadGAheader: Unable to read file");
    // A size of zero is a valid empty archive and gives no message.
    EXPECT_EQ(header(withSize(0)), "");

    Archive archive(writer);
    void* items[3] = {};
    EXPECT_EQ(FatalMessage([&] { archive.Item("many", items, 2); }),
              "LoadArchiveEntry: many holds 3 items, room for 2");
    // The room is checked before anything is loaded, so even the first slot, which had space,
    // stays null.
    EXPECT_EQ(items[0], nullptr);
    EXPECT_EQ(FatalMessage([&] { archive.Item("txt", items, 0); }), "LoadArchiveEntry: txt holds 1 items, room for 0");
    EXPECT_EQ(FatalMessage([&] { archive.Item("odd", items, 3); }), "GA Type zzz currently not supported\n");

    const auto strings = [](const std::vector<uint8_t>& bytes) {
        return FatalMessage([&] {
            const ByteFile file(bytes);
            FreeArchiveStrings(LoadArchiveStrings(file.get()));
        });
    };
    EXPECT_EQ(strings({}), "LoadArchiveStrings: Unable to read file");
    // The count claims 0x7FFFFFFF strings but the data holds one; this must end as a failed read.
    EXPECT_EQ(strings({0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}), "LoadArchiveStrings: Unable to read file");
    // The second string runs into the end of the file without its closing zero, which is an error
    // and not a short string.
    EXPECT_EQ(strings({2, 0, 0, 0, 'a', 0, 'b'}), "LoadArchiveStrings: Unable to read file");
    std::vector<uint8_t> tooLong = {1, 0, 0, 0};
    tooLong.insert(tooLong.end(), 260, 'z');
    tooLong.push_back(0);
    EXPECT_EQ(strings(tooLong), "LoadArchiveStrings: String longer than 259 characters");
}

TEST(GaArchive, GetNextFieldReadsUpToTheDelimiterOrTheEnd) {
    const ByteFile file(Bytes("ab|cde||f"));
    char field[8];
    std::vector<std::string> got;
    // There are four fields, the third of them empty; the fifth call finds the file at its end and
    // gives an empty string as well.
    for (int i = 0; i < 5; ++i) {
        GetNextField(file.get(), field, sizeof field, '|');
        got.emplace_back(field);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"ab", "cde", "", "f", ""}));

    const ByteFile exact(Bytes("abcdefg|"));
    // Seven characters and the closing zero fill the 8-byte buffer exactly, and the return value
    // is the length without the zero.
    EXPECT_EQ(GetNextField(exact.get(), field, sizeof field, '|'), 7);
    EXPECT_STREQ(field, "abcdefg");
    const ByteFile longer(Bytes("abcdefgh|"));
    // The eighth character leaves no room for the closing zero; the message quotes the seven that
    // fitted.
    EXPECT_EQ(FatalMessage([&] { GetNextField(longer.get(), field, sizeof field, '|'); }),
              "GetNextField: token size exceeds 8 (abcdefg)");
}

TEST(GaArchive, OpenArchiveReportsAFileThatDoesNotOpen) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenArchive("/nonexistent/folder/util.ga"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open file /nonexistent/folder/util.ga\n");

    writers::GaWriter writer;
    writer.AddEntry("a", "spr", "rls", {Sprite(2)});
    const std::string path = testing::TempDir() + "ga_archive_test.ga";
    ASSERT_TRUE(writer.Write(path));
    FILE* archive = OpenArchive(path);
    ASSERT_NE(archive, nullptr);
    std::vector<GaEntry> directory;
    EXPECT_EQ(LoadGAheader(archive, &directory), 1);
    CloseArchive(archive);
    // Closing a null archive is allowed, so a caller may pass on the result of an open that
    // failed.
    CloseArchive(nullptr);
    std::remove(path.c_str());
}
