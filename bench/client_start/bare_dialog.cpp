// The floor of the start-up benchmark: a bare Qt dialog program (a caption, two fields and
// two buttons), ended at its first paint as xhclient is. With --cjk its texts are Chinese, so
// that a font with Chinese glyphs is loaded as the client's login dialog needs one.
#include "platform/desktop/FirstPaintExit.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

int main(int argc, char **argv)
{
    const bool cjk = argc > 1 && std::strcmp(argv[1], "--cjk") == 0;
    QApplication app(argc, argv);
    xh::desktop::FirstPaintExit::installFromEnvironment();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("bare"));
    dialog.setWindowTitle(cjk ? QStringLiteral("用户登录") : QStringLiteral("Login"));
    auto *form = new QFormLayout(&dialog);
    form->addRow(new QLabel(cjk ? QStringLiteral("欢迎使用") : QStringLiteral("Welcome")));
    form->addRow(cjk ? QStringLiteral("操作员") : QStringLiteral("User"), new QLineEdit);
    form->addRow(cjk ? QStringLiteral("密码") : QStringLiteral("Password"), new QLineEdit);
    form->addRow(new QPushButton(cjk ? QStringLiteral("确定") : QStringLiteral("OK")),
                 new QPushButton(cjk ? QStringLiteral("取消") : QStringLiteral("Cancel")));
    return dialog.exec();
}
