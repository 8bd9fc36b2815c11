#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcCellObj.h"
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "model/ConvEnv.h"
#include "model/ModelCellNames.h"
#include "model/Segchar.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/TempDir.h"
#include "testsupport/VirtualClock.h"
#include "ui/qt/QtConvWindows.h"
#include "ui/qt/cuiWindowEnv.h"

#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FixedDesktop : public platform::Desktop {
public:
    platform::Rect WorkArea() const override { return area; }
    platform::Rect area{0, 0, 1280, 1024};
};

// Windows opened by the converters over the shipped overlay file, with a
// recording stand-in for the cell dispatcher: the owner cell's requests go to
// the converter under test (route), other cells show their caption.
class UiTest : public ::testing::Test {
protected:
    // The shipped overlay, or a copy of it with the extra entries added.
    std::string OverlayWith(const std::string& extraEntries)
    {
        const std::string shipped = std::string(RS_BIN_DIR) + "/KT4410R.OVL";
        if (extraEntries.empty()) {
            return shipped;
        }
        std::ifstream in(shipped);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        all.insert(all.rfind("\n#End_Of_Ovl") + 1, extraEntries);
        const std::string path = overlayFolder_.File("KT4410R.OVL");
        std::ofstream(path) << all;
        return path;
    }
    testsupport::TempDir overlayFolder_;

    struct Received {
        uint8_t mode;
        int command;
        std::string input;
        int parentCellId;
        int parentIndex;
        bool notify;
    };

    // extraEntries are overlay lines added to the shipped ones (lists of a
    // test's own).
    explicit UiTest(const std::string& extraEntries = {})
    {
        texts.Open(OverlayWith(extraEntries));
        glyphs = std::make_unique<Segchar>(texts);
        windowEnv.glyphs = glyphs.get();
        windowEnv.image = &image;
        env.glyphs = glyphs.get();
        image.Resize(kImageSize);
        grid.setGeometry(100, 100, 400, 300);
        grid.show();
        ownerCell.cellId = kOwnerCellId;
        ownerRect = {20, 40, 120, 20};
    }
    ~UiTest() override
    {
        // A window may own others (a sheet's popup menu is a window of its
        // own): each goes only while it is still there.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != &grid && w != &mainWindow) {
                windows.emplace_back(w);
            }
        }
        for (const QPointer<QWidget>& w : windows) {
            delete w.data();
        }
        FlushDeletes();
    }

    static constexpr int kImageSize = 45100;
    static constexpr int kOwnerCellId = 122;  // a cell of the model (CL_Mch_Scan)

    int Dispatch(cmcCellCapsule& c, bool notify)
    {
        if (c.cell == &ownerCell) {
            const cmcCellObj* chosen = c.parent != nullptr ? c.parent->cell : nullptr;
            received.push_back({c.mode, c.command, c.input, chosen ? chosen->cellId : -1, chosen ? chosen->index : -1,
                                notify});
            if (route && route(c) != 0) {
                ++stores;
            }
            return c.resultCode;
        }
        if (c.cell != nullptr) {
            c.output = c.cell->Caption();
        }
        return 0;
    }

    // The owner cell's request with a key, as the sheet would send it.
    cmcCellCapsule OwnerRequest(int command)
    {
        cmcCellCapsule c;
        c.owner = static_cast<QWidget*>(&grid);
        c.grid = static_cast<QWidget*>(&grid);
        c.cell = &ownerCell;
        c.cellRect = &ownerRect;
        c.command = command;
        return c;
    }

    template <typename W>
    W* OpenWindow()
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* x = qobject_cast<W*>(w); x != nullptr && x->isVisible()) {
                EXPECT_EQ(found, nullptr) << "two windows of the same kind are open";
                found = x;
            }
        }
        return found;
    }

    static void FlushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    static void Deactivate(QWidget* w)
    {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(w, &e);
    }

    // With RS_UI_SHOTS set, the window's picture goes to /tmp/<name>.png.
    static void Shot(QWidget& w, const char* name)
    {
        if (std::getenv("RS_UI_SHOTS") != nullptr) {
            w.grab().save(QString("/tmp/%1.png").arg(name));
        }
    }

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost host{clock};
    cmcGTex texts;
    ModelCellNames names;
    cmcCellMarkup markup{names, texts};
    cmcFCache lists{markup, texts};
    cmcEvMan events;
    FixedDesktop desktop;
    std::unique_ptr<Segchar> glyphs;
    QWidget mainWindow;
    QWidget grid;
    cmcCellObj ownerCell;
    platform::Rect ownerRect;
    cuiWindowEnv windowEnv{texts, markup, [this](cmcCellCapsule& c, bool n) { return Dispatch(c, n); }, &events,
                           &desktop, nullptr, &mainWindow};
    // What a sheet of the test's own reaches: the same texts, dispatcher and bus.
    cuiSheetEnv sheetEnv{texts, markup, windowEnv.dispatch, &events, {}, 100, {}, nullptr};
    QtConvWindows windows{windowEnv};
    cmcEeprom image;
    ConvEnv env{texts, lists, markup, windows, &events, &image, 0, nullptr};
    std::function<int(cmcCellCapsule&)> route;
    std::vector<Received> received;
    int stores = 0;
};
