// The import wizards against the real server, offscreen: a sheet of customers through the
// mapping page into aa_company with its results, error log and exported lists; the refusals
// of page 1 and 2, a sheet the reader dies on among them; a stocktake sheet by product code;
// stocktake text files in each encoding, with the line checks and the refusals at 下一步.
#include "importfixture.h"

#include "client/masterdata/imports/Aa_intodata_excel3.h"
#include "client/masterdata/imports/Aa_intodata_txt1.h"
#include "client/masterdata/imports/ImportCalls.h"
#include "client/foundation/helpers/Dialogs.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/office/SheetReader.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::ImportFixture;

namespace {

QStringList stockLines(const xh::data::ClientDataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList row;
        for (const char *f : {"goodsid", "by_goodsno", "by_goodsbarcode", "price", "accqty", "qty", "accamt"})
            row << ds.valueAt(r, ds.fieldIndex(QString::fromLatin1(f))).toString();
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

QString decodeLog(const QByteArray &bytes)
{
    QStringDecoder d(QStringConverter::Utf16LE);
    return d.decode(bytes);
}

} // namespace

class TstImportWizards : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ImportFixture> f;

    // Opens the sheet wizard of the type on the file and sheet, on page 2.
    void toMappingPage(TForm_AA_InToData_Excel3 &w, int type, const QString &file, const QString &sheet)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int at = w.ComboBox3->findData(type);
        QVERIFY(at >= 0);
        w.ComboBox3->setCurrentIndex(at);
        emit w.ComboBox3->activated(at);
        setFileAnswerer([file](const FileRequest &request) {
            const QString &filter = request.filter;
            return filter.contains(QStringLiteral("*.xls")) ? QStringList{ImportFixture::fixture(file)} : QStringList();
        });
        // A box on the way is a failure of the test, never a window waiting for a click.
        Boxes boxes;
        w.SpeedButton1->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(w.ComboBox1->findText(sheet) >= 0, true);
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(sheet));
        w.BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(w.Page(), 2);
    }

