/*
 * Wraps event delivery and the program body in catch-all handlers that show the exception's text
 * in an error box. DeliverGuarded, used by notify, also ends the event loop. RunGuarded only
 * answers exit code 0.
 */
#include "app/qt/GuardedApplication.h"

#include "platform/FatalError.h"
#include "platform/MessageBoxService.h"

#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::ShowException(const std::string& what)
{
    // Falls back to a fixed caption when the program file name is empty, and to a fixed text when
    // the exception carried none.
    const std::string caption = platform::ProgramFileName();
    platform::MessageBoxes().Show(caption.empty() ? "KT4410R" : caption, what.empty() ? "Unknown error." : what,
                                  platform::MsgIcon::Error, platform::MsgButtons::Ok);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool GuardedApplication::DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException({});
    }
    // Reached only after an exception: the loop is told to end, and the event counts as not
    // handled.
    QApplication::exit(0);
    return false;
}

int GuardedApplication::RunGuarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException({});
    }
    return 0;
}
