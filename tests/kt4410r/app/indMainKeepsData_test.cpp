// What the main logic does to an image between the user and the radio: the
// repairs after a load or read, the preparation of a write, and the checks
// that stop a write or a save.
#include "FrameFixture.h"
#include "app/indEnviron.h"
#include "app/indMain.h"
#include "core/TextStores.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "model/ChannelConverters.h"
#include "model/ImageLayout.h"

#include <array>
#include <random>

namespace {

using platform::MsgResult;

// Addresses in the working image used by the key normalisation: eight key codes from kKeys, the
// repeat byte, bit 7 of the silent byte, bit 4 of the newer-radio flags, and the scan lists, whose
// records the read test steps through 18 bytes apart.
constexpr int kKeys = 35456;
constexpr int kRepeatCycle = 40432;
constexpr int kSilent = 40446;  // bit 7
constexpr int kNewerFlags = 40521;
constexpr int kScanLists = 40826;

// One normalisation case: the eight key codes and the three settings before, and the repeat byte
// and silent bit expected after.
struct KeyCase {
    const char* what;
    std::array<uint8_t, 8> keys;
    uint8_t repeat;   // byte 40432 before
    bool silent;      // 40446 bit 7 before
    bool newer;       // 40521 bit 4
    uint8_t repeatAfter;
    bool silentAfter;
};

// Old radios keep the emergency key's variant in its code (27, 28, 37, 38);
// the editor shows 28 and keeps the variant in the two settings.
TEST(KeyNormalisation, VariantCodesSetTheSettingsAndTheNormalFormIsKept)
{
    // Read "37 repeats silently" as: key 1 holds 37, repeat 0, silent clear, older radio;
    // afterwards key 1 reads 28, repeat is 1 and silent is set. The last two rows show that an
    // image with only 28, or with no variant code at all, keeps both settings as they were.
    const KeyCase cases[] = {
        {"27 repeats", {27, 65, 0, 0, 0, 0, 0, 0}, 0, true, false, 1, false},
        {"37 repeats silently", {65, 37, 0, 0, 0, 0, 0, 0}, 0, false, false, 1, true},
        {"38 is silent only", {38, 0, 0, 0, 0, 0, 0, 0}, 7, false, false, 0, true},
        {"27 and 28 twice: neither", {27, 28, 28, 0, 0, 0, 0, 0}, 1, true, false, 0, false},
        {"a newer radio keeps what it holds", {27, 0, 0, 0, 0, 0, 0, 0}, 0, true, true, 1, true},
        {"28 only: the settings stand", {28, 65, 0, 0, 0, 0, 0, 0}, 5, true, false, 5, true},
        {"no emergency key: the settings stand", {65, 66, 0, 0, 0, 0, 0, 0}, 3, true, false, 3, true},
    };
    // Each case starts from a fresh image of kImageSize bytes, and SCOPED_TRACE tags every failure
    // with the case's label.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        cmcEeprom image;
        image.Resize(indMain::kImageSize);
        image.WriteBlock(kKeys, c.keys.data(), 8);
        image.SetByte(kRepeatCycle, c.repeat);
        // Bit 0 is set in both forms, so the whole-byte check below also proves that only bit 7
        // changes.
        image.SetByte(kSilent, c.silent ? 0x81 : 0x01);
        image.SetByte(kNewerFlags, c.newer ? 0x10 : 0x00);
        indMain::NormaliseKeys(image);
        // Every variant code must come out as 28 and every other code unchanged; for example {27,
        // 28, 28} becomes {28, 28, 28}.
        for (int i = 0; i < 8; ++i) {
            const uint8_t k = c.keys[static_cast<size_t>(i)];
            const bool variant = k == 27 || k == 28 || k == 37 || k == 38;
            EXPECT_EQ(image.GetByte(kKeys + i), variant ? 28 : k) << "key " << i;
        }
        EXPECT_EQ(image.GetByte(kRepeatCycle), c.repeatAfter);
        EXPECT_EQ(image.GetByte(kSilent), c.silentAfter ? 0x81 : 0x01);
    }
}

