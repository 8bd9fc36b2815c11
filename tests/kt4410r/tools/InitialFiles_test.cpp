// The shipped model initial files: named by the overlay, loadable as the
// program loads a template, passing the image checks, and what the generator
// makes of the current defaults.
#include "app/indRadioLayout.h"
#include "core/cmcGTex.h"
#include "core/cmcRange.h"
#include "core/cmcZqfFile.h"
#include "testsupport/FatalThrows.h"
#include "tools/InitialImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using L = indRadioLayout;

std::string BytesAt(const cmcEeprom& image, int address, int n)
{
    return std::string(reinterpret_cast<const char*>(image.Data()) + address, static_cast<size_t>(n));
}

// Reads a shipped file the way the program reads its template: this model
// code, sub code 0 or 256, map revision below 7, exactly the radio area.
int LoadShipped(int modelType, cmcEeprom& image)
{
    image.Resize(L::kImageSize);
    cmcZqfFile file;
    file.AttachImage(image);
    file.SetModelId(InitialImage::kModelCode);
    file.SetSubId(InitialImage::kSubCode);
    file.SetMapRevCallback([](void*, int mapRev) { return mapRev >= 0 && mapRev < 7; }, nullptr);
    file.SetHeaderCallback(
        [](void*, int model, int sub, int& code) {
            code = model != InitialImage::kModelCode ? 3 : 4;
            return model == InitialImage::kModelCode && (sub == InitialImage::kSubCode || sub == 256);
        },
        nullptr);
    const cmcRangeList ranges{{0, L::kRadioSize - 1}, {1, 0}};
    return file.Read(std::string(RS_BIN_DIR) + "/" + InitialImage::FileName(modelType), &ranges);
}

class ShippedFile : public testing::TestWithParam<int> {
protected:
    testsupport::FatalThrows fatal;
};

}  // namespace

TEST(InitialFiles, OverlayNamesTheGeneratorsFiles)
{
    cmcGTex overlay;
    ASSERT_TRUE(overlay.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
    for (int type = 0; type < InitialImage::kModelTypes; ++type) {
        EXPECT_EQ(overlay.GetLine("GI_App_InitialFile", type), InitialImage::FileName(type)) << type;
    }
}

TEST_P(ShippedFile, LoadsPassesTheImageChecksAndMatchesTheGenerator)
{
    cmcEeprom image;
    ASSERT_EQ(LoadShipped(GetParam(), image), cmcZqfFile::kOk);

    EXPECT_EQ(BytesAt(image, 0, 3), ")&\x01");
    EXPECT_LE(image.GetByte(264), 6);
    EXPECT_EQ(BytesAt(image, 256, 8), "TYVO Inc");
    EXPECT_EQ(BytesAt(image, 266, 2), ")&");
    EXPECT_EQ(BytesAt(image, image.GetWord(274) - 8, 8), "TYVO Inc");

    // Stale files fail here: rerun make_initial_files on data/.
    const cmcEeprom built = InitialImage::Build(GetParam());
    EXPECT_EQ(BytesAt(image, 0, L::kRadioSize), BytesAt(built, 0, L::kRadioSize));
}

TEST_P(ShippedFile, IsAFixedPointOfUnpackThenPack)
{
    cmcEeprom image;
    ASSERT_EQ(LoadShipped(GetParam(), image), cmcZqfFile::kOk);
    const std::string radio = BytesAt(image, 0, L::kRadioSize);
    L::UnpackRadioLayout(image);
    ASSERT_EQ(L::PackRadioLayoutPlain(image, GetParam()), PackResult::Packed);
    EXPECT_EQ(BytesAt(image, 0, L::kRadioSize), radio);
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, ShippedFile, testing::Values(0, 1, 2, 3));
