/*
 * Drives the configuration line reader, the ship name list loader and the loading of faces and
 * race names with real files in the test temporary directory. Text cases pass through one helper
 * that writes the bytes unchanged, so odd line endings and a missing last newline reach the reader
 * as given. The face case builds a small archive, points ArchivePath at it, loads, asks for names
 * and sprites, then frees them. ShipNameLists and ArchivePath are globals shared with the code
 * under test.
 */
#include "galaxy/race_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/rl_sprite.h"
#include "galaxy/name_lists.h"
#include "writers/ga_writer.h"
#include "writers/picture.h"
#include "writers/rls_writer.h"
#include "writers/txt_writer.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    // Binary mode keeps "\r\n" and "\n" as two different endings on platforms that translate text
    // files.
    FILE* const file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

std::vector<std::string> ReadAllLines(const std::string& text) {
    const std::string path = WriteFile("config_lines.txt", text);
    FILE* const file = std::fopen(path.c_str(), "rb");
    std::vector<std::string> lines;
    char buffer[ConfigLineSize];
    while (ReadConfigLine(file, buffer)) lines.emplace_back(buffer);
    std::fclose(file);
    return lines;
}

TEST(ConfigLines, SkipsCommentsAndEmptyLinesAndKeepsTheLastLineWhole) {
    EXPECT_EQ(ReadAllLines("//comment\n\n //kept\r\nNova\n\nLast line"),
              (std::vector<std::string>{" //kept", "Nova", "Last line"}));
    EXPECT_TRUE(ReadAllLines("").empty());
    // A line longer than the buffer arrives in pieces.
    const std::vector<std::string> pieces = ReadAllLines(std::string(300, 'x') + "\n");
    ASSERT_EQ(pieces.size(), 2u);
    // 255 + 45 = 300: a full buffer ends the first piece, and the newline that ends the second
    // leaves no empty third one.
    EXPECT_EQ(pieces[0].size(), 255u);
    EXPECT_EQ(pieces[1].size(), 45u);
}

TEST(ShipNameLists, AValidFileReplacesThePlayersList) {
    ShipNameLists[PlayerNameList] = {"Old"};
    const std::string folder = ::testing::TempDir();
    std::string nine, sixty = "// the player's own\n";
    for (int i = 0; i < 9; ++i) nine += "Ship" + std::to_string(i) + "\n";
    WriteFile("namelist.txt", nine);
    // Nine names are refused, and the refusal leaves the old list in place.
    EXPECT_FALSE(LoadShipNameLists(folder));
    EXPECT_EQ(ShipNameLists[PlayerNameList], std::vector<std::string>{"Old"});

    // Sixty names go in and 50 stay. Cutting "Longshipname0" to ten characters also drops the
    // number, so the kept entries read alike.
    for (int i = 0; i < 60; ++i) sixty += "Longshipname" + std::to_string(i) + "\n";
    WriteFile("namelist.txt", sixty);
    EXPECT_TRUE(LoadShipNameLists(folder));
    const std::vector<std::string>& list = ShipNameLists[PlayerNameList];
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list[0], "Longshipna");  // cut after ten characters
    EXPECT_EQ(list[49], "Longshipna");
    std::remove((folder + "namelist.txt").c_str());
    EXPECT_FALSE(LoadShipNameLists(folder));
}

TEST(RaceNames, FormsFacesAndArchiveDefaults) {
    std::vector<std::string> defaults;
    for (int i = 0; i < RaceNameFieldCount; ++i)
        defaults.push_back(i == 8 ? "Averyverylongname" : "Race" + std::to_string(i));
    writers::GaWriter ga;
    std::vector<std::vector<uint8_t>> faces;
    for (int i = 0; i < 3; ++i) {
        writers::Picture face(4 + i, 4);
        face.Fill(200, 100, 50);
        faces.push_back(writers::WriteRLSprite(face, 0, 0));
    }
    ga.AddEntry("face", "faces", "rls", faces);
    ga.AddEntry("face", "racenms", "txt", {writers::WriteArchiveStrings(defaults)});
    ArchivePath = ::testing::TempDir() + "race_names_test.ga";
    ASSERT_TRUE(ga.Write(ArchivePath));

    LoadFacesAndRaceNames();
    EXPECT_STREQ(GetRaceName(3, 7), "Race7");
    // With 0 as the second argument the name comes from field 6 for 3 and from field 8 for 4,
    // twice the first argument.
    EXPECT_STREQ(GetRaceName(3, 0), "Race6");
    EXPECT_STREQ(GetRaceName(4, 0), "Averyverylo");  // cut to its field
    ASSERT_NE(GetFaceSprite(5), nullptr);
    // Three faces are loaded, so 5 wraps round to 5 - 3 = 2 and shares that sprite.
    EXPECT_EQ(GetFaceSprite(5), GetFaceSprite(2));
    EXPECT_NE(GetFaceSprite(5), GetFaceSprite(1));
    FreeFacesAndRaceNames();
    ArchivePath.clear();
}

}  // namespace