// A second normalisation of a normalised image changes nothing.
TEST(KeyNormalisation, NormalisingTwiceIsNormalisingOnce)
{
    // A fixed seed makes the 500 rounds the same on every run.
    std::mt19937 random(20);
    // Variant codes are mixed with plain ones, so the rounds cover images with one, several or no
    // variants.
    const uint8_t codes[] = {27, 28, 37, 38, 65, 69, 32};
    for (int round = 0; round < 500; ++round) {
        cmcEeprom image;
        image.Resize(indMain::kImageSize);
        for (int i = 0; i < 8; ++i) {
            // sizeof codes is 7 because the elements are single bytes.
            image.SetByte(kKeys + i, codes[random() % sizeof codes]);
        }
        // All 8 bits of the three setting bytes are random, so bits the normalisation does not own
        // must also survive the second pass.
        image.SetByte(kRepeatCycle, static_cast<uint8_t>(random()));
        image.SetByte(kSilent, static_cast<uint8_t>(random()));
        image.SetByte(kNewerFlags, static_cast<uint8_t>(random()));
        indMain::NormaliseKeys(image);
        // The copy is taken after the first pass; Equals then compares the whole image, not only
        // the keys and settings.
        const cmcEeprom once = image;
        indMain::NormaliseKeys(image);
        ASSERT_TRUE(image.Equals(once)) << "round " << round;
    }
}

// The key code and both settings are set directly in the working image, saved, replaced by a new
// document and loaded back.
TEST_F(FrameTest, TheEmergencySettingsSurviveASaveAndReopen)
{
    Start();
    cmcEeprom& w = Main().Working();
    w.SetByte(kKeys + 2, 28);
    w.SetByte(kRepeatCycle, 4);
    w.SetByte(kSilent, static_cast<uint8_t>(w.GetByte(kSilent) | 0x80));
    const std::string path = dir.File("emergency.zqf");
    ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
    // The copy is taken after the save, so the silent byte is compared with what the save left
    // rather than with what was set.
    const cmcEeprom saved = Main().Working();

    // FileNew comes first, so the values read below can only come from the file.
    Main().Document().FileNew();
    ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done);
    EXPECT_EQ(Main().Working().GetByte(kRepeatCycle), 4);
    EXPECT_EQ(Main().Working().GetByte(kSilent), saved.GetByte(kSilent));
    EXPECT_EQ(Main().Working().GetByte(kKeys + 2), 28);
    // A clean document after the load shows that the load's repairs found nothing to change in a
    // saved image.
    EXPECT_FALSE(Main().Document().CheckModified());
}

// ---- the read ----

class ReadRepairTest : public FrameTest {};

TEST_F(ReadRepairTest, AReadRepairsTheScanListsAndNormalisesTheKeys)
{
    // The radio image is built in the working layout, edited there and packed back to the radio
    // layout for model type 0 before the simulated radio gets it.
    cmcEeprom radioImage = ShippedImage(0);
    indRadioLayout::UnpackRadioData(radioImage);
    // Scan list 0: type 2 without its mode bytes; list 1 already has them;
    // list 3 has the flag in byte 0.
    radioImage.SetByte(kScanLists, 0x02);
    radioImage.SetByte(kScanLists + 2, 0x05);
    radioImage.SetByte(kScanLists + 3, 0x01);
    radioImage.SetByte(kScanLists + 18 + 2, 0x85);
    radioImage.SetByte(kScanLists + 18 + 4, 0x77);
    radioImage.SetByte(kScanLists + 54, 0x81);
    radioImage.SetByte(kScanLists + 54 + 2, 0x00);
    radioImage.SetByte(kScanLists + 54 + 5, 0xA7);
    // Key 1 holds 37 and bit 4 of the flags is cleared, so the read takes the older-radio path: 37
    // becomes 28 with repeat 1 and the silent bit set, as in the normalisation table.
    radioImage.SetByte(kKeys + 1, 37);
    radioImage.SetByte(kNewerFlags, static_cast<uint8_t>(radioImage.GetByte(kNewerFlags) & ~0x10));
    ASSERT_EQ(indRadioLayout::PackRadioLayoutPlain(radioImage, 0), PackResult::Packed);
    PutInRadio(radioImage);
    Start();

    // The read runs on the simulated timers; RunUntilIdle lets it finish before the checks.
    Main().Clone().CloneRead();
    RunUntilIdle();
    // Any message box means the read failed or complained; on failure the first box's text is
    // shown.
    ASSERT_TRUE(boxes.History().empty()) << BoxTexts().front();
    const cmcEeprom& w = Main().Working();
    // Bit 7 of byte 2 is the template's (the normalisation sets it after the repair).
    EXPECT_EQ(w.GetByte(kScanLists + 2) & 0x7F, 0x32);
    // List 0 gains bit 7 in byte 3 and 0x10 in bytes 4 and 5, while list 1, which already had bit
    // 7 of byte 2 set, keeps its byte 4.
    EXPECT_EQ(w.GetByte(kScanLists + 3) & 0x80, 0x80);
    EXPECT_EQ(w.GetByte(kScanLists + 4), 0x10);
    EXPECT_EQ(w.GetByte(kScanLists + 5), 0x10);
    EXPECT_EQ(w.GetByte(kScanLists + 18 + 4), 0x77) << "a repaired list is left alone";
    EXPECT_EQ(w.GetByte(kScanLists + 54 + 2) & 0x7F, 0x01);
    EXPECT_EQ(w.GetByte(kScanLists + 54 + 5), 0x12) << "flagged list: low nibble 2";
    EXPECT_EQ(w.GetByte(kKeys + 1), 28);
    EXPECT_EQ(w.GetByte(kRepeatCycle), 1);
    EXPECT_EQ(w.GetByte(kSilent) & 0x80, 0x80);
}

