// Renders 盘点开单 offscreen to PNG for the docs, against a real server on loopback with the
// demo's sample data: the counted warehouse, a collector's text file and a stocktake sheet
// imported through their dialogs, one count typed (stock_bal.png); then that count saved, ten
// rolls of 条码纸 moved to 主仓库 before its audit, and the audited bill in its viewer, 帐面数量
// as the audit took it beside 盘点时帐面 (stock_bal_audited.png). Run from the source folder:
// build/tests/client/stock/xh_stbal_screens <folder> [<source folder>].
#include "importfixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/masterdata/imports/Aa_intodata_excel3.h"
#include "client/masterdata/imports/Aa_intodata_txt1.h"
#include "client/frames/bill/BillCalls.h"
#include "client/stock/St_allot.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/stock/St_bal.h"
#include "client/stock/StockKinds.h"
#include "modal.h"
#include "screensession.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    if (argc > 2)
        qputenv("XH_SOURCE_DIR", argv[2]);
    else if (qEnvironmentVariableIsEmpty("XH_SOURCE_DIR"))
        qputenv("XH_SOURCE_DIR", QDir::currentPath().toLocal8Bit());
    QDir().mkpath(out);
    xh::test::ImportFixture f;
    xh::test::ScreenSession screens;
    const QStringList &boxes = screens.boxes;
    // 户外喷绘 (a project in the demo) is counted here as a material: a project holds no stock.
    f.db().exec(QStringLiteral("update aa_goods set goodsflag=2 where goodsid=1"));
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("counts.txt"));
    {
        QFile file(text);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("\xEF\xBB\xBF" + QStringLiteral("123,38\r\n条码甲,9\r\n").toUtf8()); // UTF-8 with its mark
    }
    setFileAnswerer([text](const FileRequest &r) {
        return QStringList{r.filter.contains(QStringLiteral("*.txt")) ? text : xh::test::ImportFixture::fixture(QStringLiteral("stocktake.xls"))};
    });
    TForm_ST_Bal form;
    form.resize(1100, 600);
    form.show();
    QApplication::processEvents();
    form.setLookupValue(form.BoxOutStore, 2, QStringLiteral("材料仓"));
    form.Edit2->setText(QStringLiteral("月末盘点"));
    bool seen = false;
    xh::test::whenModalOpens<QDialog>(
        [](QDialog *d) {
            if (auto *w = qobject_cast<TForm_AA_InToData_Txt1 *>(d)) {
                w->SpeedButton1->click();
                w->BitBtn2->click();
                w->BitBtn4->click();
            }
        },
        &seen);
    form.N6->trigger();
    xh::test::whenModalOpens<QDialog>(
        [](QDialog *d) {
            if (auto *w = qobject_cast<TForm_AA_InToData_Excel3 *>(d)) {
                w->SpeedButton1->click();
                w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("盘点")));
                w->BitBtn2->click();
                w->BitBtn2->click();
                w->BitBtn4->click();
            }
        },
        &seen);
    form.Excel2->trigger();
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("stock_bal.png"));
    if (!boxes.isEmpty() || form.ClientDataSet2->recordCount() < 4 || !form.grab().save(path)) {
        QTextStream(stderr) << "lines " << form.ClientDataSet2->recordCount() << "\n";
        return 1;
    }
    QTextStream(stdout) << path << "\n";

    // Saved, the stock moved, audited; shown in the viewer.
    QStringList told;
    const ScopedDialogAnswerer answered([&told](const DialogRequest &r) {
        told << r.text;
        return true;
    });
    const qint64 last = f.db().scalar(QStringLiteral("select max(balid) from st_bal")).toLongLong();
    form.BitBtn1->click();
    const qint64 id = f.db().scalar(QStringLiteral("select max(balid) from st_bal")).toLongLong();
    TForm_ST_Allot transfer;
    transfer.show();
    transfer.setLookupValue(transfer.BoxOutStore, 2, QStringLiteral("材料仓"));
    transfer.setLookupValue(transfer.BoxInStore, 1, QStringLiteral("主仓库"));
    transfer.AddBasketRow({{QStringLiteral("goodsid"), 31}, {QStringLiteral("tablecode"), QStringLiteral("CP0031")},
                           {QStringLiteral("name"), QStringLiteral("条码纸")}, {QStringLiteral("qty"), 10}, {QStringLiteral("price"), 2.5}});
    transfer.BitBtn2->click();
    const BillListRequest audit{BillListMethod::ListAudit, StocktakingBillKind().module, StocktakingBillKind().kind, 0, QStringLiteral("balid")};
    const QString refused = id == last ? QStringLiteral("not saved: ") + told.join(QLatin1Char('/')) : SendBillListRequest(audit, id);
    if (!refused.isEmpty()) {
        QTextStream(stderr) << "audit: " << refused << "\n";
        return 1;
    }
    TForm_ST_Bal viewer(OpenMode::ViewOnly);
    viewer.BillId = id;
    viewer.resize(1100, 600);
    viewer.show();
    QApplication::processEvents();
    const QString audited = QDir(out).filePath(QStringLiteral("stock_bal_audited.png"));
    if (viewer.DBGridEh2->columnOf(QStringLiteral("countaccqty")) < 0 || !viewer.grab().save(audited))
        return 1;
    QTextStream(stdout) << audited << "\n";
    return 0;
}