private slots:
    void initTestCase()
    {
        // The sheets are read from the source tree (CTest sets XH_SOURCE_DIR).
        QVERIFY2(QFileInfo::exists(ImportFixture::fixture(QStringLiteral("customers.xls"))),
                 "XH_SOURCE_DIR must name the source tree: run the test through ctest");
        f = std::make_unique<ImportFixture>();
    }
    void cleanupTestCase()
    {
        setFileAnswerer({});
        f.reset();
    }
    void init() { f->clearErrorLog(); }

    // The menu's wizard offers the master-data types with 产品资料 chosen; the stocktaking
    // bill's only 盘点明细.
    void typesOffered()
    {
        TForm_AA_InToData_Excel3 menu;
        menu.show();
        QCOMPARE(menu.ComboBox3->count(), 4);
        QCOMPARE(menu.ComboBox3->currentText(), QStringLiteral("产品资料"));
        QVERIFY(!menu.BitBtn1->isEnabled());
        QVERIFY(!menu.ProgressBar1->isVisible());
        TForm_AA_InToData_Excel3 bill;
        bill.ImportType = 8;
        bill.StoreId = 2;
        bill.show();
        QCOMPARE(bill.ComboBox3->count(), 1);
        QCOMPARE(bill.ComboBox3->currentText(), QStringLiteral("盘点明细"));
        QVERIFY(bill.ClientDataSet2->isActive());
        QCOMPARE(bill.ClientDataSet2->fieldIndex(QStringLiteral("baldetailid")), 0);

        // 导入模板 opens the type's sample from the application folder's Template.
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        emit menu.Label5->linkActivated(QStringLiteral("#"));
        emit bill.Label5->linkActivated(QStringLiteral("#"));
        const QString folder = QDir(f->appDir.path()).filePath(QStringLiteral("Template"));
        QCOMPARE(opener.opened, (QStringList{QDir(folder).filePath(QStringLiteral("产品资料导入模板.xls")),
                                             QDir(folder).filePath(QStringLiteral("盘点明细导入模板.xls"))}));
        QCOMPARE(xh::office::SheetReader(opener.opened.first()).readSheet(QStringLiteral("产品")).header.value(1), QStringLiteral("名称"));
    }

    // A sheet headed 名称 or *名称 maps to *名称; each row goes to the server with its trimmed
    // cells; the unknown salesman's row is refused with the server's text, logged once.
    void customersFromASheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("名称") << "customers.xls" << "客户";
        QTest::newRow("*名称") << "customers.xls" << "带星号";
        QTest::newRow(".xlsx, 名称") << "customers.xlsx" << "客户";
        QTest::newRow(".xlsx, *名称") << "customers.xlsx" << "带星号";
    }
    void customersFromASheet()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        f->db().execScript(QStringLiteral("delete from aa_company where name like '导入客户%';"
                                          "update aa_company set remark='' where tablecode='KH0002';"));
        TForm_AA_InToData_Excel3 w;
        toMappingPage(w, 2, file, sheet);
        const QStringList keys = ImportKeys(2);
        const QList<int> mapped = w.MappedColumns();
        QCOMPARE(mapped.value(keys.indexOf(QStringLiteral("*名称"))), 1);
        QCOMPARE(mapped.value(keys.indexOf(QStringLiteral("编号"))), 0);
        QCOMPARE(mapped.value(keys.indexOf(QStringLiteral("业务员"))), 3);
        QCOMPARE(mapped.value(keys.indexOf(QStringLiteral("联系人"))), -1);
        Boxes boxes;
        w.BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(w.Page(), 3);
        QCOMPARE(w.SuccessLines(), (QStringList{"导入成功！行(2)", "导入成功！行(4)"}));
        QCOMPARE(w.ErrorLines(), QStringList{"导入失败！行(3)业务员“不存在的业务员”不存在或已停用！"});
        QVERIFY(!w.BitBtn2->isEnabled());
        QVERIFY(w.BitBtn1->isEnabled());
        QVERIFY(w.BitBtn4->isEnabled());
        QVERIFY(!w.ProgressBar1->isVisible());
        QCOMPARE(f->scalar(QStringLiteral("select (tablecode glob 'KH[0-9][0-9][0-9][0-9]')||'|'||phone||'|'||remark||'|'||salesmanid||'|'||areaid||'|'||customer from aa_company "
                                          "where name='导入客户甲'"))
                     .toString(),
                 QStringLiteral("1|13905910001|首行|2|2|1"));
        QCOMPARE(f->count(QStringLiteral("aa_company"), QStringLiteral("name='导入客户乙'")), 0);
        QCOMPARE(f->scalar(QStringLiteral("select remark from aa_company where tablecode='KH0002'")).toString(), QStringLiteral("已有编号"));
        // One entry: its mark, the run's time, the type and the refused row.
        const QByteArray log = f->errorLogBytes();
        QVERIFY(log.startsWith("\xFF\xFE"));
        const QString text = decodeLog(log.mid(2));
        QVERIFY2(QRegularExpression(QStringLiteral("^【\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d】\t2\t导入失败！行\\(3\\)业务员“不存在的业务员”不存在或已停用！$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(!text.contains(QChar(0xFEFF)));

        // The exported lists: each line and CR LF in GB18030, then opened.
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        w.N2->trigger();
        w.N1->trigger();
        QCOMPARE(opener.opened.size(), 2);
        QFile errors(QDir(f->appDir.path()).filePath(QStringLiteral("InDataError.txt")));
        QVERIFY(errors.open(QIODevice::ReadOnly));
        QStringEncoder gb("GB18030");
        QCOMPARE(errors.readAll(), QByteArray(gb.encode(QStringLiteral("导入失败！行(3)业务员“不存在的业务员”不存在或已停用！\r\n"))));
        QFile ok(QDir(f->appDir.path()).filePath(QStringLiteral("InDataSuccess.txt")));
        QVERIFY(ok.open(QIODevice::ReadOnly));
        QCOMPARE(ok.readAll(), QByteArray("\xb5\xbc\xc8\xeb\xb3\xc9\xb9\xa6\xa3\xa1\xd0\xd0(2)\r\n\xb5\xbc\xc8\xeb\xb3\xc9\xb9\xa6\xa3\xa1\xd0\xd0(4)\r\n"));

        // 上一步 twice reaches page 1 with the picture.
        w.BitBtn1->click();
        QCOMPARE(w.Page(), 2);
        QVERIFY(w.BitBtn2->isEnabled());
        w.BitBtn1->click();
        QCOMPARE(w.Page(), 1);
        QVERIFY(w.Panel4->isVisible());
        QVERIFY(!w.BitBtn1->isEnabled());
    }

    // A row whose required field is empty is refused by the server; the failure line names the
    // row once, then the field: *名称 taken from 备注, empty in row 3.
    void aRowWithoutItsRequiredField()
    {
        TForm_AA_InToData_Excel3 w;
        toMappingPage(w, 2, QStringLiteral("customers.xls"), QStringLiteral("客户"));
        for (const QString &key : ImportKeys(2))
            w.MapKey(key, QString());
        w.MapKey(QStringLiteral("*名称"), QStringLiteral("备注"));
        const auto cleanUp = qScopeGuard([this] { f->db().exec(QStringLiteral("delete from aa_company where name in ('首行', '已有编号')")); });
        Boxes boxes;
        w.BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(w.Page(), 3);
        QCOMPARE(w.SuccessLines(), (QStringList{"导入成功！行(2)", "导入成功！行(4)"}));
        QCOMPARE(w.ErrorLines(), QStringList{"导入失败！行(3)“*名称”为空：带*号的为必选字段，请填写后重新导入！"});
    }

    // A required field left unmapped stops page 2.
    void anUnmappedRequiredField()
    {
        TForm_AA_InToData_Excel3 w;
        toMappingPage(w, 2, QStringLiteral("customers.xls"), QStringLiteral("客户"));
        w.MapKey(QStringLiteral("*名称"), QString());
        Boxes boxes;
        w.BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList{"带*号的为必选字段，请重新选择！"});
        QCOMPARE(w.Page(), 2);
        QCOMPARE(w.SuccessLines(), QStringList());
    }

    // Page 1's refusals: page 1 stays with the wizard's words.
    void pageOneRefusals_data()
    {
        QTest::addColumn<QString>("file");   // chosen with the button ("" none)
        QTest::addColumn<QString>("typed");  // typed into the file box afterwards
        QTest::addColumn<QString>("shown");
        QTest::newRow("no workbook") << "broken.xls" << "" << "您要导入的文件错误，请重新选择！";
        QTest::newRow("no workbook, .xlsx") << "broken.xlsx" << "" << "您要导入的文件错误，请重新选择！";
        QTest::newRow("damaged, crashes the .xls library") << "crashes-freexl.xls" << "" << "您要导入的文件错误，请重新选择！";
        QTest::newRow("gone") << "" << "/nowhere/none.xls" << "您要导入的文件不存在，请重新选择！";
        QTest::newRow("nothing chosen") << "" << "" << "请选择您要导入的文件！";
        QTest::newRow("no sheet") << "" << "customers.xls" << "请选择您要导入的工作表！";
    }
    void pageOneRefusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TForm_AA_InToData_Excel3 w;
        w.show();
        Boxes boxes;
        if (!file.isEmpty()) {
            setFileAnswerer([file](const FileRequest &) { return QStringList{ImportFixture::fixture(file)}; });
            w.SpeedButton1->click();
        } else {
            w.Edit1->setText(typed.startsWith(QLatin1Char('/')) || typed.isEmpty() ? typed : ImportFixture::fixture(typed));
            w.BitBtn2->click();
        }
        QCOMPARE(boxes.shown, QStringList{shown});
        QCOMPARE(w.Page(), 1);
        if (!file.isEmpty()) {
            QCOMPARE(w.ComboBox1->count(), 0);
            w.BitBtn2->click();
            QCOMPARE(w.Page(), 1);
        }
    }

    // The sheet names read, but the reader dies on the sheet itself (as on a workbook damaged
    // past its directory): page 1 stays with the wizard's words, this process lives on, and
    // not one row reaches the server, even when the operator tries again.
    void aSheetTheReaderDiesOn_data()
    {
        QTest::addColumn<QByteArray>("onSheet");
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$");
        QTest::newRow("answers half a reply") << QByteArray("\"$real\" \"$@\" | head -c 40");
        QTest::newRow("answers garbage") << QByteArray("echo garbage");
    }
    void aSheetTheReaderDiesOn()
    {
        QFETCH(QByteArray, onSheet);
        const QString real = xh::office::SheetReaderProgram();
        QVERIFY(!real.isEmpty());
        QTemporaryDir dir;
        const QString helper = dir.filePath(QStringLiteral("helper.sh"));
        {
            QFile script(helper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nreal='" + QFile::encodeName(real) + "'\n"
                         "if [ \"$1\" = names ]; then exec \"$real\" \"$@\"; fi\n" + onSheet + "\n");
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray before = qgetenv("XH_SHEET_READER");
        qputenv("XH_SHEET_READER", QFile::encodeName(helper));
        const auto restore = qScopeGuard([&] {
            if (before.isEmpty())
                qunsetenv("XH_SHEET_READER");
            else
                qputenv("XH_SHEET_READER", before);
        });

        f->db().exec(QStringLiteral("delete from aa_company where name like '导入客户%'"));
        const int partners = f->count(QStringLiteral("aa_company"));
        TForm_AA_InToData_Excel3 w;
        w.show();
        const int at = w.ComboBox3->findData(2);
        w.ComboBox3->setCurrentIndex(at);
        emit w.ComboBox3->activated(at);
        setFileAnswerer([](const FileRequest &) { return QStringList{ImportFixture::fixture(QStringLiteral("customers.xls"))}; });
        Boxes boxes;
        w.SpeedButton1->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(w.ComboBox1->count(), 2);
        for (int attempt = 0; attempt < 2; ++attempt) {
            w.BitBtn2->click();
            QCOMPARE(w.Page(), 1);
        }
        QCOMPARE(boxes.shown, (QStringList{"您要导入的文件错误，请重新选择！", "您要导入的文件错误，请重新选择！"}));
        QCOMPARE(w.SuccessLines(), QStringList());
        QCOMPARE(w.ErrorLines(), QStringList());
        QCOMPARE(f->count(QStringLiteral("aa_company")), partners);
        QCOMPARE(f->errorLogBytes(), QByteArray());
    }

    // Type 8: each row by its product code in the counted warehouse; the 编号 texts.
    void stocktakeSheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow(".xls") << "stocktake.xls";
        QTest::newRow(".xlsx") << "stocktake.xlsx";
    }
    void stocktakeSheet()
    {
        QFETCH(QString, file);
        TForm_AA_InToData_Excel3 w;
        w.ImportType = 8;
        w.StoreId = 2;
        toMappingPage(w, 8, file, QStringLiteral("盘点"));
        QCOMPARE(w.MappedColumns(), (QList<int>{0, 1}));
        w.BitBtn2->click();
        QCOMPARE(w.SuccessLines(), (QStringList{"导入成功！行(2)", "导入成功！行(6)"}));
        QCOMPARE(w.ErrorLines(), (QStringList{"导入产品的数量只能为数字，请重改！行(3)", "导入产品编号为空，请修改！行(4)",
                                              "导入产品数量为负，请重改！行(5)", "产品编号不存在或产品在该仓库中不存在！行(7)"}));
        QCOMPARE(stockLines(*w.ClientDataSet2), (QStringList{"1|CP0001||0|7|12|", "30|A'B||10|5|0|"}));
        QVERIFY(decodeLog(f->errorLogBytes().mid(2)).contains(QStringLiteral("】\t8\t导入产品的数量只能为数字，请重改！行(3)\r\n【")));
    }

    // Lines of a stocktake file, the same in every encoding.
    void stocktakeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("123,3\r\n123,3,x\r\n,5\r\n123,-2\r\n123,abc\r\n123,0\r\n\r\n999,1\r\nA'B,2\r\n条码甲,4\r\n");
        QStringEncoder gb("GB18030");
        QStringEncoder le(QStringConverter::Utf16LE);
        QTest::newRow("GB18030") << QByteArray(gb.encode(text));
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
        QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFE" + QByteArray(le.encode(text)));
    }
    void stocktakeText()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("counts.txt"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        TForm_AA_InToData_Txt1 w;
        w.StoreId = 2;
        w.StoreName = QStringLiteral("材料仓");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.ComboBox3->currentText(), QStringLiteral("材料仓"));
        QVERIFY(!w.ComboBox3->isEnabled());
        setFileAnswerer([path](const FileRequest &r) { return r.filter.contains(QStringLiteral("*.txt")) ? QStringList{path} : QStringList(); });
        w.SpeedButton1->click();
        Boxes boxes;
        w.BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(w.OnResultsPage());
        QCOMPARE(w.SuccessLines(), (QStringList{"导入成功！行(1)", "导入成功！行(2)", "导入成功！行(6)", "导入成功！行(9)", "导入成功！行(10)"}));
        QCOMPARE(w.ErrorLines(), (QStringList{"导入产品条码为空，请修改！行(3)", "导入产品数量为负，请重改！行(4)",
                                              "导入产品的数量只能为数字，请重改！行(5)", "导入产品条码为空，请修改！行(7)",
                                              "产品条码不存在或产品在该仓库中不存在！行(8)"}));
        QCOMPARE(stockLines(*w.ClientDataSet2), (QStringList{"31|CP0031|123|2.5|40|3|100", "31|CP0031|123|2.5|40|3|100", "31|CP0031|123|2.5|40|0|100",
                                                             "30|A'B|A'B|10|5|2|50", "32|CP0032|条码甲|1|9|4|9"}));
        QVERIFY(!w.BitBtn2->isEnabled());
        const QString log = decodeLog(f->errorLogBytes().mid(2));
        QVERIFY2(log.contains(QStringLiteral("】\t从盘点机导入数据\t导入产品条码为空，请修改！行(3)\r\n【")), qPrintable(log));
        QCOMPARE(log.count(QStringLiteral("\r\n")), 4);
        // 上一步 brings page 1 back, and 下一步 runs again from an empty set.
        w.BitBtn1->click();
        QVERIFY(!w.OnResultsPage());
        w.BitBtn2->click();
        QCOMPARE(w.ClientDataSet2->recordCount(), 5);
    }

    // What is wrong in the boxes or the file is said at 下一步, and page 1 stays.
    void textRefusalsAtNext_data()
    {
        QTest::addColumn<QString>("barcodeAt");
        QTest::addColumn<QString>("quantityAt");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "abc" << "2" << "," << false << "条码列位置必须是大于0的整数！";
        QTest::newRow("zero") << "1" << "0" << "," << false << "数量列位置必须是大于0的整数！";
        QTest::newRow("emptied") << "" << "2" << "," << false << "条码列位置必须是大于0的整数！";
        QTest::newRow("same") << "2" << "2" << "," << false << "条码列位置与数量列位置重复，请重新输入！";
        QTest::newRow("no separator") << "1" << "2" << "" << false << "分隔符号不能为空，请重新输入！";
        QTest::newRow("a folder") << "1" << "2" << "," << true << "您要导入的文件不存在，请重新选择！";
    }
    void textRefusalsAtNext()
    {
        QFETCH(QString, barcodeAt);
        QFETCH(QString, quantityAt);
        QFETCH(QString, separator);
        QFETCH(bool, folder);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("counts.txt"));
        if (folder)
            QDir().mkpath(path);
        else {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("123,3\r\n");
        }
        TForm_AA_InToData_Txt1 w;
        w.StoreId = 2;
        w.show();
        w.Edit1->setText(path);
        w.Edit2->setText(barcodeAt);
        w.Edit3->setText(quantityAt);
        w.Edit4->setText(separator);
        Boxes boxes;
        w.BitBtn2->click();
        QCOMPARE(boxes.shown.value(0), shown);
        QVERIFY(!w.OnResultsPage());
        QCOMPARE(w.SuccessLines(), QStringList());
    }

    // Leaving a position box for another box: a whole number above 0 naming another column than
    // the other box is taken as typed; anything else is refused in words, the text kept and the
    // focus back in the box (never put back to a default).
    void leavingThePositionBoxes_data()
    {
        QTest::addColumn<int>("box"); // 2 or 3
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Edit2 0") << 2 << "0" << "条码列位置必须是大于0的整数！";
        QTest::newRow("Edit2 2.5") << 2 << "2.5" << "条码列位置必须是大于0的整数！";
        QTest::newRow("Edit2 -3") << 2 << "-3" << "条码列位置必须是大于0的整数！";
        QTest::newRow("Edit3 abc") << 3 << "abc" << "数量列位置必须是大于0的整数！";
        QTest::newRow("Edit3 1e1") << 3 << "1e1" << "数量列位置必须是大于0的整数！";
        QTest::newRow("Edit3 1, the barcode's") << 3 << "1" << "条码列位置与数量列位置重复，请重新输入！";
        QTest::newRow("Edit3 4") << 3 << "4" << "";
    }
    void leavingThePositionBoxes()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TForm_AA_InToData_Txt1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit *e = box == 2 ? w.Edit2 : w.Edit3;
        Boxes boxes;
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, typed);
        QTest::mouseClick(w.Edit4, Qt::LeftButton);
        QCOMPARE(e->text(), typed);
        QCOMPARE(boxes.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QTRY_COMPARE(QApplication::focusWidget(), refusal.isEmpty() ? static_cast<QWidget *>(w.Edit4) : e);
    }
};

QTEST_MAIN(TstImportWizards)
#include "tst_importwizards.moc"
