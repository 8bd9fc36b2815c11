// The clone commands on their own: a real clone manager on an in-memory line
// to the simulated radio, on virtual time, with a host whose image rules are
// small enough to see.
#include "app/cuiCloneCommands.h"
#include "app/indRadioLayout.h"
#include "core/TextStores.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "model/indFrameCommands.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/SimulatedRadio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The model code shared by the simulated radio and the host. The fault tests add one to it to make
// the models differ.
constexpr int kModel = 0x2926;
// The last address of the simulated radio's memory. The host reports it, and the range lists end
// at it.
constexpr int kRadioLast = indRadioLayout::kRadioSize - 1;

// The radio family's rules in miniature: a radio's image starts with 'K', a
// newer one has 0xEE in byte 1. The write is confirmed at once.
struct SmallHost : cuiCloneCommandsHost {
    // Repaints nothing; the tests only count how many progress windows were opened.
    struct Progress : indProgressView {
        void Repaint() override {}
    };
    // Keeps the last value given, so a test can check that the form is enabled again once a run
    // ends.
    void SetMainFormEnabled(bool enabled) override { formEnabled = enabled; }
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan&) override
    {
        ++progressWindows;
        return std::make_unique<Progress>();
    }
    void FlushEdits() override { ++flushes; }
    // Counts the question and returns saveAnswer. The default, NothingToSave, lets a read go
    // ahead; Cancelled keeps the read from starting.
    SaveAnswer ConfirmSave(bool) override
    {
        ++saveQuestions;
        return saveAnswer;
    }
    void CloseSheet() override { ++sheetCloses; }
    int ModelCode() const override { return kModel; }
    int RadioLastAddress() const override { return kRadioLast; }
    int CheckImage(const cmcEeprom& image, bool full) override
    {
        EXPECT_TRUE(full) << "a read image is checked whole";
        // Returns 0 when the image begins with 'K' and 1 otherwise; a refused image shows error 15
        // in the read fault cases.
        return image.GetByte(0) == 'K' ? 0 : 1;
    }
    // An image counts as newer data, which the program may not take, when byte 1 is 0xEE; the read
    // fault cases expect error 16 for it.
    bool IsNewerDataLocked(const cmcEeprom& image) override { return image.GetByte(1) == 0xEE; }
    // Mode 0 covers addresses 256 to the last address, and any other mode starts at 0. Each list
    // is followed by the pair {1, 0}.
    cmcRangeList RangeList(int mode) override { return {{mode == 0 ? 256 : 0, kRadioLast}, {1, 0}}; }
    // The family's confirmation in miniature: the answer is kept, and the
    // image given is written over the ranges given.
    void ConfirmCloneWrite(dst_CDrv_Result& answer) override
    {
        // Every answer is recorded, including failed ones, so a test can see what error the
        // confirmation was given.
        confirmedErrors.push_back(answer.error);
        // Writes only when the answer carries no error and a test has set writeImage. With
        // writeImage null, the write stops after the confirmation.
        if (answer.error == 0 && writeImage != nullptr) {
            commands->WriteImage(*writeImage, writeRanges);
        }
    }
    void TakeReadImage(const cmcEeprom& image) override { taken.push_back(image); }
    void ShowCloneInfo() override { ++infoWindows; }

    // Set by the fixture after the commands are built, because the commands need this host when
    // they are constructed.
    cuiCloneCommands* commands = nullptr;
    SaveAnswer saveAnswer = SaveAnswer::NothingToSave;
    const cmcEeprom* writeImage = nullptr;
    cmcRangeList writeRanges;
    bool formEnabled = true;
    std::vector<int> confirmedErrors;
    std::vector<cmcEeprom> taken;
    int progressWindows = 0, flushes = 0, saveQuestions = 0, sheetCloses = 0, infoWindows = 0;
};

