/*
 * Turns manifest lines into archive entries and paints preview sheets from the same generators.
 * BuildArchive reads the whole manifest, then hands each line to one Packer, which picks a branch
 * by the line's source, checks the type where the source demands one, and adds the finished bytes
 * to a GaWriter. The archive is written only after every line has succeeded. Picture frames go
 * from PaintPicture through ToPicture to the writer of the item's format; WritePreviews takes the
 * same path but lays the frames out on a sheet and saves PNG files.
 */
#include "builder/archive_build.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "builder/fonts.h"
#include "builder/maneuver_tables.h"
#include "builder/pictures.h"
#include "builder/png.h"
#include "builder/synth.h"
#include "writers/dialog_writer.h"
#include "writers/family_writer.h"
#include "writers/ga_writer.h"
#include "writers/gif_writer.h"
#include "writers/ray_writer.h"
#include "writers/rlm_writer.h"
#include "writers/rls_writer.h"
#include "writers/tga_writer.h"
#include "writers/txt_writer.h"
#include "writers/wave_writer.h"

namespace builder {

namespace {

// One parsed manifest line. `where` holds "path:line" and prefixes error messages, so a fault can
// be traced back to the manifest.
struct ManifestLine {
    std::string group, name, type, source;
    bool additive = false;
    std::string picture;  // the generator's name when it differs from the item's
    std::string where;
};

// Yields one record per line that is neither blank nor a comment. Four words are required in fixed
// order; the settings after them may come in any order, and an unknown one throws rather than
// being skipped.
std::vector<ManifestLine> ReadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<ManifestLine> lines;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // Without this, a blank line ending in CRLF would still hold '\r', pass the blank test
        // below and fail for want of four words.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        // A comment must start the line (after blanks). A ";;" behind the four words is read as a
        // setting and rejected.
        if (first == std::string::npos || text.compare(first, 2, ";;") == 0) continue;
        std::istringstream words(text);
        ManifestLine l;
        l.where = path + ":" + std::to_string(lineNo);
        words >> l.group >> l.name >> l.type >> l.source;
        // The words fill the fields in order, so an empty source covers every case of too few
        // words.
        if (l.source.empty()) throw std::runtime_error(l.where + ": expected group, name, type and source");
        for (std::string w; words >> w;) {
            if (w == "additive") l.additive = true;
            else if (w.rfind("picture=", 0) == 0) l.picture = w.substr(8);
            else throw std::runtime_error(l.where + ": unknown setting " + w);
        }
        // An empty "picture=" also ends up here and falls back to the item's name.
        if (l.picture.empty()) l.picture = l.name;
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Keeps blank lines, so the strings stay in step with the lines of the file. The '\r' has to go
// because it would otherwise become part of the string.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// 6 x 7 x 6 levels of red, green and blue: the GIF items' colour map.
std::vector<uint8_t> CubePalette() {
    // The nesting order fixes the colour numbers: red slowest, blue fastest, giving entry (r * 7 +
    // g) * 6 + b. CubeIndices computes that same number, so the two must change together.
    std::vector<uint8_t> rgb;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b) {
                rgb.push_back(static_cast<uint8_t>(r * 51));
                rgb.push_back(static_cast<uint8_t>(g * 255 / 6));
                rgb.push_back(static_cast<uint8_t>(b * 51));
            }
    // The cube fills 6 * 7 * 6 = 252 entries; the last four are padded with black to make a full
    // 256-colour map.
    rgb.resize(256 * 3, 0);
    return rgb;
}

// Finds the nearest cube level per channel by adding about half a step before the integer
// division. Grey 128 gives r = 153 / 51 = 3, g = 895 / 255 = 3 and b = 3, so index (3 * 7 + 3) * 6
// + 3 = 147, which CubePalette holds as 153, 127, 153. Alpha is not looked at.
std::vector<uint8_t> CubeIndices(const writers::Picture& p) {
    std::vector<uint8_t> indices;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.At(x, y);
            const int r = (c[0] + 25) / 51, g = (c[1] * 6 + 127) / 255, b = (c[2] + 25) / 51;
            indices.push_back(static_cast<uint8_t>((r * 7 + g) * 6 + b));
        }
    return indices;
}

