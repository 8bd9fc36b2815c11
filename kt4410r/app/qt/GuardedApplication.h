#pragma once
#include <QApplication>

#include <functional>
#include <string>

// The program's application object. An exception that escapes an event
// handler would otherwise unwind through the event loop and end the program
// without a word: it is shown in an error box and the event loop ends, so the
// program closes in order (its settings are still saved on the way out).
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What notify does around the delivery of one event: an exception that
    // leaves deliver is shown and ends the event loop (exit code 0).
    static bool DeliverGuarded(const std::function<bool()>& deliver);
    // Runs body; an exception that leaves it is shown the same way and gives
    // the exit code 0.
    static int RunGuarded(const std::function<int()>& body);
    // The error box for an exception that reached the top.
    static void ShowException(const std::string& what);
};