class CloneCommandsTest : public ::testing::Test {
protected:
    CloneCommandsTest()
    {
        // The overlay texts are installed as the global texts for the whole test; the previous
        // ones are kept so the destructor can put them back.
        EXPECT_TRUE(texts.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
        previousTexts = texts::SetTexts(&texts);
        radio.SetModel(kModel, 0);
        radio.SetMemorySize(indRadioLayout::kRadioSize);
        // Byte 0 is 'K' and byte 1 is 0, so by default the host accepts the radio's image and does
        // not treat it as newer data.
        radio.Memory()[0] = 'K';
        radio.Memory()[1] = 0;
        line.Attach(&radio);
        working.Resize(indRadioLayout::kImageSize);
        // Port and speed are set before the commands are built, since the commands receive this
        // settings object in their environment.
        link.comPort = 1;
        link.highSpeed = 1;
        // The commands get the host, the texts, the event manager, the working image, the link
        // settings and a port on the in-memory line. The radio was attached to that line just
        // before.
        commands = std::make_unique<cuiCloneCommands>(host, cuiCloneEnv{texts, events, working, link}, line.NewPort());
        host.commands = commands.get();
        // Every event sent through the event manager is recorded in heard, through Hear below.
        events.Listen(&CloneCommandsTest::Hear, this);
    }
    ~CloneCommandsTest() override
    {
        // The listener is removed and the commands destroyed while this test's texts are still
        // installed; only then are the previous texts restored.
        events.Unlisten(&CloneCommandsTest::Hear, this);
        commands.reset();
        texts::SetTexts(previousTexts);
    }

    static void Hear(void* user, const cmcEvMsg& msg)
    {
        static_cast<CloneCommandsTest*>(user)->heard.push_back(msg.code);
    }

    void RunUntilIdle()
    {
        // Runs virtual time for up to 600000 until the manager is no longer busy, failing if it is
        // still busy after that. A further 200 of virtual time then pass.
        ASSERT_TRUE(timers.RunUntil([this] { return !commands->Manager().IsBusy(); }, 600000));
        timers.Advance(200);
    }
    // The text the clone manager gives for an error code, which is what the message box is
    // expected to show.
    std::string ErrorOf(int code) { return indCloneMan::ErrorText(code, 1); }
    // The first box's text, used to explain a failure; it is empty when no box was shown.
    std::string FirstBox() const { return boxes.History().empty() ? std::string() : boxes.History()[0].text; }

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost timers{clock};
    testsupport::ScriptedMessageBox boxes;
    testsupport::MemoryLine line;
    testsupport::SimulatedRadio radio;
    cmcGTex texts;
    cmcGTex* previousTexts = nullptr;
    cmcEvMan events;
    cmcEeprom working;
    indCellSettings link;
    SmallHost host;
    std::vector<int> heard;
    std::unique_ptr<cuiCloneCommands> commands;
};

TEST_F(CloneCommandsTest, AReadHandsTheRadiosWholeMemoryToTheDocument)
{
    // Marks the radio's last byte, so the byte comparison below also checks that the read ran all
    // the way to the end.
    radio.Memory()[kRadioLast] = 0x5A;
    commands->CloneRead();
    RunUntilIdle();
    EXPECT_TRUE(boxes.History().empty()) << FirstBox();
    EXPECT_EQ(host.saveQuestions, 1);
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(radio.History().reads, 1);
    EXPECT_EQ(host.progressWindows, 1);
    EXPECT_TRUE(host.formEnabled);
    ASSERT_EQ(host.taken.size(), 1u);
    const cmcEeprom& image = host.taken[0];
    ASSERT_EQ(image.Size(), working.Size());
    // Compares every radio address with the image handed to the host. The image itself has the
    // working image's size.
    for (int a = 0; a < indRadioLayout::kRadioSize; ++a) {
        ASSERT_EQ(image.GetByte(a), radio.Memory()[static_cast<size_t>(a)]) << a;
    }
    EXPECT_EQ(commands->Identity(), radio.Identity());
    EXPECT_EQ(commands->IdentityModelCode(), kModel);
    EXPECT_EQ(commands->IdentitySubCode(), 0);
}

TEST_F(CloneCommandsTest, AReadStartsOnlyAfterTheSaveQuestionAndNotWhileARunIsUnderWay)
{
    // A cancelled save question stops the read before the radio is even identified.
    host.saveAnswer = SaveAnswer::Cancelled;
    commands->CloneRead();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 0);

