#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/lines.h"
#include "engine/music.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "engine/tga_image.h"
#include "engine/vfont.h"
#include "galaxy/race_names.h"
#include "support/headless.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

// Where a picture's hot spot sits, as the drawing code that places it expects; Inside for
// cropped pictures placed by a point of their own (a hull's centre), Any for one checked apart.
enum class Hot { TopLeft, Centre, Foot, Inside, Any };

struct Size {
    int w, h;
};

// One entry as the game expects it: its type, frame count and picture sizes (one size for all
// frames, or one per frame or item), or for pictures cut to what they show, the box they fit
// in. Entries may hold several items (pictures, masks or rays); a family holds several rays.
struct Expected {
    const char* name;
    const char* type;
    int frames;
    std::vector<Size> sizes;
    Hot hot = Hot::TopLeft;
    int items = 1;
    Size within{0, 0};
    int rays = 1;
};

// Console page buttons by index (the console's button widths; 14 is the weapons "fire" frame).
const std::vector<Size> PageButtonSizes = {{37, 35}, {45, 35}, {32, 35}, {43, 35}, {43, 35}, {35, 35}, {40, 35},
                                           {42, 35}, {28, 35}, {33, 35}, {27, 35}, {35, 35}, {32, 35}, {43, 35},
                                           {43, 35}, {30, 35}, {33, 35}, {36, 35}, {32, 35}};

const char* const SoundNames[49] = {
    "ambient", "click",   "tick",  "msg",   "hail",    "hailed",  "lock",    "attack",  "electro", "phaser",
    "blast",   "magic",   "cash",  "build", "tada",    "dbolt",   "hbolt",   "pbolt",   "bolt",    "tbolt",
    "hit",     "missile", "torp",  "stoff", "dbeam",   "lbeam",   "cbeam",   "drocket", "mass",    "sshuttl",
    "wave",    "wave1",   "wave2", "wave3", "wavedef", "shotgun", "dgun",    "pgun",    "pcannon", "take",
    "ramsnd",  "assault", "storm", "save",  "tips",    "minex",   "explode", "ssquad",  "whole"};

// The ship-name lists in the order of the New Game page's labels.
const char* const ShipNameLists[9] = {"naval", "myths",   "explor",  "bugs",  "trees",
                                      "birds", "animals", "nations", "mylist"};

std::vector<Expected> Fonts() {
    // Cells: glyph width (the fixed advance) x cell height.
    return {{"tiny", "vft", 1, {{4, 8}}},  {"tinyo", "vft", 1, {{4, 8}}}, {"std", "vft", 1, {{6, 10}}},
            {"stdo", "vft", 1, {{6, 10}}}, {"fat", "vft", 1, {{6, 10}}},  {"fato", "vft", 1, {{6, 10}}}};
}