// The frames of each ray number (0, 1, ... with none missing) written as RlsRay files.
template <class SpriteOf>
std::vector<std::vector<uint8_t>> Rays(const std::vector<Frame>& frames, const SpriteOf& sprite) {
    // Indexed by ray number, then by frame in the order painted. Frames of different rays may
    // arrive interleaved; only the order within a ray matters.
    std::vector<std::vector<std::vector<uint8_t>>> rays;
    for (const Frame& f : frames) {
        // Checked before the number is used as an index. The upper limit also lets AddPicture
        // store ray numbers as single-byte slots.
        if (f.ray < 0 || f.ray > 255) throw std::runtime_error("a ray number outside 0..255");
        if (static_cast<size_t>(f.ray) >= rays.size()) rays.resize(f.ray + 1);
        rays[f.ray].push_back(sprite(f));
    }
    std::vector<std::vector<uint8_t>> out;
    for (const auto& r : rays) {
        // Growing the list to the highest number leaves gaps empty: frames for rays 0 and 2 alone
        // create an empty ray 1, which is refused here.
        if (r.empty()) throw std::runtime_error("a ray number with no frames");
        out.push_back(writers::WriteRlsRay(r));
    }
    return out;
}

// Holds what the items of one archive share: the data folder, the glyph tables the painters use,
// and the sound recipes once a sound has asked for them.
class Packer {
public:
    // All three tables load up front, so a bad one stops the build even when the manifest has no
    // pictures. The parameter has been moved from by the time the body runs, hence the use of the
    // member.
    Packer(std::string dataDir) : dataDir_(std::move(dataDir)) {
        kit_.dataDir = dataDir_;
        kit_.std = LoadGlyphTable(dataDir_, "std");
        kit_.fat = LoadGlyphTable(dataDir_, "fat");
        kit_.tiny = LoadGlyphTable(dataDir_, "tiny");
    }

    // The source decides how the bytes are made, the type how they are labelled. Most sources
    // accept a fixed type and throw on another; pictures choose their format by type, and "file:"
    // takes whatever type the manifest gives.
    void Add(writers::GaWriter& ga, const ManifestLine& l) {
        const std::string& t = l.type;
        if (l.source == "font") {
            if (t != "vft") throw std::runtime_error(l.where + ": fonts are \"vft\" items");
            ga.AddEntry(l.group, l.name, t, {BuildFont(dataDir_, l.name)});
        } else if (l.source == "sound") {
            if (t != "wav") throw std::runtime_error(l.where + ": sounds are \"wav\" items");
            ga.AddEntry(l.group, l.name, t,
                        {writers::WaveItem(writers::PcmWave(1, SoundRate, 16, ToPcm16(RenderSound(Sound(l)))))});
        } else if (l.source == "picture") {
            AddPicture(ga, l);
        } else if (l.source.rfind("lines:", 0) == 0) {
            if (t != "txt") throw std::runtime_error(l.where + ": line lists are \"txt\" items");
            ga.AddEntry(l.group, l.name, t,
                        {writers::WriteArchiveStrings(ReadLines(dataDir_ + "/" + l.source.substr(6)))});
        } else if (l.source.rfind("maneuvers:", 0) == 0 || l.source.rfind("situations:", 0) == 0) {
            // The combat tables: the maneuvers' legs, and the weights derived from them.
            const bool legs = l.source[0] == 'm';
            if (t != (legs ? "man" : "sit"))
                throw std::runtime_error(l.where + ": combat tables are \"man\" and \"sit\" items");
            // The two prefixes differ in length, so the path is cut after the colon instead of at
            // a fixed position.
            const std::string path = dataDir_ + "/" + l.source.substr(l.source.find(':') + 1);
            ga.AddRaw(l.group, l.name, t, legs ? BuildManeuverTable(path) : BuildSituationTable(path));
        } else if (l.source.rfind("dialog:", 0) == 0) {
            // The statements and conversations, compiled from their readable source.
            if (t != "dia") throw std::runtime_error(l.where + ": dialogue tables are \"dia\" items");
            ga.AddRaw(l.group, l.name, t, writers::CompileDialogSource(dataDir_ + "/" + l.source.substr(7)));
        } else if (l.source.rfind("file:", 0) == 0) {
            // Raw bodies: the game's own tables ("man", "sit", "tec", "dia") are read as they stand.
            ga.AddRaw(l.group, l.name, t, ReadFile(dataDir_ + "/" + l.source.substr(5)));
        } else {
            throw std::runtime_error(l.where + ": unknown source " + l.source);
        }
    }

private:
    // Reads sounds.txt at the first sound only, so archives without sounds don't need the file.
    // The returned reference points into recipes_, which is not reloaded once it has entries.
    const SoundRecipe& Sound(const ManifestLine& l) {
        if (recipes_.empty()) recipes_ = LoadSoundRecipes(dataDir_ + "/sounds.txt");
        for (const SoundRecipe& r : recipes_)
            if (r.name == l.name) return r;
        throw std::runtime_error(l.where + ": no recipe for sound " + l.name + " in sounds.txt");
    }

