/*
 * Checks that indEnviron loads its settings from a store when it starts and writes them back when
 * it is destroyed. It falls back to defaults when the stored set is incomplete or unmarked, and it
 * clamps values into range. Each test opens an environment on a lock file in a temporary
 * directory, with a MemorySettingsStore over the fixture's shared map, so what one instance saves
 * is what the next one reads. Holding the lock makes an instance the first copy; a second copy
 * keeps the defaults and leaves the store as it found it.
 */
#include "MemorySettingsStore.h"
#include "app/indEnviron.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr platform::Size kScreen{1920, 1080};

class EnvironTest : public ::testing::Test {
protected:
    std::unique_ptr<indEnviron> Open()
    {
        // Each call makes a fresh store over the same shared map, so closing one environment and
        // opening another reads back what the first one saved.
        return std::make_unique<indEnviron>(dir.File("app.lock"), std::make_unique<MemorySettingsStore>(values), kScreen);
    }

    // Every value a save writes, as a complete valid set.
    void StoreValidSet()
    {
        // Writes 22 keys: 4 global, 10 recent, 2 view, 5 window and 1 setup. Removing any one of
        // them makes the set incomplete.
        auto& v = *values;
        v[{"Global", "BBT"}] = indEnviron::kValidMarker;
        v[{"Global", "ComPort"}] = 3;
        v[{"Global", "ComSpeedHigh"}] = 0;
        v[{"Global", "Current Directory"}] = std::string("/data/radios/");
        for (int i = 0; i < 10; ++i) {
            // Only Recent0 and Recent1 hold paths; the eight empty strings are expected to load as
            // a two-entry list.
            v[{"Recent File List", "Recent" + std::to_string(i)}] =
                i < 2 ? "/data/radios/r" + std::to_string(i) + ".zqf" : std::string();
        }
        v[{"View Option", "FontSize Percentage"}] = 150;
        v[{"View Option", "Toolbar Visible"}] = 0;
        v[{"Window Position", "Left"}] = 10;
        v[{"Window Position", "Top"}] = 20;
        v[{"Window Position", "Width"}] = 700;
        v[{"Window Position", "Height"}] = 500;
        v[{"Window Position", "SplitterV"}] = 240;
        v[{"Setup", "ModelType"}] = 2;
    }

    testsupport::TempDir dir;
    std::shared_ptr<MemorySettingsStore::Values> values = std::make_shared<MemorySettingsStore::Values>();
};

TEST_F(EnvironTest, FirstStartGivesDefaultsAndSavesEveryValueAtExit)
{
    {
        // The inner scope destroys the environment, and that is when the save happens; the checks
        // after the scope read the map.
        auto env = Open();
        ASSERT_TRUE(env->IsFirstInstance());
        EXPECT_EQ(env->marker, indEnviron::kValidMarker);
        EXPECT_EQ(env->comPort, 1);
        EXPECT_EQ(env->highSpeed, 1);
        EXPECT_EQ(env->fontSizePercent, 100);
        EXPECT_EQ(env->toolbarVisible, 1);
        EXPECT_EQ(env->width, 800);
        EXPECT_EQ(env->height, 600);
        // On a 1920x1080 screen the 800x600 window is centred across, (1920-800)/2 = 560, and
        // placed 144 down, which is 0.3 of the 480 spare rows.
        EXPECT_EQ(env->left, 560);
        EXPECT_EQ(env->top, 144);
        EXPECT_EQ(env->splitterV, 200);
        EXPECT_EQ(env->modelType, 0);
        EXPECT_EQ(env->recent.Count(), 0);
    }
    // 22 matches the keys StoreValidSet writes: a first start saves a full set, empty recent slots
    // included.
    EXPECT_EQ(values->size(), 22u);
    EXPECT_EQ(std::get<int>(values->at({"Global", "BBT"})), indEnviron::kValidMarker);
    EXPECT_EQ(std::get<std::string>(values->at({"Recent File List", "Recent9"})), "");
}

TEST_F(EnvironTest, DefaultWindowShrinksOnASmallScreen)
{
    indEnviron env(dir.File("small.lock"), std::make_unique<MemorySettingsStore>(values), {640, 480});
    // The expected size is nine tenths of 640x480; left 32 is (640-576)/2, and top 14 is 0.3 of
    // the 48 spare rows, rounded down.
    EXPECT_EQ(env.width, 576);
    EXPECT_EQ(env.height, 432);
    EXPECT_EQ(env.left, 32);
    EXPECT_EQ(env.top, 14);
}