// ---- the write ----

class WritePrepTest : public FrameTest {
protected:
    // The radio holds shipped image 0 and the boxes from start-up are dropped. Channel 0 is then
    // given a record so that the write's checks have a channel to find.
    void SetUp() override
    {
        PutInRadio(ShippedImage(0));
        Start();
        boxes.ClearHistory();
        UseChannel(0);
    }

    // Puts two nonzero words into channel record ch, sizes bank 0 to ch + 1 channels and repacks;
    // the assert stops the test if the pack does not fit.
    void UseChannel(int ch)
    {
        const int rec = area::kChannelRecords.At(ch);
        Main().Working().SetWord(rec, 0x1A95);
        Main().Working().SetWord(rec + 2, 0x7D2A);
        SetBankSize(Main().Working(), 0, ch + 1);
        ASSERT_EQ(Main().PackPlain(Main().Working()), PackResult::Packed);
    }

    // The image the radio holds, in the working layout.
    cmcEeprom RadioImage() const
    {
        // The radio's memory fills the first kRadioSize bytes. The unpack then spreads it to the
        // working addresses, so the same constants can be read from what was written.
        cmcEeprom image;
        image.Resize(indRadioLayout::kImageSize);
        image.WriteBlock(0, radio.Memory().data(), indRadioLayout::kRadioSize);
        indRadioLayout::UnpackRadioData(image);
        return image;
    }

    // The Ok answer is queued before the write starts, so the confirmation box the write raises
    // gets answered.
    void WriteConfirmed()
    {
        boxes.Answer(MsgResult::Ok);
        Main().CloneWrite();
        RunUntilIdle();
    }
};

// One write case: identity byte 34 gives the radio's level, and together with the repeat byte it
// decides whether the emergency key is written as 27 or 28 and whether bit 4 is set.
struct LevelCase {
    int level;        // identity byte 34
    uint8_t repeat;   // byte 40432
    uint8_t keyAfter; // the emergency key as written
    bool newerFlag;   // 40521 bit 4 as written
};

class WriteLevelTest : public WritePrepTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WriteLevelTest, OlderRadiosGetTheRepeatInTheKeyCodeNewerOnesTheFlag)
{
    const LevelCase c = GetParam();
    // The write reads this identity byte of the simulated radio to choose how it prepares the
    // image.
    std::vector<uint8_t> identity = radio.Identity();
    identity[34] = static_cast<uint8_t>(c.level);
    radio.SetIdentity(identity);
    // Key 3 is the emergency key in its normal form 28; key 5 holds a plain code that must pass
    // through unchanged.
    Main().Working().SetByte(kKeys + 3, 28);
    Main().Working().SetByte(kKeys + 5, 65);
    Main().Working().SetByte(kRepeatCycle, c.repeat);
    // The snapshot is used to check that the write's preparation never touches the working image.
    const cmcEeprom before = Main().Working();

