#include "FrameFixture.h"
#include "app/indMain.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "testsupport/FatalThrows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The shipped Land-mobile image with one change, and whether the light and
// the full image checks accept it.
struct ImageCase {
    const char* what;
    int address;
    int value;  // a byte, or a word at 274 when address is 274
    int light;
    int full;
};

class ImageCheckTest : public FrameTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageCheckTest, HeaderAndEndMarkerDecide)
{
    Start();
    cmcEeprom image = ShippedImage(0);
    const ImageCase& c = GetParam();
    if (c.address == addr::kPackedEnd) {
        image.SetWord(c.address, static_cast<uint16_t>(c.value));
    } else if (c.address >= 0) {
        image.SetByte(c.address, static_cast<uint8_t>(c.value));
    }
    EXPECT_EQ(Main().CheckImage(image, false), c.light);
    EXPECT_EQ(Main().CheckImage(image, true), c.full);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImageCheckTest,
    ::testing::Values(ImageCase{"shipped", -1, 0, 0, 0}, ImageCase{"first byte", 0, 'X', 1, 1},
                      ImageCase{"version byte", 2, 2, 1, 1}, ImageCase{"map revision 6", 264, 6, 0, 0},
                      ImageCase{"map revision 7", 264, 7, 1, 1}, ImageCase{"maker text", 256, 'x', 0, 1},
                      ImageCase{"second mark", 267, '?', 0, 1},
                      // An end word from a file or a radio may point anywhere:
                      // outside the image it is refused, never read.
                      ImageCase{"end word 0", 274, 0, 0, 1}, ImageCase{"end word 4", 274, 4, 0, 1},
                      ImageCase{"end word past the image", 274, 0xFFFF, 0, 1}));

TEST_F(FrameTest, AnImageTooSmallForItsHeaderIsInvalidNotFatal)
{
    Start();
    testsupport::FatalThrows fatal;
    cmcEeprom small;
    small.Resize(3);
    small.WriteBlock(0, reinterpret_cast<const uint8_t*>(")&\x01"), 3);
    EXPECT_EQ(Main().CheckImage(small, false), 1);
    EXPECT_EQ(Main().CheckImage(small, true), 1);
    EXPECT_FALSE(Main().IsNewerDataLocked(small));
}

TEST_F(FrameTest, TheDebugCompareShowsChangesSinceTheLastSnapshot)
{
    Start();
    Main().Events().Send(EV_SetCompare, nullptr, 0);
    Main().Working().SetByte(0x1234, Main().Working().GetByte(0x1234) ^ 0xFF);
    Main().Events().Send(EV_DebugCompare, nullptr, 0);
    ASSERT_EQ(view.compared.size(), 1u);
    EXPECT_EQ(view.compared[0].substr(0, 7), "1234 : ");
    // The window took a new snapshot; "Set Comp" does the same silently.
    Main().Events().Send(EV_DebugCompare, nullptr, 0);
    EXPECT_TRUE(view.compared.empty());
    Main().Working().SetByte(0x10, 0x77);
    Main().Events().Send(EV_SetCompare, nullptr, 0);
    Main().Events().Send(EV_DebugCompare, nullptr, 0);
    EXPECT_TRUE(view.compared.empty());
}

TEST_F(FrameTest, TheDataCheckRunsAQuarterSecondAfterTheLastEditAndMarksTheTree)
{
    Start();
    const int marks = view.marks;
    Main().DataCheck().ScheduleCheck();
    timers.Advance(200);
    Main().DataCheck().ScheduleCheck();
    timers.Advance(200);
    EXPECT_EQ(view.marks, marks);
    EXPECT_TRUE(Main().DataCheck().CheckPending());
    timers.Advance(100);
    EXPECT_EQ(view.marks, marks + 1);
    EXPECT_FALSE(Main().DataCheck().CheckPending());
}

