// The maker mode of the main logic reaches the maker setting cells.
#include "FrameFixture.h"
#include "core/cmcCellObj.h"
#include "model/CellId.h"

#include <gtest/gtest.h>

namespace {

std::string RenderDecodeCode(indMain& main)
{
    cmcCellObj cell;
    cell.category = CT_Null;
    cell.cellId = CL_Maker_Dtcs_Decode;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    main.Cells().Dispatch(capsule, false);
    return capsule.output;
}

TEST_F(FrameTest, MakerCellsAnswerOnlyOnceTheMakerModeIsOn)
{
    Start({"/usr/bin/KT4410R"});
    EXPECT_EQ(RenderDecodeCode(Main()), "");
    Main().EnterMakerMode();
    ASSERT_TRUE(Main().MakerMode());
    EXPECT_FALSE(RenderDecodeCode(Main()).empty());
}

}  // namespace