    WriteConfirmed();
    // Exactly one write reached the radio.
    ASSERT_EQ(radio.History().writes, 1);
    const cmcEeprom written = RadioImage();
    EXPECT_EQ(written.GetByte(kKeys + 3), c.keyAfter);
    EXPECT_EQ(written.GetByte(kKeys + 5), 65);
    EXPECT_EQ((written.GetByte(kNewerFlags) & 0x10) != 0, c.newerFlag);
    EXPECT_TRUE(Main().Working().Equals(before)) << "only the written copy is prepared";
}

// Levels 17 and 0 put repeat 1 into the code as 27 and leave bit 4 clear; repeat 0 or 2 keeps 28;
// level 18 keeps 28 and sets bit 4 instead. Generated names such as Level17Repeat1 are unique
// because no level and repeat pair occurs twice.
INSTANTIATE_TEST_SUITE_P(Levels, WriteLevelTest,
                         ::testing::Values(LevelCase{17, 1, 27, false}, LevelCase{17, 0, 28, false},
                                           LevelCase{17, 2, 28, false}, LevelCase{18, 1, 28, true},
                                           LevelCase{0, 1, 27, false}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Repeat" +
                                    std::to_string(info.param.repeat);
                         });

TEST_F(FrameTest, ADataErrorRefusesTheWriteBeforeTheRadioIsAsked)
{
    // The sequence is Open, then the model type set in the environment, then Start, so the main
    // logic comes up as model type 2 with that radio's image.
    PutInRadio(ShippedImage(2));
    Open();
    Env().modelType = 2;
    Start();
    ASSERT_EQ(Main().ModelType(), 2);
    cmcEeprom& w = Main().Working();
    const int rec = area::kChannelRecords.At(0);
    w.SetWord(rec, 0x1A95);
    w.SetWord(rec + 2, 0x7D2A);
    SetBankSize(w, 0, 1);
    ASSERT_EQ(Main().PackPlain(w), PackResult::Packed);
    // The killer address outside the address range.
    w.SetWord(41868, 0x9999);
    int errors = 0;
    int warnings = 0;
    // Precondition: the image must hold at least one data error before the write is tried.
    Main().CountDataErrors(&errors, &warnings);
    ASSERT_GT(errors, 0);
    boxes.ClearHistory();
    // No answer is queued, and the single box expected below leaves no room for a confirmation
    // before the refusal.
    Main().CloneWrite();
    RunUntilIdle();
    // No identify call means the radio was never asked.
    EXPECT_EQ(radio.History().identifies, 0);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, Main().Texts().GetMessage("GI_Mess_DataError"));
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
}

// The main logic with a pack that fails on demand: the shipped layout always
// fits once the bank sizes are repaired, so the failure is put in.
class PackFailsMain : public indMain {
public:
    using indMain::indMain;
    // Runs the real normalisation first, so the image is changed as usual, then reports DoesNotFit
    // when failPack is set; mode 0 always keeps the real result.
    PackResult NormaliseImage(cmcEeprom& image, int mode) override
    {
        const PackResult packed = indMain::NormaliseImage(image, mode);
        return failPack && mode != 0 ? PackResult::DoesNotFit : packed;
    }
    // Off by default; the test turns it on for the failed save and write and off again for the
    // last write.
    bool failPack = false;
};

class PackFailsTest : public FrameTest {
protected:
    // Builds its own environment and a PackFailsMain instead of using the fixture's main logic.
    // The global text stores are swapped in here, and the previous ones are kept for TearDown.
    void SetUp() override
    {
        PutInRadio(ShippedImage(0));
        StoreValidSettings();
        previousTexts = texts::SetTexts(&texts);
        previousHelp = texts::SetHelpTexts(&help);
        env = std::make_unique<indEnviron>(dir.File("kt.lock"), std::make_unique<MemorySettingsStore>(values), platform::Size{1280, 1024});
        main = std::make_unique<PackFailsMain>(*env, texts, help, events, line.NewPort());
        main->Setup(view);
        cmcEeprom& w = main->Working();
        const int rec = area::kChannelRecords.At(0);
        w.SetWord(rec, 0x1A95);
        w.SetWord(rec + 2, 0x7D2A);
        SetBankSize(w, 0, 1);
        ASSERT_EQ(main->PackPlain(w), PackResult::Packed);
        boxes.ClearHistory();
    }
    void TearDown() override
    {
        // main was built with *env, so it is destroyed before env; the text stores are restored in
        // the reverse order they were set.
        main.reset();
        env.reset();
        texts::SetHelpTexts(previousHelp);
        texts::SetTexts(previousTexts);
    }
    void RunMainUntilIdle()
    {
        // Advances the simulated timers until the clone manager is no longer busy, failing once
        // the 600000 limit is reached, then advances 200 more.
        ASSERT_TRUE(timers.RunUntil([this] { return !main->Clone().Manager().IsBusy(); }, 600000));
        timers.Advance(200);
    }