    // Paints by the generator's name but stores under the item's name, so several items can share
    // one generator. The additive setting takes effect only through the `sprite` helper, that is
    // for "rls", "sh" and "shp"; the other formats convert with it off.
    void AddPicture(writers::GaWriter& ga, const ManifestLine& l) {
        const std::vector<Frame> frames = PaintPicture(kit_, l.picture);
        const std::string& t = l.type;
        auto sprite = [&](const Frame& f) {
            return writers::WriteRLSprite(ToPicture(f.image, l.additive), f.hotX, f.hotY);
        };
        if (t == "tga") {
            std::vector<std::vector<uint8_t>> items;
            for (const Frame& f : frames) items.push_back(writers::WriteTga(ToPicture(f.image, false), 24));
            ga.AddEntry(l.group, l.name, t, items);
        } else if (t == "rls") {
            // One sprite item per frame.
            std::vector<std::vector<uint8_t>> items;
            for (const Frame& f : frames) items.push_back(sprite(f));
            ga.AddEntry(l.group, l.name, t, items);
        } else if (t == "sh") {
            // One ray item per ray number.
            ga.AddEntry(l.group, l.name, t, Rays(frames, sprite));
        } else if (t == "shp") {
            // A family of one ray per slot, numbered as the rays are.
            const std::vector<std::vector<uint8_t>> rays = Rays(frames, sprite);
            std::vector<uint8_t> slots;
            // Slot i belongs to ray i. Rays allows at most 256 rays, so the number fits the byte.
            for (size_t i = 0; i < rays.size(); ++i) slots.push_back(static_cast<uint8_t>(i));
            ga.AddEntry(l.group, l.name, t, {writers::WriteRlsFamily(slots, rays, {})});
        } else if (t == "rlm") {
            std::vector<std::vector<uint8_t>> masks;
            for (const Frame& f : frames)
                masks.push_back(writers::WriteRLMask(ToPicture(f.image, false), f.hotX, f.hotY));
            ga.AddEntry(l.group, l.name, t, masks);
        } else if (t == "gif") {
            std::vector<std::vector<uint8_t>> gifs;
            for (const Frame& f : frames) {
                // Only the colours reach the GIF: CubeIndices ignores alpha, so a transparent
                // pixel keeps whatever colour it has.
                const writers::Picture p = ToPicture(f.image, false);
                gifs.push_back(writers::WriteGif(static_cast<uint16_t>(p.width), static_cast<uint16_t>(p.height),
                                                 CubeIndices(p), CubePalette()));
            }
            ga.AddEntry(l.group, l.name, t, gifs);
        } else {
            throw std::runtime_error(l.where + ": pictures cannot be \"" + t + "\" items");
        }
    }

    std::string dataDir_;
    PaintKit kit_;
    std::vector<SoundRecipe> recipes_;
};

}  // namespace

// Colours come out as multiples of 8, 4 and 8 for red, green and blue, except that the top value
// is capped at 255. Alpha is only rounded, not dithered.
writers::Picture ToPicture(const Image& img, bool additive) {
    // A 4 x 4 ordered dither at the step of each 5-6-5 channel keeps gradients from banding.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    writers::Picture p(img.Width(), img.Height());
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Colour& c = img.At(x, y);
            // The threshold runs from 1/32 to 31/32 and never reaches 1, so a channel at exactly 0
            // stays 0 in every cell and black areas get no speckles.
            const float d = (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
            // Rounds up or down to a step depending on the cell. With v = 0.5 and step 8, scaled
            // is 15.9375: the lowest threshold gives 15 * 8 = 120, the other fifteen give 128, and
            // the 4 x 4 block averages 127.5. Full brightness can reach 32 * 8 = 256, which would
            // wrap to 0 in a byte without the cap.
            auto channel = [d](float v, int step) {
                const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f / step;
                return static_cast<uint8_t>(
                    std::min(255, static_cast<int>(std::floor(scaled + d - 0.5f + 0.5f)) * step));
            };
            uint8_t r = channel(c.r, 8), g = channel(c.g, 4), b = channel(c.b, 8);
            uint8_t a = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
            // Tested on the dithered values and replacing the image's own alpha: faint light below
            // one step is opaque in some cells and transparent in others, which carries the fade.
            if (additive) a = (r | g | b) ? 255 : 0;
            p.Set(x, y, r, g, b, a);
        }
    return p;
}

// Entries are added in manifest order. An exception on one leaves before Write, so a failed build
// does not touch the output path.
void BuildArchive(const std::string& manifestPath, const std::string& dataDir, const std::string& outPath) {
    Packer packer(dataDir);
    writers::GaWriter ga;
    for (const ManifestLine& l : ReadManifest(manifestPath)) {
        try {
            packer.Add(ga, l);
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // Messages built from `where` already name the manifest line and pass unchanged;
            // others, such as a file that cannot be opened, get it prefixed. The test relies on
            // manifest names ending in ".items".
            if (what.find(".items:") != std::string::npos) throw;
            throw std::runtime_error(l.where + ": " + what);
        } catch (const std::exception& e) {
            throw std::runtime_error(l.where + ": " + e.what());
        }
    }
    if (!ga.Write(outPath)) throw std::runtime_error("cannot write " + outPath);
}

