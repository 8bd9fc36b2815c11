/*
 * Exercises indMain's clone read and write, its service modes and its model changes through the
 * FrameTest fixture. There, radio counts identify, read and write calls and holds the memory a
 * write lands in. boxes answers each message box with the result set by Answer and keeps every box
 * shown, and view counts progress windows, sheet closes and built trees. RunUntilIdle lets a
 * queued clone run finish before the checks. The write tests check which radio addresses a write
 * covers and which boxes appear in which order.
 */
#include "FrameFixture.h"
#include "app/indMain.h"
#include "core/cmcGTex.h"
#include "model/ChannelConverters.h"
#include "model/ImageLayout.h"

#include <cstring>

namespace {

using platform::MsgResult;

class CloneTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The radio holds a model type 1 image while the program starts at type 0, so a read has
        // to change the model type. Clearing the history keeps start-up boxes out of each test's
        // counts.
        PutInRadio(ShippedImage(1));
        Start();
        boxes.ClearHistory();
    }

    std::string ErrorOf(int code) { return indCloneMan::ErrorText(code, 1); }
};

TEST_F(CloneTest, AReadTakesTheRadiosImageAndModelTypeAsAnUntitledChangedDocument)
{
    ASSERT_EQ(Main().ModelType(), 0);
    Main().Clone().CloneRead();
    RunUntilIdle();
    EXPECT_TRUE(boxes.History().empty()) << BoxTexts().front();
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(radio.History().reads, 1);
    EXPECT_EQ(view.progressWindows, 1);
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(Main().ModelType(), 1);
    EXPECT_EQ(Env().modelType, 1);
    EXPECT_TRUE(Main().Document().IsModified());
    EXPECT_TRUE(Main().Document().IsUntitled());
    // A zero from CheckImage means the image read from the radio passes the program's own image
    // checks.
    EXPECT_EQ(Main().CheckImage(Main().Working(), true), 0);
    EXPECT_EQ(Main().Clone().Identity().size(), 80u);
    EXPECT_EQ(Main().Clone().IdentityModelCode(), kModel);
}

TEST_F(CloneTest, AReadStartsOnlyAfterTheSaveQuestionAndNotWhileARunIsUnderWay)
{
    // A changed byte plus CheckModified gives the document unsaved changes, so a read first asks
    // whether to save.
    Main().Working().SetByte(addr::kComments, 'Z');
    Main().Document().CheckModified();
    // Cancel at the save question ends the read before the radio is identified.
    boxes.Answer(MsgResult::Cancel);
    Main().Clone().CloneRead();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 0);

    boxes.Answer(MsgResult::No);
    // With No the first read starts. The second read and the info call, made while it is under
    // way, do not run, so the radio sees one identify and one read.
    Main().Clone().CloneRead();
    Main().Clone().CloneRead();
    Main().Clone().CloneInfo();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(radio.History().reads, 1);
}

// ---- the clone write ----

class WriteTest : public CloneTest {
protected:
    void SetUp() override
    {
        CloneTest::SetUp();
        // The initial images have no channel: bank 0 gets one.
        const int rec = area::kChannelRecords.At(0);
        // These two words make channel record 0 count as a channel in use, which
        // CountActualChannels confirms after the pack.
        Main().Working().SetWord(rec, 0x1A95);
        Main().Working().SetWord(rec + 2, 0x7D2A);
        SetBankSize(Main().Working(), 0, 1);
        ASSERT_EQ(Main().PackPlain(Main().Working()), PackResult::Packed);
        ASSERT_EQ(CountActualChannels(Main().Working()), 1);
        // Zeroing the radio's memory lets the checks below tell written bytes from bytes the write
        // skipped.
        std::fill(radio.Memory().begin(), radio.Memory().end(), 0x00);
    }
};

TEST_F(WriteTest, CancellingTheConfirmationLeavesTheRadioUntouched)
{
    boxes.Answer(MsgResult::Cancel);
    const cmcEeprom before = Main().Working();
    Main().CloneWrite();
    RunUntilIdle();
    // The radio is identified before the confirmation box, so one identify happens even when the
    // write is cancelled.
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(radio.History().writes, 0);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, Main().Texts().GetMessage("GI_Mess_Confirm_CloneWrite"));
    EXPECT_FALSE(Main().WriteConfirmed());
    EXPECT_TRUE(Main().Working().Equals(before));
}