TEST_F(FrameTest, TheTickRunsOnlyWhileItHasWork)
{
    // A selection whose sheet never opens is tried a few times, then left.
    Start();
    timers.Advance(20 * cuiMain::kTickMs);
    EXPECT_EQ(view.reopens, cuiMain::kReopenTries);
    EXPECT_FALSE(Main().TickArmed());

    view.OpenSheet("Channels");
    timers.Advance(100);
    EXPECT_FALSE(Main().TickArmed());
    EXPECT_EQ(timers.EnabledTimers(), 0) << "an idle frame wakes nobody";

    // A closed sheet is reopened on the next tick; once one is open it stops.
    Main().CloseSheet();
    EXPECT_TRUE(Main().TickArmed());
    const int reopens = view.reopens;
    timers.Advance(cuiMain::kTickMs);
    EXPECT_EQ(view.reopens, reopens + 1);
    view.OpenSheet("Channels");
    timers.Advance(cuiMain::kTickMs);
    EXPECT_FALSE(Main().TickArmed());

    // An edit's data check wakes it; after the check it stops again.
    const int marks = view.marks;
    Main().DataCheck().ScheduleCheck();
    EXPECT_TRUE(Main().TickArmed());
    timers.Advance(cuiCheckSchedule::kCheckDelayMs + cuiMain::kTickMs);
    EXPECT_EQ(view.marks, marks + 1);
    EXPECT_FALSE(Main().TickArmed());
    EXPECT_EQ(timers.EnabledTimers(), 0);
}

// The font size menu, through the program's dispatcher: the setting changes,
// the open sheet closes and the next tick opens the selection again.
TEST_F(FrameTest, TheFontSizeMenuShowsTheSheetAnewAtTheNewSize)
{
    Start();
    view.OpenSheet("Channels");
    timers.Advance(cuiMain::kTickMs);
    ASSERT_FALSE(Main().TickArmed());
    const int reopens = view.reopens;

    cmcCellObj cell;
    cell.category = CT_PopupMenu;
    cell.cellId = CL_Menu_View_FontSize;
    cell.index = 150;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.command = cmcCellCapsule::kExecute;
    Main().Cells().Dispatch(capsule, false);
    EXPECT_EQ(Env().fontSizePercent, 150);
    EXPECT_FALSE(view.HasOpenSheet());
    EXPECT_TRUE(Main().TickArmed());
    timers.Advance(cuiMain::kTickMs);
    EXPECT_EQ(view.reopens, reopens + 1);
}

TEST_F(FrameTest, TheStatusMessageTakesItsColoursAndText)
{
    Start();
    Main().Events().SendText(EV_StatusText, cmcEvObject(0x0000FF), 0x00FFFF, "Pasted.");
    EXPECT_EQ(Main().Status().text, "Pasted.");
    EXPECT_EQ(Main().Status().colour, 0x0000FF);
    EXPECT_EQ(Main().Status().back, 0x00FFFF);
    EXPECT_EQ(view.statusRepaints, 1);
}

struct HeaderCase {
    int model;
    int sub;
    bool accepted;
    int error;
};

class HeaderCheckTest : public FrameTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCheckTest, OurModelWithOurSubCodeOrTheUniversalOne)
{
    Open();
    int error = 0;
    EXPECT_EQ(Main().CheckFileHeader(GetParam().model, GetParam().sub, error), GetParam().accepted);
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderCheckTest,
                         ::testing::Values(HeaderCase{0x2926, 0, true, 0}, HeaderCase{0x2926, 256, true, 0},
                                           HeaderCase{0x2926, 1, false, 4}, HeaderCase{0x2927, 0, false, 3},
                                           HeaderCase{0x2927, 256, false, 3}));

TEST_F(FrameTest, RangesLeaveTheHeaderOutOfAnOrdinaryWrite)
{
    Open();
    EXPECT_EQ(Main().RangeList(0), (cmcRangeList{{256, 32127}, {1, 0}}));
    for (int mode : {1, 2, 3, 9}) {
        EXPECT_EQ(Main().RangeList(mode), (cmcRangeList{{0, 32127}, {1, 0}})) << mode;
    }
}

}  // namespace

