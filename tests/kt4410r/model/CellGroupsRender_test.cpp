// Rendering a cell of the bank, channel, signalling, key and set-mode groups
// never changes anything: not the image, not the banks, no box, no event.
#include "CellGroupFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class CellGroupsRenderTest : public CellGroupTest {};

TEST_F(CellGroupsRenderTest, RenderingLeavesEverythingAsItWas)
{
    std::mt19937 random(4410);
    for (int i = 0; i < image.Size(); ++i) {
        image.SetByte(i, static_cast<uint8_t>(random()));
    }
    Banks({5, 3, 0, 2});  // sane banks over random channel bytes
    image.SetWord(41864, 300);
    askBank = 1;
    const cmcEeprom before = image;
    const cmcEeprom templateBefore = templateImage;
    TakeEvents();
    const int categories[] = {CT_Null,         CT_Mch,          CT_BankOp,         CT_MSK_IdGroup,
                              CT_MSK_CallList, CT_MSK_Msg_Status, CT_MSK_Msg_ShortTxt, CT_Dig_Msg_Status};
    int shown = 0;
    for (int model = 0; model <= 3; ++model) {
        env.modelType = model;
        for (int id = CL_Bank_SelBankFree; id <= CL_TSetI_Both; ++id) {
            for (const int category : categories) {
                for (const int index : {0, 6, 23, 130, -1}) {
                    shown += Render(id, index, category).empty() ? 0 : 1;
                }
            }
        }
        ASSERT_FALSE(image.Differs(before)) << "model type " << model;
    }
    EXPECT_GT(shown, 30000) << "most cells show something";
    EXPECT_FALSE(templateImage.Differs(templateBefore));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(repacks, 0);
}

}  // namespace