TEST_F(WriteTest, AConfirmedWriteIdentifiesAgainAndWritesThePackedImageFrom256)
{
    boxes.Answer(MsgResult::Ok);
    const int closes = view.sheetCloses;
    Main().CloneWrite();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 2);
    EXPECT_EQ(radio.History().writes, 1);
    ASSERT_EQ(boxes.History().size(), 2u) << BoxTexts().back();
    EXPECT_EQ(boxes.History()[1].text, Main().Texts().GetMessage("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(boxes.History()[1].icon, platform::MsgIcon::Information);
    EXPECT_EQ(view.sheetCloses, closes + 1) << "the sheet shows the radio's data anew";

    const cmcEeprom& w = Main().Working();
    const int end = w.GetWord(addr::kPackedEnd);
    // Addresses 0-255 stay zero because outside maker mode the write starts at 256.
    for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(radio.Memory()[static_cast<size_t>(a)], 0) << a;
    }
    // The write ends with the 128-byte block that holds the image's end.
    const int last = indRadioLayout::WriteRangeLast(w);
    // The last written address rounds the packed end down to a 128-byte boundary and adds 127: a
    // packed end of 1000 gives 896 + 127 = 1023.
    ASSERT_EQ(last, (end & ~0x7F) + 127);
    ASSERT_LT(last, indRadioLayout::kRadioSize - 1);
    for (int a = last + 1; a < indRadioLayout::kRadioSize; ++a) {
        ASSERT_EQ(radio.Memory()[static_cast<size_t>(a)], 0) << a;
    }
    // The written copy differs from the working image only where the write
    // prepares it: the map revision (from the radio) and the system block.
    EXPECT_EQ(radio.Memory()[264], radio.Identity()[35]);
    // The system block goes first, with its bytes only in the written copy.
    EXPECT_EQ(radio.Memory()[376], indRadioLayout::SystemBlockConstant()[0]);
    // From the end of the system block up to the packed end, the written bytes equal the working
    // image.
    for (int a = 376 + indRadioLayout::kSystemBlockLength; a < end; ++a) {
        ASSERT_EQ(radio.Memory()[static_cast<size_t>(a)], w.GetByte(a)) << a;
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&radio.Memory()[static_cast<size_t>(end - 8)]), 8),
              "TYVO Inc");
}

TEST_F(WriteTest, AFailedWriteSaysSoAndNotThatItSucceeded)
{
    // With this fault the write fails after the second identify, shows an error box and leaves the
    // sheet open.
    radio.Fault().refuseAck = 2;
    boxes.Answer(MsgResult::Ok);
    const int closes = view.sheetCloses;
    Main().CloneWrite();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 2);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].text, Main().Texts().GetMessage("GI_Mess_Confirm_CloneWrite"));
    EXPECT_NE(boxes.History()[1].text, Main().Texts().GetMessage("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(boxes.History()[1].icon, platform::MsgIcon::Error);
    EXPECT_EQ(view.sheetCloses, closes);
}

TEST_F(WriteTest, WithoutAChannelInUseTheWriteIsRefusedBeforeTheRadioIsAsked)
{
    // Clearing the first two words of all 128 channel records leaves no channel in use.
    for (int ch = 0; ch < 128; ++ch) {
        const int rec = area::kChannelRecords.At(ch);
        Main().Working().SetWord(rec, 0);
        Main().Working().SetWord(rec + 2, 0);
    }
    ASSERT_EQ(CountActualChannels(Main().Working()), 0);
    Main().CloneWrite();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 0);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, Main().Texts().GetMessage("GI_AppMess_CloneErr_NoActualCh"));
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
}

TEST_F(WriteTest, MakerModeAsksAgainAndWritesFromAddressZero)
{
    boxes.Answer(MsgResult::Ok);
    // The Ok answer accepts the maker caution; clearing the history afterwards keeps only the
    // write's boxes in the count.
    Main().EnterMakerMode();
    ASSERT_TRUE(Main().MakerMode());
    boxes.ClearHistory();
    Main().CloneWrite();
    RunUntilIdle();
    ASSERT_GE(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].text, Main().Texts().GetMessage("GI_Mess_Maker_Caution"));
    EXPECT_EQ(boxes.History()[1].text, Main().Texts().GetMessage("GI_Mess_Confirm_CloneWrite"));
    EXPECT_EQ(radio.History().writes, 1);
    // In maker mode the first 256 bytes are written too, and they equal the working image.
    EXPECT_EQ(radio.Memory()[0], ')');
    for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(radio.Memory()[static_cast<size_t>(a)], Main().Working().GetByte(a)) << a;
    }
}

// ---- service modes and model changes ----

