// Cells whose value the save replaces carry the disabled state while it does,
// say why when asked, and the emergency values of older radios show the
// value the save gives them.
#include "SettingCellsFixture.h"
#include "core/cmcEvCode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLevelFlags = 40521;
constexpr uint8_t kNewerLevel = 0x10;

class ReadOnlyCellsTest : public SettingCellsTest {
protected:
    // Renders the cell as a sheet draws it; whether it came back disabled.
    bool DisabledAfterRender(int cellId, int index = 0)
    {
        Render(CT_Null, cellId, index);
        return (cell.stateFlags & cmcCellObj::kDisabled) != 0;
    }
    static void KeepStatus(void* user, const cmcEvMsg& m)
    {
        if (m.code == EV_StatusText) {
            static_cast<ReadOnlyCellsTest*>(user)->status = std::string(m.Text());
        }
    }
    std::string status = "(none)";
};

TEST_F(ReadOnlyCellsTest, TheDisabledStateFollowsTheModelTypeAndTheRadioLevel)
{
    struct Case {
        int cellId;
        int modelType;
        bool newerRadio;
        bool disabled;
    };
    const Case cases[] = {
        // The model's default image keeps them in some model types only.
        {CL_Comm_InactiveTimer, 0, true, true},
        {CL_Comm_InactiveTimer, 3, true, true},
        {CL_Comm_InactiveTimer, 1, false, false},
        {CL_Comm_InactiveTimer, 2, false, false},
        {CL_Comm_RS232C_SPPED, 1, true, true},
        {CL_Comm_RS232C_SPPED, 2, false, false},
        // Kept only by radios of the newer level.
        {CL_Mdc_Alias1_Text, 1, false, true},
        {CL_Mdc_Alias1_Text, 1, true, false},
        {CL_Emer_Setting_Sql, 0, false, true},
        {CL_Emer_Setting_Sql, 0, true, false},
        {CL_Exp_Emer_Text, 2, false, true},
        {CL_Exp_Emer_Text, 2, true, false},
        // Never kept.
        {CL_KDisp_HangAct_Scan, 2, true, true},
        // Cells without a rule are never marked.
        {CL_SetM_SqlLev, 0, false, false},
        {CL_Exp_Emer_StartRepeat, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cellId << " model type " << c.modelType
                                        << (c.newerRadio ? " newer" : " older"));
        env.modelType = c.modelType;
        image.SetByte(kLevelFlags, c.newerRadio ? kNewerLevel : 0);
        EXPECT_EQ(DisabledAfterRender(c.cellId), c.disabled);
    }
}

TEST_F(ReadOnlyCellsTest, ADisabledCellSaysWhyAndChangesNothing)
{
    bus.Listen(&ReadOnlyCellsTest::KeepStatus, this);
    env.modelType = 0;
    image.SetByte(kLevelFlags, 0);
    const std::vector<uint8_t> before(image.Data(), image.Data() + image.Size());
    Request(CT_Null, CL_Comm_InactiveTimer, 0, cmcCellCapsule::kExplainDisabled, cmcCellCapsule::kDisplay, "");
    EXPECT_EQ(status, texts.entries["GI_AppMess_ReadOnly_ModelDefault"][0]);
    EXPECT_TRUE(capsule.output.empty());
    EXPECT_EQ(std::vector<uint8_t>(image.Data(), image.Data() + image.Size()), before);

    // A cell that takes input has nothing to explain.
    status = "(none)";
    env.modelType = 1;
    Request(CT_Null, CL_Comm_InactiveTimer, 0, cmcCellCapsule::kExplainDisabled, cmcCellCapsule::kDisplay, "");
    EXPECT_EQ(status, "(none)");
    bus.Unlisten(&ReadOnlyCellsTest::KeepStatus, this);
}

// An older radio takes the emergency squelch, microphone gain, alert level
// and start delay from the values they follow: the cells show those.
TEST_F(ReadOnlyCellsTest, OnOlderRadiosTheEmergencyValuesShowWhatTheyFollow)
{
    struct Pair {
        int follower;
        int followed;
        int followerByte;
        int followedByte;
    };
    const Pair pairs[] = {
        {CL_Emer_Setting_Sql, CL_SetM_SqlLev, 40431, 305},
        {CL_Emer_Setting_MicGain, CL_SetM_MicGain, 40430, 307},
        {CL_Emer_Setting_MaxAlert, CL_SetM_BeepLev, 40433, 304},
        {CL_Emer_Timer_Start, CL_Exp_Emer_StartRepeat, 40437, 40471},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.follower);
        image.SetByte(p.followerByte, 1);
        image.SetByte(p.followedByte, 2);
        image.SetByte(kLevelFlags, 0);
        const std::string followed = Render(CT_Null, p.followed);
        EXPECT_EQ(Render(CT_Null, p.follower), followed);
        image.SetByte(kLevelFlags, kNewerLevel);
        EXPECT_NE(Render(CT_Null, p.follower), followed) << "a newer radio keeps its own value";
    }
}

}  // namespace
