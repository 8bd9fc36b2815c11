// A new document of every model type, made from the shipped initial file, is
// one a technician can write to a radio as it stands: the data check finds no
// error and no warning in it, with or without the maker mode, and Clone Write takes it.
#include "FrameFixture.h"
#include "app/indMain.h"
#include "core/cmcCellObj.h"
#include "model/CellId.h"
#include "model/ChannelConverters.h"
#include "model/ImageLayout.h"
#include "model/ImageWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::MsgResult;

std::string Joined(const std::vector<std::string>& links)
{
    std::string all;
    for (const std::string& link : links) {
        all += (all.empty() ? "" : ", ") + (link.empty() ? std::string("(no node)") : link);
    }
    return all;
}

class NewDocument : public FrameTest, public testing::WithParamInterface<int> {
protected:
    // The program started, then the model type chosen from the Model menu:
    // a new document from that type's initial file.
    void StartNew(int modelType)
    {
        Start({"KT4410R"});
        boxes.Answer(MsgResult::Ok);
        Main().ChangeModel(modelType, true);
        ASSERT_EQ(Main().ModelType(), modelType);
    }
    void EnterMakerMode()
    {
        boxes.Answer(MsgResult::Ok);
        Main().EnterMakerMode();
        ASSERT_TRUE(Main().MakerMode());
    }
};

TEST_P(NewDocument, TheDataCheckFindsNoErrorOrWarningWithOrWithoutTheMakerMode)
{
    StartNew(GetParam());
    for (const bool maker : {false, true}) {
        SCOPED_TRACE(maker ? "maker mode" : "user mode");
        if (maker) {
            EnterMakerMode();
        }
        int errors = -1;
        int warnings = -1;
        Main().CountDataErrors(&errors, &warnings);
        EXPECT_EQ(errors, 0) << Joined(view.errorLinks);
        EXPECT_TRUE(view.errorLinks.empty()) << Joined(view.errorLinks);
        EXPECT_EQ(warnings, 0) << Joined(view.warningLinks);
    }
}

// The write the data check used to refuse for a new Qros PMR document: with
// one channel typed in, the whole document reaches the radio.
TEST_P(NewDocument, CloneWriteTakesItOnceAChannelIsEntered)
{
    StartNew(GetParam());
    cmcEeprom& image = Main().Working();
    const int channel = area::kChannelRecords.At(0);
    image.SetWord(channel, 0x1A95);
    image.SetWord(channel + 2, 0x7D2A);
    ASSERT_EQ(Main().PackPlain(image), PackResult::Packed);
    ASSERT_EQ(CountActualChannels(image), 1);
    boxes.ClearHistory();
    boxes.Answer(MsgResult::Ok);
    Main().CloneWrite();
    RunUntilIdle();
    EXPECT_FALSE(BoxShown(Main().Texts().GetMessage("GI_Mess_DataError")));
    EXPECT_EQ(radio.History().writes, 1);
    EXPECT_TRUE(BoxShown(Main().Texts().GetMessage("GI_Mess_CloneWrite_Succeeded"))) << Joined(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, NewDocument, testing::Values(0, 1, 2, 3));

}  // namespace
