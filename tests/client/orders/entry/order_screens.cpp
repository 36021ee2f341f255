// Renders 业务开单 offscreen to PNG for the docs, against a real server on loopback with the
// demo's sample data: a customer taken, the 业务员 list open under its box:
// build/tests/client/orders/entry/xh_order_screens <folder>.
#include "orderentryfixture.h"

#include "client/foundation/lookups/Aa_two_select1.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::OrderEntryFixture f;
    signIn().DefaultSalesman = true;
    auto form = f.openForm();
    form->resize(1100, 640);
    xh::test::typeIntoBox(form->BoxCustomer, QStringLiteral("KH0001"));
    QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
    xh::test::typeIntoBox(form->BoxServicetype, QStringLiteral("MTZP"));
    QTest::keyClick(form->BoxServicetype, Qt::Key_Return);
    form->Edit2->setText(QStringLiteral("门头招牌一块，周五前安装"));
    form->BoxSalesman->setFocus();
    QTest::keyClick(form->BoxSalesman, Qt::Key_F4);
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("order_entry.png"));
    if (form->CustomerId == 0 || !form->Form_AA_Two_Select11->isVisible() || !form->grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";
    return 0;
}
