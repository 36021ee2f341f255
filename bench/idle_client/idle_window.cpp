// The floor of the idle benchmark, its covering window and its eyes: a bare Qt window that
// does nothing. Without arguments it is the size of the client's main window; with --cover it
// is maximized, so that under the window manager it lies over every other window. With
// --grab WINDOW FILE it shows nothing and writes what the X window WINDOW shows to FILE (PNG).
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    const bool cover = argc > 1 && std::strcmp(argv[1], "--cover") == 0;
    const bool grab = argc > 3 && std::strcmp(argv[1], "--grab") == 0;
    QApplication app(argc, argv);
    if (grab) {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen && screen->grabWindow(WId(std::strtoull(argv[2], nullptr, 10))).save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    QWidget window;
    window.setWindowTitle(cover ? QStringLiteral("cover") : QStringLiteral("bare window"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("导航窗口")));
    if (cover) {
        window.showMaximized();
    } else {
        window.resize(1200, 700);
        window.show();
    }
    return app.exec();
}