    host.saveAnswer = SaveAnswer::Discarded;
    commands->CloneRead();
    // While the first read runs, a second read, the clone information and a write are all ignored.
    // The counts below show that only one identify and one read took place.
    commands->CloneRead();
    commands->CloneInfo();
    commands->CloneWrite();
    RunUntilIdle();
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(radio.History().reads, 1);
    EXPECT_EQ(radio.History().writes, 0);
    EXPECT_EQ(host.infoWindows, 0);
    EXPECT_EQ(host.taken.size(), 1u);
}

// length is the size the identity block is cut or grown to. index and value overwrite one byte, or
// none when index is -1. model is the code the radio reports, and error is the expected error
// code.
struct IdentityFault {
    const char* what;
    int length;
    int index;
    uint8_t value;
    int model;
    int error;
};

class IdentityFaultTest : public CloneCommandsTest, public ::testing::WithParamInterface<IdentityFault> {};

TEST_P(IdentityFaultTest, AnUnfitIdentityStopsTheReadWithItsError)
{
    const IdentityFault& f = GetParam();
    std::vector<uint8_t> identity = radio.Identity();
    identity.resize(static_cast<size_t>(f.length));
    if (f.index >= 0) {
        identity[static_cast<size_t>(f.index)] = f.value;
    }
    radio.SetIdentity(identity);
    radio.SetModel(f.model, 0);
    commands->CloneRead();
    RunUntilIdle();
    EXPECT_EQ(radio.History().reads, 0);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, ErrorOf(f.error));
    EXPECT_TRUE(host.taken.empty());
    // Clone information shows nothing for such a radio either.
    boxes.ClearHistory();
    commands->CloneInfo();
    RunUntilIdle();
    EXPECT_EQ(host.infoWindows, 0);
    EXPECT_EQ(boxes.History().size(), 1u);
}

// Eighty bytes is the fitting length: 79 or 81 bytes, a byte 0 of 79, or another model all give
// error 11, and a value of 7 in byte 35 gives error 14.
INSTANTIATE_TEST_SUITE_P(Faults, IdentityFaultTest,
                         ::testing::Values(IdentityFault{"short block", 79, -1, 0, kModel, 11},
                                           IdentityFault{"long block", 81, -1, 0, kModel, 11},
                                           IdentityFault{"wrong length byte", 80, 0, 79, kModel, 11},
                                           IdentityFault{"another model", 80, -1, 0, kModel + 1, 11},
                                           IdentityFault{"map revision too new", 80, 35, 7, kModel, 14}));

TEST_F(CloneCommandsTest, AnotherModelsIdentityIsNotTakenAsOurs)
{
    // A radio of another model leaves the stored identity empty and its model code at 0, and no
    // information window opens. The matching model with sub code 2 then opens one.
    radio.SetModel(kModel + 1, 3);
    commands->CloneInfo();
    RunUntilIdle();
    EXPECT_EQ(commands->IdentityModelCode(), 0);
    EXPECT_TRUE(commands->Identity().empty());
    radio.SetModel(kModel, 2);
    commands->CloneInfo();
    RunUntilIdle();
    EXPECT_EQ(host.infoWindows, 1);
    EXPECT_EQ(commands->IdentityModelCode(), kModel);
    EXPECT_EQ(commands->IdentitySubCode(), 2);
}

struct ReadFault {
    const char* what;
    uint8_t first;
    uint8_t second;
    int error;
};

