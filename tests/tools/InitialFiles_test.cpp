// The shipped model initial files: named by the overlay, as the generator made them.
#include "core/cmcGTex.h"
#include "tools/InitialImage.h"

#include <gtest/gtest.h>

#include <string>

TEST(InitialFiles, OverlayNamesTheGeneratorsFiles)
{
    cmcGTex overlay;
    ASSERT_TRUE(overlay.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
    for (int type = 0; type < InitialImage::kModelTypes; ++type) {
        EXPECT_EQ(overlay.GetLine("GI_App_InitialFile", type), InitialImage::FileName(type)) << type;
    }
}