    cmcGTex texts;
    cmcHelpGTex help;
    cmcEvMan events;
    std::unique_ptr<indEnviron> env;
    std::unique_ptr<PackFailsMain> main;
    cmcGTex* previousTexts = nullptr;
    cmcHelpGTex* previousHelp = nullptr;
};

// Nothing half-packed reaches a file or the radio.
TEST_F(PackFailsTest, AFailedPackStopsTheSaveAndTheWrite)
{
    main->failPack = true;
    // The file already holds "previous\n", so a save that wrote anything before failing would show
    // in its content.
    const std::string path = dir.Write("kept.zqf", "previous\n");
    EXPECT_EQ(main->Document().SaveFile(path), FileResult::Failed);
    EXPECT_TRUE(testsupport::TempDir::Read(path) == "previous\n");
    // The failed save also leaves the document untitled: it does not take the path.
    EXPECT_TRUE(main->Document().IsUntitled());
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, texts.GetMessage("GI_AppMess_PackFailed"));

    boxes.ClearHistory();
    // Ok answers the write's confirmation, which makes the pack failure the second box.
    boxes.Answer(MsgResult::Ok);
    const int closes = view.sheetCloses;
    main->CloneWrite();
    RunMainUntilIdle();
    // The radio is identified but never written, and the sheet is not closed.
    EXPECT_EQ(radio.History().identifies, 2);
    EXPECT_EQ(radio.History().writes, 0);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[1].text, texts.GetMessage("GI_AppMess_PackFailed"));
    EXPECT_EQ(boxes.History()[1].icon, platform::MsgIcon::Error);
    EXPECT_EQ(view.sheetCloses, closes);

    // The same write goes through once the pack succeeds.
    main->failPack = false;
    boxes.ClearHistory();
    boxes.Answer(MsgResult::Ok);
    main->CloneWrite();
    RunMainUntilIdle();
    EXPECT_EQ(radio.History().writes, 1);
}

// An edit still open in a cell is part of what the user writes: the checks
// see it.
TEST_F(WritePrepTest, TheWriteChecksTheImageWithTheOpenEditCommitted)
{
    // With every channel record zeroed, only the commit of the open edit can give the image a
    // channel before the checks run.
    for (int ch = 0; ch < 128; ++ch) {
        const int rec = area::kChannelRecords.At(ch);
        Main().Working().SetWord(rec, 0);
        Main().Working().SetWord(rec + 2, 0);
    }
    ASSERT_EQ(CountActualChannels(Main().Working()), 0);
    // Plays an editor with an unsaved cell: on EV_CommitEdits it writes channel 0's record into
    // the working image.
    struct OpenEditor {
        indMain* main;
        static void Hear(void* user, const cmcEvMsg& msg)
        {
            if (msg.code == EV_CommitEdits) {
                auto* self = static_cast<OpenEditor*>(user);
                const int rec = area::kChannelRecords.At(0);
                self->main->Working().SetWord(rec, 0x1A95);
                self->main->Working().SetWord(rec + 2, 0x7D2A);
            }
        }
    } editor{&Main()};
    // The listener is removed again after the write, because editor lives only on this test's
    // stack.
    Main().Events().Listen(&OpenEditor::Hear, &editor);
    WriteConfirmed();
    Main().Events().Unlisten(&OpenEditor::Hear, &editor);
    // One write shows the checks ran after the commit; if the write was refused, the first box
    // text explains why.
    EXPECT_EQ(radio.History().writes, 1) << (BoxTexts().empty() ? "" : BoxTexts().front());
}

}  // namespace
