// Loads the game's own "techs" table from the built data archive and builds the type catalogue
// over it, as start-up and the first frame do.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/trig.h"
#include "technology/technology.h"
#include "technology/type_catalogue.h"
#include "support/test_paths.h"

namespace technologytest {

inline void LoadBuiltTechs() {
    BuildTrigTables();
    RegisterTechnologyLoader();
    FILE* archive = OpenArchive(TestInstallTree() + "demo.ga");
    ASSERT_NE(archive, nullptr);
    std::vector<GaEntry> directory;
    LoadGAheader(archive, &directory);
    void* none = nullptr;
    EXPECT_EQ(LoadArchiveItem("techs", &none, 1, directory.data(), static_cast<int32_t>(directory.size()), 800, archive,
                              nullptr),
              1);
    CloseArchive(archive);
}

class BuiltCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuiltTechs();
        BuildTypeCatalogue();
    }
};

}  // namespace technologytest