std::vector<Expected> DemoItems() {
    std::vector<Expected> items = Fonts();
    const std::vector<Expected> pictures = {
        {"splash", "tga", 1, {{800, 600}}},
        {"title", "rls", 1, {{640, 370}}},
        {"skin", "sh", 11, {{15, 15}}, Hot::Centre},
        {"tip", "rls", 1, {{31, 8}}},
        {"btnnorm", "sh", 19, PageButtonSizes, Hot::Centre},
        {"btnact", "sh", 19, PageButtonSizes, Hot::Centre},
        {"pause", "sh", 4, {{22, 14}}, Hot::Centre},
        {"speed", "sh", 6, {{22, 14}}, Hot::Centre},
        {"ack", "sh", 2, {{22, 14}}, Hot::Centre},  // steady, flashing or hovered
        {"ackcntr", "sh", 2, {{22, 14}}, Hot::Centre},
        {"bmask", "sh", 2, {{22, 14}}, Hot::Centre},
        {"bridge", "tga", 1, {{800, 56}}},
        {"bgtile", "tga", 1, {{512, 512}}},
        {"btntop", "sh", 4, {{60, 14}, {57, 14}, {15, 14}, {15, 14}}, Hot::Centre},
        {"hook", "sh", 2, {{25, 25}}, Hot::Centre},
        {"ctrl", "sh", 2, {{33, 33}}, Hot::Centre},
        {"chair", "sh", 2, {{72, 58}}, Hot::Foot},
    };
    items.insert(items.end(), pictures.begin(), pictures.end());
    for (const char* s : SoundNames) items.push_back({s, "wav", 1, {}});
    // Combat: the effect families and the two tables have their own test (combat_archive_test).
    const std::vector<Expected> combat = {
        {"ptr", "sh", 8, {{5, 5}}, Hot::Centre},
        {"fptr", "sh", 8, {{5, 5}}, Hot::Centre},
        {"sptr", "sh", 1, {{5, 5}}, Hot::Centre},
        {"manu", "man", 1, {}},
        {"situ", "sit", 1, {}},
    };
    items.insert(items.end(), combat.begin(), combat.end());
    for (const char* s : {"bang", "hot", "shield", "armor", "bolts", "light", "smoke", "apod", "ringxpl"})
        items.push_back({s, "shp", 1, {}});
    // The research tree has its own tests (tests/technology), through the loader start-up registers.
    items.push_back({"techs", "tec", 1, {}});
    // So has the dialogue (tests/integration/dialog_data_test.cpp).
    items.push_back({"dialog", "dia", 1, {}});
    const std::vector<Expected> galaxy = {
        // Star marks on the map: the disc, its outline (the hit box), shadow, box and circle.
        {"star", "rlm", 1, {{9, 9}}, Hot::Centre},
        {"starout", "rlm", 1, {{11, 11}}, Hot::Centre},
        {"starsha", "rlm", 1, {{11, 11}}, Hot::Centre},
        {"starbx", "rlm", 1, {{13, 13}}, Hot::Centre},
        {"starci", "rlm", 1, {{13, 13}}, Hot::Centre},
        {"starfir", "rls", 1, {{5, 6}}, Hot::Centre},
        {"bones", "rls", 1, {{5, 5}}, Hot::Centre},
        {"sun", "rls", 1, {{256, 256}}, Hot::Centre},
        {"nebs", "rls", 1, {}, Hot::Any, 1, {130, 120}},
        {"starnms", "txt", 151, {}},
        {"racenms", "txt", 20, {}},
        // Planets: 256 pixels across for the hit radius of 256 units, 240 for types 5 and 6.
        {"world",
         "rls",
         1,
         {{256, 256}, {256, 256}, {256, 256}, {256, 256}, {256, 256}, {240, 240}, {240, 240}},
         Hot::Centre,
         7},
        {"plan", "sh", 6, {{90, 90}}, Hot::Centre},
        {"planet", "rlm", 1, {{10, 10}}, Hot::Centre},
        {"planeto", "rlm", 1, {{12, 12}}, Hot::Centre},
        {"splan", "rlm", 1, {{7, 7}}, Hot::Centre},
        {"splano", "rlm", 1, {{9, 9}}, Hot::Centre},
        // Six hull classes of 16 directions; a cruiser fits the New Game icon button.
        {"ships1", "shp", 16, {}, Hot::Inside, 1, {130, 90}, 6},
        {"ships2", "shp", 16, {}, Hot::Inside, 1, {130, 90}, 6},
        {"ships3", "shp", 16, {}, Hot::Inside, 1, {130, 90}, 6},
        {"shuttle", "sh", 16, {}, Hot::Inside, 4, {18, 14}},
        {"colony", "sh", 16, {}, Hot::Inside, 1, {56, 56}},
        {"freight", "sh", 16, {}, Hot::Inside, 1, {56, 56}},
        {"debris", "sh", 8, {{25, 25}}, Hot::Centre},
        {"faces", "rls", 1, {{96, 100}}, Hot::Centre, 3},
        {"sface", "rls", 1, {{24, 30}}, Hot::Centre, 3},
        {"city", "rlm", 1, {{16, 12}, {20, 16}, {24, 20}, {28, 24}}, Hot::Centre, 4},
        {"ocity", "rlm", 1, {{16, 12}, {20, 16}, {24, 20}, {28, 24}}, Hot::Centre, 4},
        {"port", "rls", 1, {}, Hot::Inside, 4, {64, 64}},
        {"hammer", "rlm", 1, {{10, 10}}, Hot::Centre, 3},
        {"hammero", "rlm", 1, {{10, 10}}, Hot::Centre, 3},
        {"pop", "rls", 1, {{8, 12}}, Hot::TopLeft, 5},
        {"jump", "sh", 10, {{41, 41}}, Hot::Centre},
        {"ring", "rls", 1, {{64, 40}}, Hot::Centre},
        {"mine", "rls", 1, {{13, 13}}, Hot::Centre},
        // Monsters.
        {"tornad", "rls", 1, {}, Hot::Inside, 1, {44, 64}},
        {"acloud", "rls", 1, {}, Hot::Inside, 1, {72, 40}},
        {"cloud", "rlm", 1, {}, Hot::Inside, 2, {72, 40}},
        {"bug", "rls", 1, {{30, 30}}, Hot::Centre},
        {"abug", "sh", 2, {{30, 30}}, Hot::Centre},
        {"moss", "rls", 1, {}, Hot::Inside, 1, {50, 16}},
        {"flower", "rls", 1, {}, Hot::Inside, 1, {56, 16}},
        {"ksat", "rls", 1, {}, Hot::Inside, 1, {40, 30}},
        {"drone", "sh", 16, {}, Hot::Inside, 1, {32, 32}},
        {"ram", "sh", 16, {}, Hot::Inside, 1, {80, 80}},
    };
    items.insert(items.end(), galaxy.begin(), galaxy.end());
    for (const char* list : ShipNameLists) items.push_back({list, "txt", 40, {}});
    return items;
}

std::vector<Expected> UtilItems() {
    std::vector<Expected> items = Fonts();
    items.push_back({"click", "wav", 1, {}});
    items.push_back({"tick", "wav", 1, {}});
    return items;
}

std::string Field(const char* text, size_t n) { return std::string(text, strnlen(text, n)); }

struct Archive {
    FILE* file = nullptr;
    std::vector<GaEntry> dir;
    explicit Archive(const std::string& path) : file(OpenArchive(path)) {
        if (file) LoadGAheader(file, &dir);
    }
    ~Archive() {
        if (file) CloseArchive(file);
    }
    int Find(const std::string& name) const {
        for (size_t i = 0; i < dir.size(); ++i)
            if (Field(dir[i].name, 8) == name) return static_cast<int>(i);
        return -1;
    }
    // The raw bytes of an entry, up to the next entry or the directory.
    std::vector<uint8_t> Body(int index) const {
        fseek(file, 0, SEEK_END);
        uint32_t end = static_cast<uint32_t>(ftell(file)) - static_cast<uint32_t>(dir.size()) * GaEntryBytes;
        for (const GaEntry& e : dir)
            if (e.offset > dir[index].offset && e.offset < end) end = e.offset;
        std::vector<uint8_t> body(end - dir[index].offset);
        fseek(file, dir[index].offset, SEEK_SET);
        body.resize(fread(body.data(), 1, body.size(), file));
        return body;
    }
};