namespace {

// Small pictures are enlarged (each pixel a square) so their details can be seen.
void SavePreview(const std::string& path, const Image& sheet) {
    const writers::Picture p = ToPicture(sheet, false);
    // Whole-number factors keep the pixels square. The 590 x 110 font sheet falls in the third
    // case and is saved at 1180 x 220.
    const int scale = sheet.Width() <= 160                            ? 6
                      : sheet.Width() <= 420                          ? 3
                      : sheet.Width() <= 700 && sheet.Height() <= 150 ? 2
                                                                      : 1;
    // Four bytes per pixel; the cast comes first so that the whole product is computed in size_t.
    std::vector<uint8_t> big(static_cast<size_t>(p.width) * scale * p.height * scale * 4);
    for (int y = 0; y < p.height * scale; ++y)
        for (int x = 0; x < p.width * scale; ++x)
            std::copy_n(p.At(x / scale, y / scale), 4, &big[(static_cast<size_t>(y) * p.width * scale + x) * 4]);
    if (!WritePng(path, p.width * scale, p.height * scale, big)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WritePreviews(const std::string& dataDir, const std::string& outDir) {
    PaintKit kit;
    kit.dataDir = dataDir;
    kit.std = LoadGlyphTable(dataDir, "std");
    kit.fat = LoadGlyphTable(dataDir, "fat");
    kit.tiny = LoadGlyphTable(dataDir, "tiny");
    for (const std::string& name : PictureNames()) {
        const std::vector<Frame> frames = PaintPicture(kit, name);
        // One row per ray, frames side by side, on a mid grey so both dark and light edges show.
        std::vector<int> rowW, rowH;
        // A first pass measures each ray's row, because the sheet's size must be known before
        // anything is pasted. The 2 extra pixels are the grey gap to the right of and below each
        // frame.
        for (const Frame& f : frames) {
            if (static_cast<size_t>(f.ray) >= rowW.size()) rowW.resize(f.ray + 1, 0), rowH.resize(f.ray + 1, 0);
            rowW[f.ray] += f.image.Width() + 2;
            rowH[f.ray] = std::max(rowH[f.ray], f.image.Height() + 2);
        }
        int w = 0, h = 0;
        std::vector<int> rowY, penX(rowW.size(), 0);
        // rowY takes h before this row's height is added: heights 34 and 18 give rows at 0 and 34
        // and a sheet 52 high. A ray number without frames gets a row of no height.
        for (size_t r = 0; r < rowW.size(); ++r) rowY.push_back(h), w = std::max(w, rowW[r]), h += rowH[r];
        Image sheet(w, h, Rgb(60, 60, 64));
        for (const Frame& f : frames) {
            sheet.Paste(f.image, penX[f.ray], rowY[f.ray]);
            penX[f.ray] += f.image.Width() + 2;
        }
        SavePreview(outDir + "/" + name + ".png", sheet);
    }
    // Every glyph of the three fonts, with the outline behind it, three times over.
    const std::string sample =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    Image sheet(590, 110, Rgb(40, 70, 110));
    int y = 20;
    for (const GlyphTable* t : {&kit.tiny, &kit.std, &kit.fat}) {
        const GlyphTable ring = OutlineTable(*t);
        // Pass 0 shows the letters alone, pass 1 puts the black ring down first and the letters
        // over it, one line lower.
        for (int pass = 0; pass < 2; ++pass) {
            const int x0 = 4, yy = y + pass * (t->height + 4);
            if (pass == 1) {
                int pen = x0;
                for (unsigned char ch : sample) {
                    const GlyphBitmap& g = ring.glyphs[ch];
                    // The ring's bitmap is a pixel larger on every side, so it starts one pixel
                    // left of the pen and its bottom row lands on yy + 1, the same shift BuildFont
                    // gives the outline fonts.
                    for (int gy = 0; gy < g.rows; ++gy)
                        for (int gx = 0; gx < g.width; ++gx)
                            if (g.At(gx, gy)) sheet.Blend(pen - 1 + gx, yy + 1 - (g.rows - 1 - gy), Rgb(0, 0, 0), 1);
                    pen += t->advance;
                }
            }
            Letter(sheet, *t, x0, yy, sample, palette::TextLight);
        }
        y += 2 * (t->height + 4) + 6;
    }
    SavePreview(outDir + "/fonts.png", sheet);
}

}  // namespace builder