TEST_F(EnvironTest, ValidSettingsSurviveARestart)
{
    StoreValidSet();
    {
        auto env = Open();
        EXPECT_EQ(env->comPort, 3);
        EXPECT_EQ(env->highSpeed, 0);
        EXPECT_EQ(env->currentDirectory, "/data/radios/");
        ASSERT_EQ(env->recent.Count(), 2);
        EXPECT_EQ(env->recent.Entry(0), "/data/radios/r0.zqf");
        EXPECT_EQ(env->recent.Entry(1), "/data/radios/r1.zqf");
        EXPECT_EQ(env->fontSizePercent, 150);
        EXPECT_EQ(env->toolbarVisible, 0);
        EXPECT_EQ(env->splitterV, 240);
        EXPECT_EQ(env->modelType, 2);
        // Push puts the new path ahead of the two loaded ones, so after the restart it is Entry(0)
        // and the count is 3.
        env->recent.Push("/data/new.zqf");
        env->comPort = 7;
    }
    auto again = Open();
    EXPECT_EQ(again->comPort, 7);
    ASSERT_EQ(again->recent.Count(), 3);
    EXPECT_EQ(again->recent.Entry(0), "/data/new.zqf");
    EXPECT_EQ(again->left, 10);
    EXPECT_EQ(again->height, 500);
}

struct ClampCase {
    const char* section;
    const char* name;
    int stored;
    int loaded;
};

class EnvironClampTest : public EnvironTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(EnvironClampTest, OutOfRangeValuesAreBroughtIntoRange)
{
    StoreValidSet();
    const ClampCase& c = GetParam();
    (*values)[{c.section, c.name}] = c.stored;
    auto env = Open();
    const std::string name = c.name;
    // Picks the field by key name; a name not listed here, ModelType in these cases, reads
    // modelType.
    const int loaded = name == "ComPort"               ? env->comPort
                       : name == "ComSpeedHigh"        ? env->highSpeed
                       : name == "FontSize Percentage" ? env->fontSizePercent
                       : name == "Toolbar Visible"     ? env->toolbarVisible
                                                       : env->modelType;
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(env->marker, indEnviron::kValidMarker);
}

// Each case gives a stored value and the value it should load as: ComPort clamps into 1-256,
// ComSpeedHigh into 0-1, the font percentage into 25-1000, Toolbar Visible 7 loads as 1 and
// ModelType 260 loads as 4.
INSTANTIATE_TEST_SUITE_P(Ranges, EnvironClampTest,
                         ::testing::Values(ClampCase{"Global", "ComPort", 0, 1}, ClampCase{"Global", "ComPort", -4, 1},
                                           ClampCase{"Global", "ComPort", 300, 256},
                                           ClampCase{"Global", "ComSpeedHigh", 5, 1},
                                           ClampCase{"Global", "ComSpeedHigh", -1, 0},
                                           ClampCase{"View Option", "FontSize Percentage", 10, 25},
                                           ClampCase{"View Option", "FontSize Percentage", 5000, 1000},
                                           ClampCase{"View Option", "Toolbar Visible", 7, 1},
                                           ClampCase{"Setup", "ModelType", 260, 4}));

TEST_F(EnvironTest, OneMissingValueTurnsEverySettingBackToTheDefaults)
{
    StoreValidSet();
    // Removing one key is enough: the recent list, directory and port checked below come back as
    // defaults too, not only the splitter.
    values->erase({"Window Position", "SplitterV"});
    auto env = Open();
    EXPECT_EQ(env->recent.Count(), 0);
    EXPECT_EQ(env->comPort, 1);
    EXPECT_EQ(env->currentDirectory, "");
    EXPECT_EQ(env->splitterV, 200);
    EXPECT_EQ(env->marker, indEnviron::kValidMarker);
}

TEST_F(EnvironTest, AWrongMarkerGivesDefaults)
{
    StoreValidSet();
    (*values)[{"Global", "BBT"}] = 1;
    auto env = Open();
    EXPECT_EQ(env->comPort, 1);
    EXPECT_EQ(env->marker, indEnviron::kValidMarker);
}

TEST_F(EnvironTest, ASecondCopyNeitherLoadsNorSaves)
{
    StoreValidSet();
    auto first = Open();
    ASSERT_TRUE(first->IsFirstInstance());
    // The second copy gets its own copy of the map, so any save from it would show up as a
    // difference at the end.
    auto secondValues = std::make_shared<MemorySettingsStore::Values>(*values);
    {
        indEnviron second(dir.File("app.lock"), std::make_unique<MemorySettingsStore>(secondValues), kScreen);
        EXPECT_FALSE(second.IsFirstInstance());
        EXPECT_EQ(second.marker, 0);
        EXPECT_EQ(second.comPort, 1);
        second.comPort = 99;
    }
    // Setting comPort to 99 reached neither map, so the second copy saved nothing.
    EXPECT_EQ(*secondValues, *values);
    first.reset();
    // Once the first copy has gone, the next one is first again.
    EXPECT_TRUE(Open()->IsFirstInstance());
}

// Without a usable lock file (a runtime folder that is gone) the program
// still starts, as the first copy: it must not end without a word.
TEST_F(EnvironTest, ALockFileThatCannotBeMadeStillStartsTheFirstCopy)
{
    StoreValidSet();
    {
        // The lock file's parent directory does not exist inside the temporary directory.
        indEnviron env(dir.File("gone/app.lock"), std::make_unique<MemorySettingsStore>(values), kScreen);
        EXPECT_TRUE(env.IsFirstInstance());
        EXPECT_EQ(env.comPort, 3);
        env.comPort = 7;
    }
    EXPECT_EQ(std::get<int>((*values)[{"Global", "ComPort"}]), 7);
}

}  // namespace
