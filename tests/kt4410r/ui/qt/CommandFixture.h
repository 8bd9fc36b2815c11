#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "model/CellId.h"
#include "model/ModelCellNames.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/QtTestApp.h"
#include "ui/cuiCommandEnv.h"
#include "ui/qt/cuiImageList.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>

#include <map>
#include <string>
#include <vector>

// A stand-in for the cell dispatcher: it records what it was asked and answers
// state bits, captions and images per cell identifier.
struct FakeDispatcher {
    struct Seen {
        int cellId;
        int command;
        void* owner;
        int parentCellId;  // -1 without a parent capsule
    };

    int Handle(cmcCellCapsule& c)
    {
        const int id = c.cell != nullptr ? c.cell->cellId : -1;
        const int parentId = c.parent != nullptr && c.parent->cell != nullptr ? c.parent->cell->cellId : -1;
        seen.push_back({id, c.command, c.owner, parentId});
        if (c.cell != nullptr && c.command == cmcCellCapsule::kRender) {
            if (auto it = states.find(id); it != states.end()) {
                c.cell->stateFlags |= it->second;
            }
            if (auto it = captions.find(id); it != captions.end()) {
                c.cell->SetCaption(it->second);
            }
            if (auto it = images.find(id); it != images.end()) {
                c.cell->imageIndex = it->second;
            }
        }
        return 0;
    }
    CellHandler Handler()
    {
        return [this](cmcCellCapsule& c) { return Handle(c); };
    }
    std::vector<Seen> Executed() const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.command == cmcCellCapsule::kExecute) {
                out.push_back(s);
            }
        }
        return out;
    }
    // The last render question about cellId, if any.
    const Seen* LastRender(int cellId) const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (it->cellId == cellId && it->command == cmcCellCapsule::kRender) {
                return &*it;
            }
        }
        return nullptr;
    }

    std::vector<Seen> seen;
    std::map<int, uint8_t> states;
    std::map<int, std::string> captions;
    std::map<int, int> images;
};

// The real text store, mark-up parser and cell vocabulary over layout lines
// held in memory, a bus on virtual time, the fake dispatcher and an image list
// of ten plain colours (8 the warning mark, 9 the error mark; the tree
// registers them as overlays).
class CommandFixture {
public:
    static QColor ImageColour(int i)
    {
        static const QColor colours[] = {Qt::darkBlue,  Qt::darkGreen, Qt::darkCyan, Qt::darkMagenta, Qt::gray,
                                         Qt::darkGray,  Qt::blue,      Qt::green,    Qt::yellow,      Qt::red};
        return colours[i];
    }

    explicit CommandFixture(std::vector<std::string> layout)
    {
        layout.push_back("#End_Of_Ovl");
        texts.UseStrings(std::move(layout));
        for (int i = 0; i < 10; ++i) {
            QPixmap p(16, 16);
            p.fill(ImageColour(i));
            images.Add(p);
        }
    }

    // The colour at the middle of an icon's 16x16 image.
    static QColor IconColour(const QIcon& icon)
    {
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    }

    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QApplication& app = testsupport::QtTestApp();
    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost host{clock};
    cmcGTex texts;
    ModelCellNames names;
    cmcCellMarkup markup{names, texts};
    FakeDispatcher dispatcher;
    cmcEvMan bus;
    cuiImageList images;
    cuiCommandEnv env{texts, markup, dispatcher.Handler(), &bus};
};