Size BoxSize(const RLSprite* s) { return {s->box.x1 - s->box.x0 + 1, s->box.y1 - s->box.y0 + 1}; }

void ExpectHotSpot(const RLSprite* s, Hot hot, const std::string& what) {
    const Size size = BoxSize(s);
    switch (hot) {
        case Hot::TopLeft:
            EXPECT_EQ(s->hotX, 0) << what;
            EXPECT_EQ(s->hotY, 0) << what;
            break;
        case Hot::Centre:
            // Looks draw these at their button's centre: (x0 + w / 2, y0 + h / 2) must be the hot spot.
            EXPECT_EQ(s->hotX, size.w / 2) << what;
            EXPECT_EQ(s->hotY, size.h / 2) << what;
            break;
        case Hot::Foot:
            // Stands on its hot spot's row; the chairs' hot spots lie beside them, which sets them
            // out from the points the game draws them at.
            EXPECT_EQ(s->hotY, size.h - 1) << what;
            break;
        case Hot::Inside:
            EXPECT_TRUE(s->hotX >= 0 && s->hotX < size.w && s->hotY >= 0 && s->hotY < size.h) << what;
            break;
        case Hot::Any: break;
    }
}

Size BoxSize(const RLMask* m) { return {m->box.x1 - m->box.x0 + 1, m->box.y1 - m->box.y0 + 1}; }

// A mask drawn by its centre: the same rule as a sprite's.
void ExpectHotSpot(const RLMask* m, Hot hot, const std::string& what) {
    RLSprite probe;
    probe.box = m->box;
    probe.hotX = m->hotX;
    probe.hotY = m->hotY;
    ExpectHotSpot(&probe, hot, what);
}

// A picture's box against the table: the exact size of frame or item i, or the box it fits in.
template <class Picture>
void ExpectSize(const Picture* p, const Expected& e, size_t i, const std::string& what) {
    const Size got = BoxSize(p);
    if (e.within.w > 0) {
        EXPECT_LE(got.w, e.within.w) << what;
        EXPECT_LE(got.h, e.within.h) << what;
    } else {
        const Size want = e.sizes.size() == 1 ? e.sizes[0] : e.sizes.at(i);
        EXPECT_EQ(got.w, want.w) << what;
        EXPECT_EQ(got.h, want.h) << what;
    }
    ExpectHotSpot(p, e.hot, what);
}

// Frames of a ray: the count, each frame's box, and something to show.
void ExpectRay(const RlsRay* ray, const Expected& e, const std::string& what) {
    ASSERT_NE(ray, nullptr) << what;
    ASSERT_EQ(ray->frameCount, static_cast<uint32_t>(e.frames)) << what;
    for (int f = 0; f < e.frames; ++f) {
        const RLSprite* s = RlsRayFrame(ray, f);
        ASSERT_NE(s, nullptr) << what;
        EXPECT_FALSE(s->runs.empty()) << what << " frame " << f << " shows nothing";
        ExpectSize(s, e, static_cast<size_t>(f), what + " frame " + std::to_string(f));
    }
}

// A wrapping background shows no seam: across its edges the picture changes no more than it does
// between any two neighbouring rows or columns inside it.
void ExpectSeamless(const uint16_t* p, int w, int h) {
    auto diff = [](uint16_t a, uint16_t b) {
        return std::abs((a >> 11) - (b >> 11)) + std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) / 2 +
               std::abs((a & 31) - (b & 31));
    };
    double inside = 0, acrossX = 0, acrossY = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x + 1 < w; ++x) inside += diff(p[y * w + x], p[y * w + x + 1]);
        acrossX += diff(p[y * w + w - 1], p[y * w]);
    }
    for (int x = 0; x < w; ++x) acrossY += diff(p[(h - 1) * w + x], p[x]);
    inside /= static_cast<double>(h) * (w - 1);
    EXPECT_LE(acrossX / h, 1.5 * inside + 0.5) << "left and right edges meet";
    EXPECT_LE(acrossY / w, 1.5 * inside + 0.5) << "top and bottom edges meet";
}