class ReadFaultTest : public CloneCommandsTest, public ::testing::WithParamInterface<ReadFault> {};

TEST_P(ReadFaultTest, AnImageTheProgramMayNotTakeIsRefusedAfterTheRead)
{
    // The image passes identification and is read in full, then the host's checks refuse it; the
    // error box appears and nothing is handed over.
    radio.Memory()[0] = GetParam().first;
    radio.Memory()[1] = GetParam().second;
    commands->CloneRead();
    RunUntilIdle();
    EXPECT_EQ(radio.History().reads, 1);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, ErrorOf(GetParam().error));
    EXPECT_TRUE(host.taken.empty());
}

INSTANTIATE_TEST_SUITE_P(Images, ReadFaultTest,
                         ::testing::Values(ReadFault{"not the radio's layout", 0xFF, 0, 15},
                                           ReadFault{"newer data", 'K', 0xEE, 16}));

TEST_F(CloneCommandsTest, ARadioClaimingMoreMemoryIsReadOnlyUpToItsLastAddress)
{
    std::vector<uint8_t> identity = radio.Identity();
    // Bytes 58 to 61 of the identity hold the last address as four characters. "FFFF" claims more
    // memory than the radio has, yet the run's total stays at the radio's size.
    std::memcpy(identity.data() + 58, "FFFF", 4);
    radio.SetIdentity(identity);
    commands->CloneRead();
    RunUntilIdle();
    EXPECT_TRUE(boxes.History().empty()) << FirstBox();
    EXPECT_EQ(commands->Manager().Total(), indRadioLayout::kRadioSize);
    EXPECT_EQ(host.taken.size(), 1u);
}

struct EndCase {
    const char* digits;
    int last;
};

class ReadEndTest : public ::testing::TestWithParam<EndCase> {};

