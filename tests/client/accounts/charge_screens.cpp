// Renders 收款开单 offscreen to PNG for the docs, against a real server on loopback with the
// demo's sample data: a partner with three open items taken as lines, 应收款 typed with a
// discount, 自动分配 spread over the lines, a settlement method with its account
// (charge_receipt.png): build/tests/client/accounts/xh_charge_screens <folder>.
#include "chargefixture.h"

#include "client/foundation/helpers/SignInState.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QToolButton>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::ChargeFixture f;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    const QList<qint64> items = {f.openItem(xh::test::ChargeFixture::Partner, 0, "1280"),
                                 f.openItem(xh::test::ChargeFixture::Partner, 0, "560.5"),
                                 f.openItem(xh::test::ChargeFixture::Partner, 0, "300")};
    TForm_AC_Charge form(0);
    form.resize(1200, 640);
    form.show();
    QApplication::processEvents();
    if (!form.Partner->takePartner(xh::test::ChargeFixture::Partner) || form.AddOpenItems(items) != 3)
        return 1;
    form.Edit9->setText(QStringLiteral("记-0815"));
    form.Edit2->setText(QStringLiteral("八月货款"));
    form.Edit3->setText(QStringLiteral("1600"));
    form.Edit5->setText(QStringLiteral("20"));
    form.BitBtn5->click();
    form.setLookupValue(form.BoxChargetype, 2, QStringLiteral("转账"));
    form.setLookupValue(form.BoxChargeaccount, 2, QStringLiteral("工商银行基本户"));
    form.setLookupValue(form.BoxInvoice, 2, QStringLiteral("普通发票"));
    form.Edit7->setText(QStringLiteral("04418826"));
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("charge_receipt.png"));
    if (form.CompanyId == 0 || !form.grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";
    return 0;
}
