// rs_bare_window: the yardstick of the start-up benchmark, a Qt main window
// with one line of text and nothing else. The text is there because every
// window that shows text pays for the font system's first use (on Linux,
// reading the fontconfig setup), which an empty window never does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Ready")));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