namespace {

class HelpContextTest : public FrameTest {
protected:
    int ContextOf(int cellId)
    {
        cmcCellObj cell;
        cell.cellId = cellId;
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        return Main().HelpContextOf(capsule);
    }
    // The text the cell shows, through the program's dispatcher.
    std::string Shown(int cellId)
    {
        cmcCellObj cell;
        cell.category = CT_Null;
        cell.cellId = cellId;
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        Main().Cells().Dispatch(capsule, false);
        return capsule.output;
    }
};

TEST_F(HelpContextTest, ACellFindsItsContextByNameAndAKeyByItsFunction)
{
    Start();
    EXPECT_EQ(ContextOf(CL_Menu_Clone_Write), 1020);
    EXPECT_EQ(ContextOf(CL_Menu_File_New), 1000);
    EXPECT_EQ(ContextOf(CL_Menu_Debug_Compare), 0) << "a cell without a topic";
    // Key P1 of the land-mobile set: the byte the key cell edits names the
    // function; the channel bytes that once stood for it do not.
    Main().Working().SetByte(35456 + (CL_KDisp_Key_Conv_P1 - CL_KDisp_Key_Conv_RightUp), 65);
    Main().Working().SetByte(35127 + (CL_KDisp_Key_Conv_P1 - CL_KDisp_Key_Conv_RightUp), 32);
    EXPECT_EQ(ContextOf(CL_KDisp_Key_Conv_P1), 2010);
    Main().Working().SetByte(35480, 32);
    Main().Working().SetByte(35151, 65);
    EXPECT_EQ(ContextOf(CL_KDisp_Key_Conv_Opf1), 2000);
}

TEST_F(HelpContextTest, EveryFunctionAKeyShowsLeadsToATopicOfItsOwn)
{
    struct Keys {
        int first;
        int last;
        int address;
    };
    const Keys sets[] = {
        {CL_KDisp_Key_Conv_RightUp, CL_KDisp_Key_Conv_P3, 35456},
        {CL_KDisp_Key_Conv_Opf1, CL_KDisp_Key_Conv_Opf1, 35480},
        {CL_KDisp_Key_CvLk_RightUp, CL_KDisp_Key_CvLk_P3, 35464},
        {CL_KDisp_Key_CvLk_Opf1, CL_KDisp_Key_CvLk_Opf1, 35481},
        {CL_KDisp_Key_Dig_RightUp, CL_KDisp_Key_Dig_P3, 35472},
    };
    Start();
    for (int modelType = 0; modelType < 4; ++modelType) {
        Main().ChangeModel(modelType, false);
        ASSERT_EQ(Main().ModelType(), modelType);
        for (const Keys& keys : sets) {
            for (int id = keys.first; id <= keys.last; ++id) {
                std::map<int, std::string> topics;  // context -> the function's text
                int shown = 0;
                for (int function = 0; function < 256; ++function) {
                    Main().Working().SetByte(keys.address + id - keys.first, static_cast<uint8_t>(function));
                    // What the key's cell shows for the function.
                    std::string text = Shown(id);
                    // Less the option a key carries (" OPTn", " /H" or " /L").
                    text = text.substr(0, std::min(text.find(" OPT"), text.find(" /")));
                    if (text == "error") {
                        continue;
                    }
                    ++shown;
                    const int help = ContextOf(id);
                    EXPECT_GT(help, 0) << CellNameOf(id) << " \"" << text << "\" model type " << modelType;
                    const auto [it, fresh] = topics.emplace(help, text);
                    EXPECT_TRUE(fresh || it->second == text) << text << " and " << it->second << " share a topic";
                }
                EXPECT_GE(shown, 8) << CellNameOf(id) << " model type " << modelType;
            }
        }
    }
}

}  // namespace

namespace {

TEST_F(FrameTest, ImagesMarkedAsNewerDataAreLockedOut)
{
    Start();
    cmcEeprom image;
    image.Resize(indRadioLayout::kImageSize);
    // Without a directory nothing is unpacked over the data level.
    for (const auto& [level, locked] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}}) {
        image.SetByte(41702, static_cast<uint8_t>(level));
        EXPECT_EQ(Main().IsNewerDataLocked(image), locked) << level;
    }
    // The check works on a copy.
    EXPECT_EQ(image.GetByte(41702), 2);
}

}  // namespace
