// Loaded into a program by the start-up benchmark (LD_PRELOAD): ends the
// program, with exit code kStartedCode, the first time it waits for the user
// with a window shown and no modal box up, so that the whole process's time
// is its start-up. A program that ends any other way keeps its own exit code.
#include "bench/StartupProbe.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

bool WindowShown()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

void EndWhenStarted()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // Waiting inside the program's own event loop (not a nested one of its
    // start-up), its window up and nothing modal in the way: it has started.
    if (QThread::currentThread()->loopLevel() == 1 && QApplication::activeModalWidget() == nullptr && WindowShown()) {
        std::_Exit(bench::kStartedCode);
    }
}

void Watch()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) {
        return;  // the benchmark's time limit ends the program
    }
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &EndWhenStarted);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