// Loads every entry of an archive through LoadArchiveEntry and checks it against the table.
void CheckArchive(const std::string& path, const std::vector<Expected>& table) {
    Archive archive(path);
    ASSERT_NE(archive.file, nullptr) << path;
    std::set<std::string> expectedNames, foundNames;
    for (const Expected& e : table) expectedNames.insert(e.name);
    for (const GaEntry& e : archive.dir) foundNames.insert(Field(e.name, 8));
    EXPECT_EQ(foundNames, expectedNames) << path;
    EXPECT_EQ(archive.dir.size(), table.size()) << path << ": every item once";

    // Each group is one unbroken run, so FindArchiveGroup finds all of it.
    std::map<std::string, int> groupCounts;
    for (const GaEntry& e : archive.dir) ++groupCounts[Field(e.group, 8)];
    for (const auto& [group, count] : groupCounts) {
        int32_t first = -1, end = -1;
        FindArchiveGroup(group.c_str(), archive.dir.data(), static_cast<int32_t>(archive.dir.size()), &first, &end);
        EXPECT_EQ(end - first, count) << path << ": group " << group;
    }

    for (const Expected& e : table) {
        SCOPED_TRACE(path + ": " + e.name);
        const int index = archive.Find(e.name);
        ASSERT_GE(index, 0);
        const GaEntry& entry = archive.dir[index];
        EXPECT_EQ(Field(entry.type, 4), e.type);
        EXPECT_EQ(entry.itemCount, static_cast<uint32_t>(e.items));
        const std::string type = e.type;
        // The game's own tables load only through the loaders start-up registers.
        if (type == "man" || type == "sit" || type == "tec" || type == "dia") continue;
        std::vector<void*> items(entry.itemCount, nullptr);
        GaItemSize size;
        ASSERT_EQ(LoadArchiveEntry(index, items.data(), static_cast<int32_t>(items.size()), archive.dir.data(),
                                   static_cast<int32_t>(archive.dir.size()), ScreenWidth, archive.file, &size),
                  1);
        ASSERT_NE(items[0], nullptr);
        if (type == "shp" && e.rays == 1) {
            // The effect families are checked set by set in combat_archive_test.
            FreeRlsFamily(static_cast<RlsFamily*>(items[0]));
        } else if (type == "vft") {
            const Vfont* font = static_cast<Vfont*>(items[0]);
            EXPECT_EQ(font->glyphWidth, e.sizes[0].w);
            EXPECT_EQ(font->glyphHeight, e.sizes[0].h);
        } else if (type == "tga") {
            EXPECT_EQ(size.width, e.sizes[0].w);
            EXPECT_EQ(size.height, e.sizes[0].h);
            if (std::string(e.name) == "bgtile")
                ExpectSeamless(static_cast<uint16_t*>(items[0]), size.width, size.height);
            FreeTgaPicture(static_cast<uint16_t*>(items[0]));
            items[0] = nullptr;
        } else if (type == "rls") {
            for (size_t i = 0; i < items.size(); ++i) {
                ASSERT_NE(items[i], nullptr);
                ExpectSize(static_cast<RLSprite*>(items[i]), e, i, std::string(e.name) + " item " + std::to_string(i));
                FreeRLSprite(static_cast<RLSprite*>(items[i]));
            }
        } else if (type == "rlm") {
            for (size_t i = 0; i < items.size(); ++i) {
                const RLMask* m = static_cast<RLMask*>(items[i]);
                ASSERT_NE(m, nullptr);
                EXPECT_FALSE(m->runs.empty()) << "item " << i << " covers nothing";
                ExpectSize(m, e, i, std::string(e.name) + " item " + std::to_string(i));
                FreeRLMask(static_cast<RLMask*>(items[i]));
            }
        } else if (type == "sh") {
            for (size_t i = 0; i < items.size(); ++i) {
                ExpectRay(static_cast<RlsRay*>(items[i]), e, std::string(e.name) + " ray " + std::to_string(i));
                FreeRlsRay(static_cast<RlsRay*>(items[i]));
            }
        } else if (type == "shp") {
            RlsFamily* family = static_cast<RlsFamily*>(items[0]);
            std::vector<Size> largest;
            for (int r = 0; r < e.rays; ++r) {
                const RlsRay* ray = static_cast<const RlsRay*>(PtrArrayGetAt(&family->rays, r));
                ExpectRay(ray, e, std::string(e.name) + " hull " + std::to_string(r));
                if (!ray) continue;
                Size big{0, 0};
                for (int f = 0; f < e.frames; ++f)
                    if (const RLSprite* s = RlsRayFrame(ray, f))
                        big = {std::max(big.w, BoxSize(s).w), std::max(big.h, BoxSize(s).h)};
                largest.push_back(big);
            }
            EXPECT_EQ(PtrArrayGetAt(&family->rays, e.rays), nullptr) << "no more hull classes than " << e.rays;
            // Hulls grow from scout to cruiser.
            for (size_t r = 1; r < largest.size(); ++r)
                EXPECT_GT(largest[r].w, largest[r - 1].w) << e.name << " hull " << r;
            FreeRlsFamily(family);
        } else if (type == "txt") {
            char** strings = static_cast<char**>(items[0]);
            int count = 0;
            while (strings[count]) ++count;
            EXPECT_GE(count, e.frames) << "texts before the first empty one";
            FreeArchiveStrings(strings);
        } else if (type == "wav") {
            // Sound is on (dummy audio driver): the real loader makes a playable buffer.
            EXPECT_NE(items[0], nullptr);
            const std::vector<uint8_t> body = archive.Body(index);
            ASSERT_GE(body.size(), 4u);
            const uint32_t length = body[0] | body[1] << 8 | body[2] << 16 | static_cast<uint32_t>(body[3]) << 24;
            ASSERT_EQ(length + 4, body.size());
            WaveFormat format;
            const uint8_t* samples = nullptr;
            uint32_t bytes = 0;
            ASSERT_EQ(ParseWave(body.data() + 4, length, &format, &samples, &bytes), 1);
            EXPECT_EQ(format.formatTag, 1);
            EXPECT_EQ(format.channels, 1);
            EXPECT_EQ(format.samplesPerSec, 22050u);
            EXPECT_EQ(format.bitsPerSample, 16);
            EXPECT_GT(bytes, 22050u * 2 / 50) << "at least 20 ms";
        }
    }
}