TEST_F(FrameTest, TheMakerSwitchOnTheCommandLineAsksFirst)
{
    boxes.Answer(MsgResult::Cancel);
    // Cancel at the warning keeps maker mode off and the panel text empty.
    Start({"/usr/bin/KT4410R", "/PLINTOR"});
    EXPECT_FALSE(Main().MakerMode());
    EXPECT_EQ(view.makerPanel, "");
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Warning);
}

TEST_F(FrameTest, TheMakerSwitchInAnyCaseTurnsTheMakerModeOn)
{
    // The switch matches in any letter case and among other arguments. A second EnterMakerMode
    // while the mode is on rebuilds no tree and shows no further box.
    Start({"/usr/bin/KT4410R", "-x", "/PlInToR"});
    EXPECT_TRUE(Main().MakerMode());
    EXPECT_EQ(view.makerPanel, "MAKER MODE");
    const int trees = view.treesBuilt;
    Main().EnterMakerMode();
    EXPECT_EQ(view.treesBuilt, trees);
    EXPECT_EQ(boxes.History().size(), 1u);
}

TEST_F(FrameTest, TypedWordsInTheAboutBoxSwitchTheServiceModes)
{
    Start();
    // Characters typed before the word do not stop it from matching, and letter case does not
    // matter.
    for (char c : std::string("xxPlintoR")) {
        Main().KeyListener(c);
    }
    EXPECT_TRUE(Main().MakerMode());
    boxes.ClearHistory();
    for (char c : std::string("vultares")) {
        Main().KeyListener(c);
    }
    // At model type 0 this word leaves extended mode off and shows no box.
    EXPECT_FALSE(Main().ExtendedMode());
    EXPECT_TRUE(boxes.History().empty());

    boxes.Answer(MsgResult::Ok);
    Main().ChangeModel(3, true);
    ASSERT_EQ(Main().ModelType(), 3);
    for (char c : std::string("vultar")) {
        Main().KeyListener(c);
    }
    EXPECT_FALSE(Main().ExtendedMode());
    // The buffer keeps what was typed before.
    for (char c : std::string("es")) {
        Main().KeyListener(c);
    }
    // Extended mode turns on at model type 3 once the whole word has been typed.
    EXPECT_TRUE(Main().ExtendedMode());
}

TEST_F(FrameTest, AModelChangeAsksAndThenStartsAFreshUntitledDocument)
{
    Start();
    const std::string path = dir.File("lmr.zqf");
    ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
    boxes.Answer(MsgResult::Cancel);
    // Cancel at the model change question keeps model type 0 and the saved file's path.
    Main().ChangeModel(2, true);
    EXPECT_EQ(Main().ModelType(), 0);
    EXPECT_EQ(Main().Document().FilePath(), path);

    // The second change goes through: the model type, the stored setting and the fresh untitled,
    // unmodified document all show type 2.
    Main().ChangeModel(2, true);
    EXPECT_EQ(Main().ModelType(), 2);
    EXPECT_EQ(Env().modelType, 2);
    EXPECT_TRUE(Main().Document().IsUntitled());
    EXPECT_FALSE(Main().Document().IsModified());
    EXPECT_EQ(indMain::ModelTypeOf(Main().Working()), 2);
}

TEST_F(FrameTest, EachShippedImageNamesItsOwnModelType)
{
    for (int type = 0; type < 4; ++type) {
        cmcEeprom image = ShippedImage(type);
        indRadioLayout::UnpackRadioData(image);
        EXPECT_EQ(indMain::ModelTypeOf(image), type);
    }
}

struct BitsCase {
    uint8_t bits;
    int type;
};

class ModelBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(ModelBitsTest, ModelTypeFromTheBitsCountedFromTheTop)
{
    cmcEeprom image;
    image.Resize(indRadioLayout::kImageSize);
    image.SetByte(40508, GetParam().bits);
    EXPECT_EQ(indMain::ModelTypeOf(image), GetParam().type);
}

// Bits 6, 5 and 2 of byte 40508 give types 1, 2 and 3, while bit 7 alone, no bit, or only bits 4,
// 1 and 0 give 0. With 0xA0 bit 5 wins over bit 7, and with 0x44 bit 6 wins over bit 2.
INSTANTIATE_TEST_SUITE_P(Bits, ModelBitsTest,
                         ::testing::Values(BitsCase{0x80, 0}, BitsCase{0x40, 1}, BitsCase{0x20, 2},
                                           BitsCase{0xA0, 2}, BitsCase{0x04, 3}, BitsCase{0x44, 1},
                                           BitsCase{0x00, 0}, BitsCase{0x13, 0}));

}  // namespace
