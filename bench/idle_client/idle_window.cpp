// The floor of the idle benchmark and its covering window: a bare Qt window that does
// nothing. Without arguments it is the size of the client's main window; with --cover it is
// maximized, so that under the window manager it lies over every other window.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char **argv)
{
    const bool cover = argc > 1 && std::strcmp(argv[1], "--cover") == 0;
    QApplication app(argc, argv);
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