class Archives : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestMode(true);
        SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
        SetScreenWidth(800);
        SetScreenHeight(600);
        SetSoundEnabled(1);
        ASSERT_EQ(SoundOn, 1u) << "the dummy audio driver opens a device";
    }
    void TearDown() override {
        SetSoundEnabled(0);
        ReleaseLoadedFonts();
    }
};

// The pixels a glyph's walk stores, relative to the pen.
std::set<std::pair<int, int>> GlyphPixels(const VfontGlyph& g) {
    std::set<std::pair<int, int>> pixels;
    int x = 0, y = 0;
    const size_t n = g.steps.size() / 2;
    for (size_t i = 0; i + 1 < n; ++i) {
        x += g.steps[2 * i];
        y += g.steps[2 * i + 1];
        pixels.insert({x, y});
    }
    return pixels;
}

}  // namespace

TEST_F(Archives, EveryItemOfBothArchivesLoadsThroughTheEngineLoaders) {
    CheckArchive(Tree + "demo.ga", DemoItems());
    CheckArchive(Tree + "util.ga", UtilItems());
}

// Fonts: every printable glyph, the crew icon, the walk limit, and outlines that ring their glyph.
TEST_F(Archives, FontsHoldEveryGlyphAndOutlinesRingThem) {
    Archive archive(Tree + "demo.ga");
    ASSERT_NE(archive.file, nullptr);
    auto load = [&](const char* name) {
        Vfont* font = nullptr;
        EXPECT_EQ(LoadArchiveItemAs(name, &font, 1, archive.dir.data(), static_cast<int32_t>(archive.dir.size()), 0,
                                    archive.file),
                  1);
        return font;
    };
    // Cell heights fit the 15-pixel text rows.
    const std::map<std::string, int> maxHeight = {{"tiny", 9}, {"std", 13}, {"fat", 13}};
    for (const auto& [name, limit] : maxHeight) {
        SCOPED_TRACE(name);
        const Vfont* font = load(name.c_str());
        const Vfont* ring = load((name + "o").c_str());
        ASSERT_TRUE(font && ring);
        EXPECT_LE(font->glyphHeight, limit);
        EXPECT_EQ(ring->glyphWidth, font->glyphWidth);
        EXPECT_EQ(ring->glyphHeight, font->glyphHeight);
        for (int c = 0; c < 128; ++c) {
            const VfontGlyph& g = font->glyphs[c];
            if (c < 32 || c == 127) {
                EXPECT_EQ(g.entryCount, 0u) << c;
                continue;
            }
            ASSERT_GE(g.entryCount, 1u) << c;
            EXPECT_LE(g.entryCount, MaxGlyphPixels + 1) << c;
            EXPECT_LE(ring->glyphs[c].entryCount, MaxGlyphPixels + 1) << c;
            // Every glyph ends at the next character's pen.
            int ax = 0, ay = 0;
            for (size_t i = 0; i < g.steps.size(); i += 2) ax += g.steps[i], ay += g.steps[i + 1];
            EXPECT_EQ(ax, font->glyphWidth) << c;
            EXPECT_EQ(ay, 0) << c;
            const auto ink = GlyphPixels(g), edge = GlyphPixels(ring->glyphs[c]);
            EXPECT_EQ(c == ' ', ink.empty()) << "only the blank draws nothing: " << c;
            // The ring is exactly the eight-neighbour border of the glyph: not a filled dilation.
            std::set<std::pair<int, int>> border;
            for (const auto& [x, y] : ink)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (!ink.count({x + dx, y + dy})) border.insert({x + dx, y + dy});
            EXPECT_EQ(edge, border) << "outline of " << c;
            for (const auto& [x, y] : ink) {
                EXPECT_GE(x, 0) << c;
                EXPECT_LT(x, font->glyphWidth) << c;
                EXPECT_GT(y, -font->glyphHeight) << c;
                EXPECT_LE(y, 0) << c;
            }
        }
        // The backquote is the crew icon: a figure taller than it is wide.
        EXPECT_GE(GlyphPixels(font->glyphs[static_cast<int>('`')]).size(), 8u);
    }
}

TEST_F(Archives, SoundsAreAudibleAndTheLoopsHaveNoSeam) {
    Archive archive(Tree + "demo.ga");
    ASSERT_NE(archive.file, nullptr);
    for (const char* name : SoundNames) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> body = archive.Body(archive.Find(name));
        WaveFormat format;
        const uint8_t* samples = nullptr;
        uint32_t bytes = 0;
        ASSERT_EQ(ParseWave(body.data() + 4, body.size() - 4, &format, &samples, &bytes), 1);
        std::vector<int> pcm(bytes / 2);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(samples[2 * i] | samples[2 * i + 1] << 8);
        int peak = 0;
        for (int v : pcm) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 32767 / 4) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        const std::set<std::string> looped = {"ambient", "electro", "lbeam", "cbeam", "dgun", "pgun", "pcannon"};
        if (looped.count(name)) {
            // Played looped, the last sample runs into the first like any two neighbours do.
            long steps = 0;
            int largest = 0;
            for (size_t i = 1; i < pcm.size(); ++i) {
                steps += std::abs(pcm[i] - pcm[i - 1]);
                largest = std::max(largest, std::abs(pcm[i] - pcm[i - 1]));
            }
            const int seam = std::abs(pcm.front() - pcm.back());
            EXPECT_LE(seam, largest);
            EXPECT_LE(seam, 4 * steps / static_cast<long>(pcm.size()) + 64);
            if (std::string(name) == "ambient") EXPECT_GE(pcm.size(), 22050u * 4) << "a loop of several seconds";
        } else {
            // One-shot effects fade out instead of stopping with a click.
            EXPECT_LT(std::abs(pcm.back()), 32767 / 50);
        }
    }
}

