// The radio information window and the PDF file of a print, as the main form
// shows them.
#include "MemorySettingsStore.h"
#include "app/indProgramContext.h"
#include "app/qt/TForm1.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"
#include "ui/cuiInformation.h"
#include "ui/cuiLayoutSheet.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RadioInformationTest : public ::testing::Test {
protected:
    RadioInformationTest()
    {
        // Filled before the context is built, because the context reads its settings from this
        // shared in-memory store.
        auto& v = *values;
        v[{"Global", "BBT"}] = indEnviron::kValidMarker;
        v[{"Global", "ComPort"}] = 1;
        v[{"Global", "ComSpeedHigh"}] = 0;
        // The current directory is the test's temporary folder, written with a trailing slash.
        v[{"Global", "Current Directory"}] = dir.Path().string() + "/";
        for (int i = 0; i < 10; ++i) {
            v[{"Recent File List", "Recent" + std::to_string(i)}] = std::string();
        }
        v[{"View Option", "FontSize Percentage"}] = 100;
        v[{"View Option", "Toolbar Visible"}] = 1;
        for (const char* name : {"Left", "Top", "Width", "Height", "SplitterV"}) {
            v[{"Window Position", name}] = 200;
        }
        v[{"Setup", "ModelType"}] = 0;
        // The context takes a lock file in the temporary folder, the in-memory settings, a 1280 x
        // 1024 screen size and a port on the in-memory line.
        context = std::make_unique<indProgramContext>(dir.File("kt.lock"),
                                                      std::make_unique<MemorySettingsStore>(values),
                                                      platform::Size{1280, 1024}, line.NewPort());
        form = std::make_unique<TForm1>(context->Main(), context->Environ(), std::vector<std::string>{});
        // Lets the form's pending events run before any test body starts.
        QApplication::processEvents();
    }
    ~RadioInformationTest() override
    {
        // The form goes before the context it was built from. The previous timer host is restored
        // only after both are gone, because they may still use the Qt timer host while being
        // destroyed.
        form.reset();
        context.reset();
        platform::SetCurrentTimerHost(previousTimers);
    }

    QApplication& app = testsupport::QtTestApp();
    platform::QtTimerHost timers;
    // Members initialise in declaration order, so `timers` exists before it is installed. The
    // previous host is kept for the destructor to restore.
    platform::TimerHost* previousTimers = platform::SetCurrentTimerHost(&timers);
    testsupport::ScriptedMessageBox boxes;
    testsupport::TempDir dir;
    testsupport::MemoryLine line;
    std::shared_ptr<MemorySettingsStore::Values> values = std::make_shared<MemorySettingsStore::Values>();
    std::unique_ptr<indProgramContext> context;
    std::unique_ptr<TForm1> form;
};

// The model value is two lines (model, keypad): its row shows both.
TEST_F(RadioInformationTest, TheModelRowHoldsBothLinesOfItsValue)
{
    form->ShowCloneInfo();
    QApplication::processEvents();
    QPointer<cuiInformation> info;
    // Keeps the last visible information window among the top-level widgets. QPointer becomes null
    // if that window is deleted.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* i = qobject_cast<cuiInformation*>(w); i != nullptr && i->isVisible()) {
            info = i;
        }
    }
    ASSERT_NE(info, nullptr);
    const cuiLayoutSheet& sheet = info->Sheet();
    // A row is its lines' height plus 2.
    const int oneLine = sheet.RowHeight(1) - 2;
    ASSERT_GT(oneLine, 0);
    EXPECT_EQ(sheet.RowHeight(0), 2 * oneLine + 2);
    // Writes a picture of the window into the build's testing folder for inspection. The result of
    // the save is not checked.
    info->grab().save(QString::fromStdString(std::string(RS_BIN_DIR) + "/../Testing/Temporary/RadioInformation.png"));
    info->close();
    QApplication::processEvents();
}

TEST(PrintToPdf, TheFileAlwaysEndsInPdf)
{
    // An extension is appended unless the name already ends in .pdf, in any letter case.
    // "sheets.v2" therefore becomes "sheets.v2.pdf".
    EXPECT_EQ(TForm1::PdfFileName("/tmp/bank1"), "/tmp/bank1.pdf");
    EXPECT_EQ(TForm1::PdfFileName("/tmp/bank1.pdf"), "/tmp/bank1.pdf");
    EXPECT_EQ(TForm1::PdfFileName("/tmp/Bank1.PDF"), "/tmp/Bank1.PDF");
    EXPECT_EQ(TForm1::PdfFileName("/tmp/sheets.v2"), "/tmp/sheets.v2.pdf");
}

}  // namespace