// ReadEndAddress reads the four characters at 58 as hex, accepting lowercase, and sets the low
// four bits. So "7D12" gives 0x7D1F, while non-hex "WXYZ" and "0000" both read as 0 and give 15.
TEST_P(ReadEndTest, TheReadEndsAtTheIdentitysAddressRoundedToItsBlock)
{
    std::vector<uint8_t> identity(80, 0);
    for (int i = 0; i < 4; ++i) {
        identity[static_cast<size_t>(58 + i)] = static_cast<uint8_t>(GetParam().digits[i]);
    }
    EXPECT_EQ(cuiCloneCommands::ReadEndAddress(identity), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Digits, ReadEndTest,
                         ::testing::Values(EndCase{"7D7F", 0x7D7F}, EndCase{"7D12", 0x7D1F}, EndCase{"7d12", 0x7D1F},
                                           EndCase{"WXYZ", 15}, EndCase{"0000", 15}, EndCase{"FFFF", 0xFFFF}));

TEST(ReadEnd, AnIdentityTooShortForTheAddressReadsAsZero)
{
    // An empty identity reads as 0 and gives 15. With 60 bytes only "77" is present, the missing
    // digits count as zero, so 0x7700 becomes 0x770F.
    EXPECT_EQ(cuiCloneCommands::ReadEndAddress({}), 15);
    EXPECT_EQ(cuiCloneCommands::ReadEndAddress(std::vector<uint8_t>(60, '7')), 0x770F);
}

// ---- the write ----

// What the clone commands do of a write themselves: flush, identify, hand the
// answer to the family's confirmation (indMain's rules are tested with
// indMain), and write the image it gives over the ranges it gives.
class WriteCommandTest : public CloneCommandsTest {
protected:
    WriteCommandTest()
    {
        // The radio starts all zero and the working image holds the pattern a * 7 + 1 (kept to a
        // byte). Any byte the write touches therefore differs from what surrounds it.
        std::fill(radio.Memory().begin(), radio.Memory().end(), 0x00);
        for (int a = 0; a < working.Size(); ++a) {
            working.SetByte(a, static_cast<uint8_t>(a * 7 + 1));
        }
        host.writeImage = &working;
        host.writeRanges = {{256, kLast}, {1, 0}};
    }
    // The end of the write range used by these tests, which starts at 256.
    static constexpr int kLast = 0x127F;
};

TEST_F(WriteCommandTest, TheWriteFlushesTheEditIdentifiesAndAsksTheFamilysConfirmation)
{
    // With no image from the confirmation, the confirmation still runs with error 0, but nothing
    // is written and no box is shown.
    host.writeImage = nullptr;
    commands->CloneWrite();
    RunUntilIdle();
    EXPECT_EQ(host.flushes, 1) << "the cell being edited is written too";
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(host.confirmedErrors, std::vector<int>{0});
    EXPECT_EQ(radio.History().writes, 0) << "nothing is written without the confirmation's image";
    EXPECT_TRUE(boxes.History().empty()) << FirstBox();
}

TEST_F(WriteCommandTest, TheGivenImageIsWrittenOverItsRangesAndTheSheetClosesAfter)
{
    commands->CloneWrite();
    RunUntilIdle();
    EXPECT_EQ(radio.History().writes, 1);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, texts.GetMessage("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(host.sheetCloses, 1);
    for (int a = 0; a < indRadioLayout::kRadioSize; ++a) {
        // Only addresses 256 to kLast take the working image's bytes; all others must stay zero.
        const uint8_t expected = a >= 256 && a <= kLast ? working.GetByte(a) : 0;
        ASSERT_EQ(radio.Memory()[static_cast<size_t>(a)], expected) << a;
    }
}

TEST_F(WriteCommandTest, AFailedWriteSaysSoAndNotThatItSucceeded)
{
    // With the radio's acknowledgement fault set, the write fails. The single box is not the
    // success message, and the sheet stays open.
    radio.Fault().refuseAck = 2;
    commands->CloneWrite();
    RunUntilIdle();
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_NE(boxes.History()[0].text, texts.GetMessage("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(host.sheetCloses, 0);
}

// ---- the port ----

struct PortCase {
    const char* text;
    int port;  // 0: refused
};

class PortTextTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortTextTest, OneToTwoHundredFiftySixWithBlanksAround)
{
    // The parser returns an empty optional for refused text, which value_or turns into 0.
    const auto port = cuiCloneCommands::ParsePortNumber(GetParam().text);
    EXPECT_EQ(port.value_or(0), GetParam().port);
}

// Blanks around the number and leading zeros are accepted within 1 to 256. An inner blank, a sign,
// a hex prefix, empty or all-blank text are refused.
INSTANTIATE_TEST_SUITE_P(Texts, PortTextTest,
                         ::testing::Values(PortCase{" 12 ", 12}, PortCase{"1", 1}, PortCase{"256", 256},
                                           PortCase{"0", 0}, PortCase{"257", 0}, PortCase{"", 0},
                                           PortCase{"  ", 0}, PortCase{"-3", 0}, PortCase{"1 2", 0},
                                           PortCase{"0x10", 0}, PortCase{"0012", 12}));

TEST_F(CloneCommandsTest, AnAcceptedPortIsStoredAndARefusedOneSaysItsRange)
{
    // An accepted port is stored in the link settings and sends exactly one EV_RefreshCommands. A
    // refused one leaves the port unchanged and shows the out-of-range message as an error.
    EXPECT_TRUE(commands->AcceptPortText(" 7 "));
    EXPECT_EQ(link.comPort, 7);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), EV_RefreshCommands), 1);
    EXPECT_TRUE(boxes.History().empty());

    EXPECT_FALSE(commands->AcceptPortText("300"));
    EXPECT_EQ(link.comPort, 7);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, texts.GetMessage("GI_AppInd_Opt_ComSel_OutofRange"));
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
}

}  // namespace