TEST_F(Archives, MusicTrackPlaysFirstFromTheMusicFolder) {
    InstallFolder = Tree;
    std::vector<std::string> playlist;
    BuildMusicPlaylist("divided", &playlist);
    ASSERT_FALSE(playlist.empty());
    EXPECT_EQ(playlist[0], "divided_drift.ogg");
    MusicOpenDevice();
    ASSERT_TRUE(IsMusicDeviceOpen());
    const int32_t track = MusicPlayTrack(playlist[0], 0, 1, 0);
    MusicStartTrack(0, track, 0.5f);
    EXPECT_EQ(MusicIsTrackPlaying(0, track), 1) << "the stream opened and decodes";
    MusicClose();
}

// Lays the pictures out where the screens place them (title screen, console, top bar, a skinned
// popup over the solar view's background) with the engine's drawing, checks where they land and
// writes the frames for people to look at.
TEST_F(Archives, PicturesFitWhereTheScreensDrawThem) {
    ASSERT_TRUE(headless::BootGame());
    Archive archive(Tree + "demo.ga");
    ASSERT_NE(archive.file, nullptr);
    const int32_t n = static_cast<int32_t>(archive.dir.size());
    std::vector<RLSprite*> sprites;
    std::vector<RlsRay*> rays;
    std::vector<uint16_t*> pictures;
    auto sprite = [&](const char* name) {
        RLSprite* s = nullptr;
        EXPECT_EQ(LoadArchiveItemAs(name, &s, 1, archive.dir.data(), n, ScreenWidth, archive.file), 1) << name;
        sprites.push_back(s);
        return s;
    };
    auto ray = [&](const char* name) {
        RlsRay* r = nullptr;
        EXPECT_EQ(LoadArchiveItemAs(name, &r, 1, archive.dir.data(), n, ScreenWidth, archive.file), 1) << name;
        rays.push_back(r);
        return r;
    };
    auto picture = [&](const char* name, GaItemSize* size) {
        uint16_t* p = nullptr;
        EXPECT_EQ(LoadArchiveItemAs(name, &p, 1, archive.dir.data(), n, ScreenWidth, archive.file, size), 1) << name;
        pictures.push_back(p);
        return p;
    };
    auto font = [&](const char* name) {
        Vfont* f = nullptr;
        EXPECT_EQ(LoadArchiveItemAs(name, &f, 1, archive.dir.data(), n, ScreenWidth, archive.file), 1) << name;
        return f;
    };
    SetFontSlot(2, font("std"));
    SetFontSlotOutline(2, font("stdo"));
    SetFontSlot(3, font("fat"));
    SetFontSlotOutline(3, font("fato"));

    ClipView screen;
    ClipViewInitScreen(&screen, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
    GaItemSize splashSize, bridgeSize, tileSize;
    const uint16_t* splash = picture("splash", &splashSize);
    const uint16_t* bridge = picture("bridge", &bridgeSize);
    const uint16_t* tile = picture("bgtile", &tileSize);
    RlsRay* chairs = ray("chair");
    RlsRay* tabs = ray("btntop");
    RlsRay* norm = ray("btnnorm");
    RlsRay* lit = ray("btnact");
    const RlsRay* small[4] = {ray("pause"), ray("speed"), ray("ack"), ray("ackcntr")};

    // The console: the panel at row 544 and the buttons centred in their slots.
    auto drawConsole = [&](bool active) {
        std::memcpy(FrameBuffer + 544 * ScreenWidth, bridge, static_cast<size_t>(bridgeSize.height) * ScreenWidth * 2);
        struct Slot {
            int x, y, w, h, index;
        };
        const Slot slots[] = {{0, 547, 45, 35, 1},    {49, 547, 32, 35, 2},   {79, 547, 43, 35, 3},
                              {125, 547, 35, 35, 5},  {163, 547, 43, 35, 4},  {209, 547, 35, 35, 11},
                              {243, 547, 42, 35, 7},  {291, 547, 28, 35, 8},  {325, 547, 40, 35, 6},
                              {439, 547, 33, 35, 16}, {481, 547, 32, 35, 18}, {518, 547, 36, 35, 17},
                              {561, 547, 33, 35, 9},  {605, 547, 27, 35, 10}, {642, 547, 32, 35, 12},
                              {678, 547, 43, 35, 13}, {725, 547, 30, 35, 15}, {760, 547, 37, 35, 0}};
        for (const Slot& s : slots) {
            const RLSprite* frame = RlsRayFrame(active && s.index % 3 == 0 ? lit : norm, s.index);
            ASSERT_NE(frame, nullptr);
            const Rect* box = DrawSprite(FrameBuffer, s.x + s.w / 2, s.y + s.h / 2, frame, 0);
            ASSERT_NE(box, nullptr);
            // The picture covers its button exactly.
            EXPECT_EQ(box->x0, s.x) << s.index;
            EXPECT_EQ(box->x1, s.x + s.w - 1) << s.index;
            EXPECT_EQ(box->y0, s.y) << s.index;
            EXPECT_EQ(box->y1, s.y + s.h - 1) << s.index;
        }
        const int smallX[4] = {377, 400, 377, 400}, smallY[4] = {545, 545, 560, 560};
        for (int k = 0; k < 4; ++k) {
            const Rect* box =
                DrawSprite(FrameBuffer, smallX[k] + 11, smallY[k] + 7, RlsRayFrame(small[k], active ? 1 : 0), 0);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->x0, smallX[k]);
            EXPECT_EQ(box->y1, smallY[k] + 13);
        }
        const Rect line{0, 585, ScreenWidth - 1, 599};
        DrawString(&line, UiColours[Lime], 2, 0, "2200.01", 1, 0, 0, 0, 0);
        DrawString(&line, UiColours[Lime], 2, -1, "     $1000 ($150)", 1, 0, 0, 0, 0);
    };
    auto drawTopBar = [&] {
        const int x[4] = {647, 708, 767, 784}, w[4] = {60, 57, 15, 15};
        for (int k = 0; k < 4; ++k) {
            const Rect* box = DrawSprite(FrameBuffer, x[k] + w[k] / 2, 7, RlsRayFrame(tabs, k), 0);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->x0, x[k]);
            EXPECT_EQ(box->x1, x[k] + w[k] - 1);
            EXPECT_EQ(box->y0, 0);
            EXPECT_EQ(box->y1, 13);
        }
    };
    auto drawChairs = [&] {
        const Rect* left = DrawSprite(FrameBuffer, 214, 542, RlsRayFrame(chairs, 0), 0);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->y1, 542) << "the chairs stand on the console's top edge";
        const Rect* right = DrawSprite(FrameBuffer, 619, 542, RlsRayFrame(chairs, 1), 0);
        ASSERT_NE(right, nullptr);
        EXPECT_GT(right->x0, 400) << "and stay on their side of the view";
    };

    // The title screen: the splash's first 544 rows, the title at (79, 116), the hints, the chairs.
    std::memcpy(FrameBuffer, splash, static_cast<size_t>(544) * ScreenWidth * 2);
    const Rect* title = DrawSprite(FrameBuffer, 79, 116, sprite("title"), 0);
    ASSERT_NE(title, nullptr);
    EXPECT_LE(title->x1, ScreenWidth - 1);
    EXPECT_LE(title->y1, 543 - 48) << "the title stays clear of the hint lines";
    const Rect version{4, 15, 795, 30};
    DrawString(&version, UiColours[White], 2, 1, VersionText.c_str(), 0, 0, 0, 0, 0);
    const Rect hint1{4, 543 - 48, 795, 543 - 32}, hint2{4, 543 - 32, 795, 543 - 16};
    DrawString(&hint1, UiColours[White], 2, 0,
               "Get help on almost anything by clicking on it with the Shift key held down", 1, 0, 0, 0, 0);
    DrawString(&hint2, UiColours[White], 2, 0,
               "Press F9 if you can't see the cursor. Make it your default from the Game Options screen.", 1, 0, 0, 0,
               0);
    drawChairs();
    drawTopBar();
    drawConsole(false);
    headless::DumpFrame("archives_title_screen");

    // The bridge in play: the wrapping star background, markers, the chairs, a skinned popup.
    ClipView view;
    ClipViewInit(&view, 0, 0, ScreenWidth - 1, 543, FrameBuffer);
    ASSERT_EQ(tileSize.width, 512);
    DrawWrappedImage(FrameBuffer, tile, 130, 60);
    ClipViewRelease(&view);
    // The markers add light: the focus brackets' corner is brighter than the sky under it.
    const uint16_t sky = FrameBuffer[(420 - 11) * ScreenWidth + 150 - 11];
    ASSERT_NE(DrawSpriteAdditive(FrameBuffer, 150, 420, RlsRayFrame(ray("ctrl"), 0), 1), nullptr);
    ASSERT_NE(DrawSpriteAdditive(FrameBuffer, 660, 400, RlsRayFrame(ray("hook"), 0), 1), nullptr);
    const uint16_t marked = FrameBuffer[(420 - 11) * ScreenWidth + 150 - 11];
    EXPECT_GT((marked >> 5) & 63, ((sky >> 5) & 63) + 20) << std::hex << sky << " " << marked;
    const Rect system{647, 17, ScreenWidth - 1, 28};
    DrawString(&system, UiColours[Aqua], 2, 0, "Tessaly System", 1, 0, 0, 0, 0);
    // The tip tab ends above the flyover information's first line at y 12.
    const Rect* const tip = DrawSprite(FrameBuffer, 14, 4, sprite("tip"), 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(tip->y1, 12);
    // A popup 276 x 142 (18 x 15 + 6 wide): splash backdrop, skin border, title and a text line.
    RlsRay* skin = ray("skin");
    const Rect popup{262, 180, 262 + 275, 180 + 141};
    for (int y = popup.y0; y <= popup.y1; ++y)
        std::memcpy(FrameBuffer + y * ScreenWidth + popup.x0, splash + y * ScreenWidth + popup.x0,
                    (popup.x1 - popup.x0 + 1) * 2);
    const int pieces = 18;
    DrawSprite(FrameBuffer, popup.x0 - 5, popup.y0 - 5, RlsRayFrame(skin, 0), 0);
    DrawSprite(FrameBuffer, popup.x1 + 5, popup.y0 - 5, RlsRayFrame(skin, 2), 0);
    DrawSprite(FrameBuffer, popup.x1 + 5, popup.y1 + 5, RlsRayFrame(skin, 4), 0);
    DrawSprite(FrameBuffer, popup.x0 - 5, popup.y1 + 5, RlsRayFrame(skin, 6), 0);
    for (int k = 1; k <= pieces; ++k) {
        DrawSprite(FrameBuffer, popup.x0 - 5 + 15 * k, popup.y0 - 5, RlsRayFrame(skin, 1), 0);
        DrawSprite(FrameBuffer, popup.x0 - 5 + 15 * k, popup.y1 + 5, RlsRayFrame(skin, 5), 0);
    }
    for (int k = 0; k < (popup.y1 - popup.y0 + 1) / 15; ++k) {
        DrawSprite(FrameBuffer, popup.x0 - 5, popup.y0 + 10 + 15 * k, RlsRayFrame(skin, 7), 0);
        DrawSprite(FrameBuffer, popup.x1 + 5, popup.y0 + 10 + 15 * k, RlsRayFrame(skin, 3), 0);
    }
    const Rect titleRow{popup.x0, popup.y0, popup.x1, popup.y0 + 15};
    DrawString(&titleRow, UiColours[Silver], 2, 0, "------------- Advisors -------------", 1, 0, 0, 0, 0);
    const Rect fatRow{popup.x0 + 6, popup.y0 + 30, popup.x1, popup.y0 + 45};
    DrawString(&fatRow, UiColours[White], 3, -1, "Worlds     Ships     Resources", 1, 0, 0, 0, 0);
    const Rect stdRow{popup.x0 + 6, popup.y0 + 45, popup.x1, popup.y0 + 60};
    DrawString(&stdRow, UiColours[Yellow], 2, -1, "`12 crew aboard the Ardent Ovel", 1, 0, 0, 0, 0);
    // The skin pieces sit on the 15-pixel grid: the top row joins up without gaps.
    const uint16_t background = FrameBuffer[(popup.y0 - 8) * ScreenWidth + 0];
    int bare = 0;
    for (int x = popup.x0; x <= popup.x1; ++x) bare += FrameBuffer[(popup.y0 - 8) * ScreenWidth + x] == background;
    EXPECT_EQ(bare, 0) << "the top edge of the border is continuous";
    drawChairs();
    drawTopBar();
    drawConsole(true);
    headless::DumpFrame("archives_bridge");
    ClipViewRelease(&screen);
    for (RLSprite* s : sprites) FreeRLSprite(s);
    for (RlsRay* r : rays) FreeRlsRay(r);
    for (uint16_t* p : pictures) FreeTgaPicture(p);
    Shutdown();
}

// The name tables fit the fields and lines that show them: star names leave room for a planet's
// " III" within 15 characters, race names fit the Game Options editor, ship names the name buffer.
TEST_F(Archives, NameTablesFitWhereTheGameShowsThem) {
    Archive archive(Tree + "demo.ga");
    ASSERT_NE(archive.file, nullptr);
    struct Table {
        const char* name;
        size_t atLeast;
        size_t longest;  // for every text; race names alternate singular and plural
        size_t longestPlural;
        bool closingEmpty;
    };
    std::vector<Table> tables = {{"starnms", 150, 11, 11, true}, {"racenms", 20, 8, 9, false}};
    for (const char* list : ShipNameLists) tables.push_back({list, 40, 21, 21, false});
    std::set<std::string> shipNames;
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        const int index = archive.Find(t.name);
        ASSERT_GE(index, 0);
        const std::vector<uint8_t> body = archive.Body(index);
        ASSERT_GE(body.size(), 4u);
        const uint32_t stored = body[0] | body[1] << 8 | body[2] << 16 | static_cast<uint32_t>(body[3]) << 24;
        std::fseek(archive.file, archive.dir[index].offset, SEEK_SET);
        char** strings = LoadArchiveStrings(archive.file);
        ASSERT_NE(strings, nullptr);
        size_t count = 0;
        for (; strings[count]; ++count) {
            const std::string text = strings[count];
            EXPECT_LE(text.size(), count % 2 ? t.longestPlural : t.longest) << text;
            for (char c : text) EXPECT_TRUE(c >= 32 && c < 127) << text;
            if (std::string(t.name) != "racenms" && std::string(t.name) != "starnms")
                EXPECT_TRUE(shipNames.insert(text).second) << "one name in one list only: " << text;
        }
        EXPECT_GE(count, t.atLeast);
        // Nothing hides behind an empty entry; the star list ends with one.
        EXPECT_EQ(stored, count + (t.closingEmpty ? 1 : 0));
        if (std::string(t.name) == "starnms") EXPECT_STREQ(strings[0], "Sol");
        if (std::string(t.name) == "racenms")
            for (size_t i = 0; i < count; ++i) EXPECT_STREQ(strings[i], DefaultRaceName(static_cast<int32_t>(i))) << i;
        FreeArchiveStrings(strings);
    }
}
