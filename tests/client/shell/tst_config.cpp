// The settings editor: the row checks, a value the row does not take refused in its words as
// it is typed into the grid (the text kept, nothing saved) or answered to the 值 cell's "..."
// button, the save through AA_EditBill module 100 (or no call at all), and the server numbering
// by the saved rule.
#include "guiinput.h"
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/shell/Xt_config.h"
#include "platform/localdb/SecretStore.h"
#include "testday.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace xh::client;
using namespace shelltest;

namespace {
const QString kYesNo = QStringLiteral("1---是   0---否");
const QString kDecimals = QStringLiteral("-1---自动   0---不保留小数   1---1位小数   2---2位小数   3---3位小数   4---4位小数");

// Text typed key by key into the widget with the focus (a Chinese character arrives as a key
// event carrying only its text).
void typeConfigText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
// A grid's cell typed over as an operator does: clicked, F2, its text selected and typed over,
// Enter (the cell is committed when the events run); the editor it typed into.
QWidget *typeIntoConfigCell(QTableView *grid, const QModelIndex &cell, const QString &text)
{
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor == grid)
        return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeConfigText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    return editor;
}
// The 值 cell of the setting row of the key (an invalid index when there is none).
QModelIndex configValueCell(const TForm_XT_Config &f, const QString &key)
{
    const auto *ds = f.ClientDataSet2;
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->valueAt(r, ds->fieldIndex(QStringLiteral("cfgkey"))).toString() == key)
            return f.DBGridEh2->model()->index(r, 1);
    return {};
}
// The window shown and made the active one, as an operator opening it finds it.
bool shownActive(QWidget &f)
{
    f.show();
    QApplication::setActiveWindow(&f);
    return QTest::qWaitForWindowActive(&f);
}
} // namespace

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }

    // The check of a setting row, by its key, remark and name: the value stored, or the refusal
    // in the row's words; nothing is put in place of a value the row does not take.
    void settingChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kept");    // stored (the value as typed where refused)
        QTest::addColumn<QString>("refusal");
        const QString pageRemark = QStringLiteral("每页记录数（1-1000）");
        const QString yesNo = QStringLiteral("只能是1（是）或0（否），请重新输入！");
        const QString pageRange = QStringLiteral("须在1到1000之间，请重新输入！");
        const QString decimals = QStringLiteral("只能是-1、0、1、2、3或4，请重新输入！");
        QTest::newRow("yes/no 1") << "printpreview" << kYesNo << "1" << "1" << "";
        QTest::newRow("yes/no 0") << "printpreview" << kYesNo << "0" << "0" << "";
        QTest::newRow("yes/no other") << "printpreview" << kYesNo << "5" << "5" << QStringLiteral("设置") + yesNo;
        QTest::newRow("page 0") << "pagesize" << pageRemark << "0" << "0" << QStringLiteral("设置") + pageRange;
        QTest::newRow("page 1001") << "pagesize" << pageRemark << "1001" << "1001" << QStringLiteral("设置") + pageRange;
        QTest::newRow("page emptied") << "pagesize" << pageRemark << "" << "" << QStringLiteral("设置") + pageRange;
        QTest::newRow("page 1000") << "pagesize" << pageRemark << "1000" << "1000" << "";
        QTest::newRow("page 1") << "pagesize" << pageRemark << "1" << "1" << "";
        QTest::newRow("page 0012") << "pagesize" << pageRemark << "0012" << "12" << "";
        QTest::newRow("page 1,000") << "pagesize" << pageRemark << "1,000" << "1000" << "";
        QTest::newRow("page letters") << "pagesize" << pageRemark << "abc" << "abc" << "设置不是有效的整数，请重新输入！";
        QTest::newRow("page 1e3") << "pagesize" << pageRemark << "1e3" << "1e3" << "设置不是有效的整数，请重新输入！";
        QTest::newRow("other key same remark") << "softname" << pageRemark << "0" << "0" << "";
        QTest::newRow("decimals -1") << "amtpoint" << kDecimals << "-1" << "-1" << "";
        QTest::newRow("decimals 4") << "amtpoint" << kDecimals << "4" << "4" << "";
        QTest::newRow("decimals 5") << "amtpoint" << kDecimals << "5" << "5" << QStringLiteral("设置") + decimals;
        QTest::newRow("decimals -2") << "acreagepoint" << kDecimals << "-2" << "-2" << QStringLiteral("设置") + decimals;
        QTest::newRow("ahead -3") << "chargeahead" << "账款提醒" << "-3" << "-3" << "设置不能小于0，请重新输入！";
        QTest::newRow("ahead 2.5") << "birthdayahead" << "生日提醒" << "2.5" << "2.5" << "设置不是有效的整数，请重新输入！";
        QTest::newRow("ahead letters") << "otahead" << "外协收货提醒" << "abc" << "abc" << "设置不是有效的整数，请重新输入！";
        QTest::newRow("ahead 007") << "otahead" << "外协收货提醒" << "007" << "7" << "";
        QTest::newRow("ahead emptied") << "otahead" << "外协收货提醒" << "" << "0" << "";
        QTest::newRow("server path as typed") << "picpath" << "服务器电脑上路径" << "/srv/pics" << "/srv/pics" << "";
    }
    void settingChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, remark);
        QFETCH(QString, value);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        const SettingCheck c = CheckedSetting(key, remark, QStringLiteral("设置"), value);
        QCOMPARE(c.value, kept);
        QCOMPARE(c.refusal, refusal);
    }

    void billExamples_data()
    {
        QTest::addColumn<QString>("codetype");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("dateseparator");
        QTest::addColumn<QString>("startno");
        QTest::addColumn<QString>("example");
        QTest::newRow("year month day, date separator") << "年月日" << "-" << true << "0001" << "CD-2009-12-03-0001";
        QTest::newRow("year month day") << "年月日" << "-" << false << "0001" << "CD-20091203-0001";
        QTest::newRow("no separator") << "年月日" << "" << true << "0001" << "CD200912030001";
        QTest::newRow("custom") << "自定义" << "." << true << "001" << "CD.001";
        QTest::newRow("year") << "年" << "-" << true << "01" << "CD-2009-01";
        QTest::newRow("year month") << "年月" << "." << true << "001" << "CD.2009.12.001";
        QTest::newRow("month year") << "月年" << "-" << false << "0001" << "CD-122009-0001";
        QTest::newRow("month day year") << "月日年" << "-" << true << "0001" << "CD-12-03-2009-0001";
    }
    void billExamples()
    {
        QFETCH(QString, codetype);
        QFETCH(QString, separator);
        QFETCH(bool, dateseparator);
        QFETCH(QString, startno);
        QFETCH(QString, example);
        const BillRule r{QStringLiteral("CD"), codetype, separator, startno, dateseparator};
        QCOMPARE(BillRuleRefusal(r, QStringLiteral("采购订单")), QString());
        QCOMPARE(BillCodeExample(r, QDate(2009, 12, 3)), example);
    }

    // A numbering way or a start of none of the lists' is refused in the row's words.
    void billRulesOfNoneOfTheListsAreRefused_data()
    {
        QTest::addColumn<QString>("codetype");
        QTest::addColumn<QString>("startno");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("typed by hand") << "日月年" << "0001" << "采购订单的编号方式只能是年、年月、月年、年月日、月日年或自定义，请重新选择！";
        QTest::newRow("unknown start") << "年" << "12" << "采购订单的起始编号只能是01、001、0001、00001、000001、0000001或00000001，请重新选择！";
        QTest::newRow("both: the way first") << "" << "1" << "采购订单的编号方式只能是年、年月、月年、年月日、月日年或自定义，请重新选择！";
    }
    void billRulesOfNoneOfTheListsAreRefused()
    {
        QFETCH(QString, codetype);
        QFETCH(QString, startno);
        QFETCH(QString, refusal);
        QCOMPARE(BillRuleRefusal({QStringLiteral("CD"), codetype, QString(), startno, false}, QStringLiteral("采购订单")), refusal);
    }

    void requests()
    {
        auto texts = [](const QJsonArray &a) {
            QStringList out;
            for (const QJsonValue &v : a)
                out << v.toString();
            return out;
        };
        QCOMPARE(texts(SettingsRowsRequest()), (QStringList{"0", "xt_accountset", "*", "remark asc,cfgkey asc", "1", "typeflag=0"}));
        QCOMPARE(texts(BillConfigRowsRequest()), (QStringList{"0", "xt_billconfig", "*", "billconfigid asc", "1", ""}));
        QCOMPARE(texts(SettingsSaveHeader(7)), (QStringList{"100", "0", "0", "0", "", "", "", "7", "0", "0", "2"}));
    }

    void saveWithoutChangeMakesNoCall()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        const int before = s.srv->db().scalar(QStringLiteral("select count(*) from xt_log")).toInt();
        TForm_XT_Config f;
        f.show();
        QVERIFY(f.isMaximized()); // every column, 说明 too, in view
        QVERIFY(f.ClientDataSet2->recordCount() >= 23);
        QVERIFY(f.ClientDataSet6->recordCount() >= 17);
        f.BitBtn4->click();
        QVERIFY(!f.isVisible());
        QVERIFY(!f.SettingsSaved);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select count(*) from xt_log")).toInt(), before);
        s.stop();
    }

    void saveSendsUpdatesAndNumbersByRule()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        auto *ds = f.ClientDataSet2;
        QTableView *grid = f.DBGridEh2;
        const QModelIndex pageSize = configValueCell(f, QStringLiteral("pagesize"));
        QVERIFY(pageSize.isValid());
        // Typed into its 值 cell and the cell left with Enter: the row is not posted, refused in
        // its words, the value kept as typed.
        QVERIFY(typeIntoConfigCell(grid, pageSize, QStringLiteral("5000")));
        QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("列表每页显示的记录数须在1到1000之间，请重新输入！")});
        QCOMPARE(ds->state(), xh::data::DataSetState::Edit);
        QCOMPARE(ds->asString(QStringLiteral("cfgvalues")), QStringLiteral("5000"));
        boxes.texts.clear();
        QWidget *retyped = typeIntoConfigCell(grid, pageSize, QStringLiteral("050"));
        QVERIFY(retyped);
        QTRY_VERIFY(!retyped->isVisible());
        QCOMPARE(ds->state(), xh::data::DataSetState::Browse);
        QVERIFY(boxes.texts.isEmpty());
        const QModelIndex amountPlaces = configValueCell(f, QStringLiteral("amtpoint"));
        QVERIFY(amountPlaces.isValid());
        QWidget *typed = typeIntoConfigCell(grid, amountPlaces, QStringLiteral("-1"));
        QVERIFY(typed);
        QTRY_VERIFY(!typed->isVisible());
        QCOMPARE(ds->state(), xh::data::DataSetState::Browse);
        QVERIFY(boxes.texts.isEmpty());

        auto *rules = f.ClientDataSet6;
        QVERIFY(rules->locate(QStringLiteral("billconfigid"), 4));
        rules->edit();
        rules->setValue(QStringLiteral("separator"), QStringLiteral("-"));
        rules->setValue(QStringLiteral("startno"), QStringLiteral("001"));
        QVERIFY(rules->post());
        f.DBGridEh6DblClick(f.DBGridEh6->model()->index(rules->currentRow(), 6)); // 日期包含分隔符
        QVERIFY(rules->asBoolean(QStringLiteral("dateseparator")));
        const QDate today = xh::test::testDay();
        const QString sample = QStringLiteral("CD-") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-001");
        QCOMPARE(rules->asString(QStringLiteral("example")), sample);

        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        QVERIFY(f.SettingsSaved);
        auto &db = s.srv->db();
        QCOMPARE(db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='pagesize'")).toString(), QStringLiteral("50"));
        QCOMPARE(db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='amtpoint'")).toString(), QStringLiteral("-1"));
        QCOMPARE(db.scalar(QStringLiteral("select example from xt_billconfig where billconfigid=4")).toString(), sample);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from xt_accountset")).toInt(), 24);
        QCOMPARE(NewBillCode(4), sample);
        s.stop();
    }

    // A value typed into a 值 cell (clicked, F2, typed over, Enter) that the row does not take
    // is refused at once in the row's words, the text kept in the cell and the cell current;
    // 保存 refuses it again and stores nothing. A value it takes is stored as the figure read.
    void aWrongValueIsRefusedInTheRowsWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("page size 5000") << "pagesize" << "5000" << "" << "列表每页显示的记录数须在1到1000之间，请重新输入！";
        QTest::newRow("page size 0") << "pagesize" << "0" << "" << "列表每页显示的记录数须在1到1000之间，请重新输入！";
        QTest::newRow("page size letters") << "pagesize" << "abc" << "" << "列表每页显示的记录数不是有效的整数，请重新输入！";
        QTest::newRow("page size 2.5") << "pagesize" << "2.5" << "" << "列表每页显示的记录数不是有效的整数，请重新输入！";
        QTest::newRow("page size 0012") << "pagesize" << "0012" << "12" << "";
        QTest::newRow("page size 1,000") << "pagesize" << "1,000" << "1000" << "";
        QTest::newRow("yes/no 5") << "printpreview" << "5" << "" << "打印单据时先预览只能是1（是）或0（否），请重新输入！";
        QTest::newRow("yes/no 0") << "printpreview" << "0" << "0" << "";
        QTest::newRow("decimals 5") << "amtpoint" << "5" << "" << "金额保留小数位数只能是-1、0、1、2、3或4，请重新输入！";
        QTest::newRow("decimals -2") << "acreagepoint" << "-2" << "" << "面积保留小数位数只能是-1、0、1、2、3或4，请重新输入！";
        QTest::newRow("decimals -1") << "amtpoint" << "-1" << "-1" << "";
        QTest::newRow("ahead -3") << "chargeahead" << "-3" << "" << "账款提前提醒天数不能小于0，请重新输入！";
        QTest::newRow("ahead 2.5") << "birthdayahead" << "2.5" << "" << "生日提前提醒天数不是有效的整数，请重新输入！";
        QTest::newRow("ahead 95%") << "otahead" << "95%" << "" << "外协收货提前提醒天数不是有效的整数，请重新输入！";
        QTest::newRow("ahead 7") << "ppahead" << "7" << "7" << "";
    }
    void aWrongValueIsRefusedInTheRowsWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        const QString before = s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1"), {key}).toString();
        Boxes boxes;
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        QTableView *grid = f.DBGridEh2;
        const QModelIndex cell = configValueCell(f, key);
        QVERIFY(cell.isValid());
        QWidget *editor = typeIntoConfigCell(grid, cell, typed);
        QVERIFY(editor);
        if (stored.isEmpty()) {
            QTRY_COMPARE(boxes.texts, QStringList{refusal});
            QCOMPARE(cell.data().toString(), typed);
            QCOMPARE(grid->currentIndex(), cell);
            QVERIFY(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid);
            boxes.texts.clear();
            QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
            QCOMPARE(boxes.texts, QStringList{refusal});
            QVERIFY(f.isVisible());
            QVERIFY(!f.SettingsSaved);
            QCOMPARE(cell.data().toString(), typed);
            QCOMPARE(s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1"), {key}).toString(), before);
        } else {
            QTRY_VERIFY(!editor->isVisible());
            QCOMPARE(boxes.texts, QStringList());
            QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
            QCOMPARE(boxes.texts, QStringList());
            QCOMPARE(s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1"), {key}).toString(), stored);
        }
        s.stop();
    }

    // A numbering rule typed that is none of its list's is refused in the row's words, the text
    // kept; 保存 stores nothing.
    void aWrongNumberingRuleIsRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("编号方式") << 2 << "日月年" << "采购订单的编号方式只能是年、年月、月年、年月日、月日年或自定义，请重新选择！";
        QTest::newRow("起始编号") << 4 << "12" << "采购订单的起始编号只能是01、001、0001、00001、000001、0000001或00000001，请重新选择！";
    }
    void aWrongNumberingRuleIsRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        QTabBar *tabs = f.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTRY_VERIFY(f.DBGridEh6->isVisible());
        auto *rules = f.ClientDataSet6;
        QVERIFY(rules->locate(QStringLiteral("billconfigid"), 4));
        QTableView *grid = f.DBGridEh6;
        const QModelIndex cell = grid->model()->index(rules->currentRow(), column);
        QVERIFY(typeIntoConfigCell(grid, cell, typed));
        QTRY_COMPARE(boxes.texts, QStringList{refusal});
        QCOMPARE(cell.data().toString(), typed);
        QCOMPARE(grid->currentIndex(), cell);
        boxes.texts.clear();
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{refusal});
        QVERIFY(!f.SettingsSaved);
        const char *field = column == 2 ? "codetype" : "startno";
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select %1 from xt_billconfig where billconfigid=4").arg(QLatin1String(field))).toString(),
                 QString::fromUtf8(column == 2 ? "年月日" : "0001"));
        s.stop();
    }

    void operatorIsRefused()
    {
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        s.login(op, QStringLiteral("pw-1234"));
        {
            // The numbering rules are the administrators' to read: the window tells so.
            Boxes refused;
            TForm_XT_Config shown;
            shown.show();
            QCOMPARE(refused.texts.size(), 1);
        }
        // The window an administrator opened, then the operator signed in: his save is refused.
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        TForm_XT_Config f;
        f.show();
        s.login(op, QStringLiteral("pw-1234"));
        Boxes boxes;
        QVERIFY(f.ClientDataSet2->locate(QStringLiteral("cfgkey"), QStringLiteral("pagesize")));
        f.ClientDataSet2->edit();
        f.ClientDataSet2->setValue(QStringLiteral("cfgvalues"), QStringLiteral("40"));
        QVERIFY(f.ClientDataSet2->post());
        f.BitBtn4->click();
        QVERIFY(!f.SettingsSaved);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='pagesize'")).toString(), QStringLiteral("30"));
        s.stop();
    }

    // The 值 cell clicked shows its "..." button; clicked, it asks for the value in the input
    // box 输入值 (值：, empty). The answer, typed and taken by Return or a click on OK, trimmed,
    // becomes the row's value, checked by the row's rule as a value typed into the cell is
    // (refused there in the row's words, kept in the cell), and 保存 stores it; Esc, or an
    // answer of blanks, changes nothing.
    void theValueButtonAsksForTheValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answeredBy"); // Return, a click on OK, Esc
        QTest::addColumn<QString>("shown");      // in the cell afterwards; empty: as it was
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a title, Return") << "naviname" << "  新的导航标题 " << "return" << "新的导航标题" << "";
        QTest::newRow("a title, OK") << "naviname" << "广告门市" << "click" << "广告门市" << "";
        QTest::newRow("a page size grouped") << "pagesize" << "1,000" << "return" << "1000" << "";
        QTest::newRow("a yes/no of neither") << "printpreview" << "5" << "return" << "5"
                                            << "打印单据时先预览只能是1（是）或0（否），请重新输入！";
        QTest::newRow("Esc") << "naviname" << "不要了" << "escape" << "" << "";
        QTest::newRow("blanks") << "naviname" << "   " << "return" << "" << "";
    }
    void theValueButtonAsksForTheValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, answeredBy);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        auto &db = s.srv->db();
        const QString stored = QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1");
        const QString before = db.scalar(stored, {key}).toString();
        Boxes boxes;
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        QTableView *grid = f.DBGridEh2;
        const QModelIndex cell = configValueCell(f, key);
        QVERIFY(cell.isValid());
        grid->scrollTo(cell);
        // No button before its cell is the current one; then at the cell's right edge.
        auto *button = grid->viewport()->findChild<QToolButton *>(QStringLiteral("EllipsisButton"));
        QVERIFY(button);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(grid->currentIndex(), cell);
        QTRY_VERIFY(button->isVisible());
        QVERIFY(grid->visualRect(cell).contains(button->geometry()));
        QCOMPARE(button->geometry().right(), grid->visualRect(cell).right());
        // Not on another column's cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell.siblingAtColumn(0)).center());
        QTRY_VERIFY(!button->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTRY_VERIFY(button->isVisible());

        QStringList asked;
        bool seen = false;
        xh::test::whenModalOpens<QInputDialog>(
            [&](QInputDialog *d) {
                asked << d->windowTitle() << d->labelText() << d->textValue();
                auto *edit = d->findChild<QLineEdit *>();
                QVERIFY(edit);
                QTRY_COMPARE(QApplication::focusWidget(), edit);
                xh::test::typeText(edit, typed);
                if (answeredBy == QLatin1String("escape"))
                    QTest::keyClick(edit, Qt::Key_Escape);
                else if (answeredBy == QLatin1String("return"))
                    QTest::keyClick(edit, Qt::Key_Return);
                else
                    QTest::mouseClick(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(asked, (QStringList{QStringLiteral("输入值"), QStringLiteral("值："), QString()}));
        QCOMPARE(boxes.texts, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(cell.data().toString(), shown.isEmpty() ? before : shown);
        boxes.texts.clear();
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(f.SettingsSaved, refusal.isEmpty() && !shown.isEmpty());
        QCOMPARE(db.scalar(stored, {key}).toString(), refusal.isEmpty() && !shown.isEmpty() ? shown : before);
        s.stop();
    }

    // A value being typed into the 值 cell, then its "..." (standing over the cell's editor):
    // what was typed is the row's first, checked as a cell left is (refused in the row's words,
    // kept in the cell), and the box then asks. Esc leaves what was typed: refused, 保存 refuses
    // it again and stores nothing; taken, 保存 stores it. An answer replaces it.
    void theValueButtonTakesWhatIsBeingTypedFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("answer"); // empty: Esc
        QTest::newRow("refused, Esc") << "5" << "打印单据时先预览只能是1（是）或0（否），请重新输入！" << "";
        QTest::newRow("refused, answered") << "5" << "打印单据时先预览只能是1（是）或0（否），请重新输入！" << "0";
        QTest::newRow("taken, Esc") << "0" << "" << "";
    }
    void theValueButtonTakesWhatIsBeingTypedFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, answer);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        QTableView *grid = f.DBGridEh2;
        const QModelIndex cell = configValueCell(f, QStringLiteral("printpreview"));
        QVERIFY(cell.isValid());
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && grid->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(editor, typed);
        auto *button = grid->viewport()->findChild<QToolButton *>(QStringLiteral("EllipsisButton"));
        QVERIFY(button);
        QTRY_COMPARE(grid->viewport()->childAt(button->geometry().center()), static_cast<QWidget *>(button));
        bool seen = false;
        xh::test::whenModalOpens<QInputDialog>(
            [answer](QInputDialog *d) {
                auto *edit = d->findChild<QLineEdit *>();
                xh::test::typeText(edit, answer);
                QTest::keyClick(edit, answer.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
            },
            &seen);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(boxes.texts, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        const QString held = answer.isEmpty() ? typed : answer;
        QCOMPARE(cell.data().toString(), held);
        QCOMPARE(grid->currentIndex(), cell);
        const bool refusedStill = !refusal.isEmpty() && answer.isEmpty();
        boxes.texts.clear();
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts, refusedStill ? QStringList{refusal} : QStringList());
        QCOMPARE(f.SettingsSaved, !refusedStill);
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='printpreview'")).toString(),
                 refusedStill ? QStringLiteral("1") : held);
        s.stop();
    }

    // 图片存放目录's "..." asks for a folder of the server's machine, typed (this machine cannot
    // browse the server's): empty, or longer than 100 characters, it is refused in words and
    // asked for again with what was typed; a folder taken is stored, and the server keeps files
    // under it.
    void theFolderButtonAsksForTheServersFolder()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        QTableView *grid = f.DBGridEh2;
        const QModelIndex cell = configValueCell(f, QStringLiteral("picpath"));
        QVERIFY(cell.isValid());
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        auto *button = grid->viewport()->findChild<QToolButton *>(QStringLiteral("EllipsisButton"));
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("图片"));
        const QString tooLong = QStringLiteral("/") + QString(100, QLatin1Char('p'));
        // What each asking showed, and what was typed over it.
        const QStringList answers{QString(), tooLong, folder};
        QStringList showed;
        bool seen[3] = {false, false, false};
        std::function<void(QInputDialog *)> answer = [&](QInputDialog *d) {
            showed << d->textValue();
            const qsizetype at = showed.size() - 1;
            auto *edit = d->findChild<QLineEdit *>();
            QVERIFY(edit);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            xh::test::typeText(edit, answers.value(at));
            // Refused, it is asked for again.
            if (at + 1 < answers.size())
                xh::test::whenModalOpens<QInputDialog>(answer, &seen[at + 1]);
            QTest::keyClick(edit, Qt::Key_Return);
        };
        xh::test::whenModalOpens<QInputDialog>(answer, &seen[0]);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen[0] && seen[1] && seen[2]);
        QCOMPARE(showed, (QStringList{QString(), QString(), tooLong}));
        QCOMPARE(boxes.texts, (QStringList{QStringLiteral("路径不能为空，请重新选择！"), QStringLiteral("路径太长，请重新选择！")}));
        QCOMPARE(cell.data().toString(), folder);
        boxes.texts.clear();
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        QVERIFY(f.SettingsSaved);
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='picpath'")).toString(), folder);
        QVERIFY(QFileInfo(folder).isDir());
        s.stop();
    }

    // 图片存放目录 is typed into its 值 cell as a folder of the server's machine: a folder is
    // saved and the server keeps the account set's files under it; cleared, or longer than 100
    // characters, it is refused where it was typed in the window's words (as the row is left,
    // and again by 保存), nothing sent and the window open; a folder the server cannot use is
    // refused in the server's words.
    void theServerFolderIsCheckedWhereItIsTyped()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        auto &db = s.srv->db();
        const QString stored = QStringLiteral("select cfgvalues from xt_accountset where cfgkey='picpath'");
        const QString calls = QStringLiteral("select count(*) from xt_log");
        // F2 on the row's 值 cell, the text typed over what it holds, Enter (the row found first,
        // unless a refusal left it the current one).
        const auto type = [](TForm_XT_Config &f, const QString &text) {
            if (f.ClientDataSet2->asString(QStringLiteral("cfgkey")) != QLatin1String("picpath"))
                QVERIFY(f.ClientDataSet2->locate(QStringLiteral("cfgkey"), QStringLiteral("picpath")));
            const QModelIndex cell = f.DBGridEh2->model()->index(f.ClientDataSet2->currentRow(), 1);
            f.DBGridEh2->scrollTo(cell);
            QTest::mouseClick(f.DBGridEh2->viewport(), Qt::LeftButton, {}, f.DBGridEh2->visualRect(cell).center());
            QTest::keyClick(f.DBGridEh2, Qt::Key_F2);
            auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(edit);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            xh::test::typeText(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            // What Enter queues (the text taken into the row) runs before the next key, as it
            // does between an operator's keys.
            QVERIFY(xh::test::runQueuedWork());
        };
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("图片"));
        {
            TForm_XT_Config f;
            QVERIFY(shownActive(f));
            type(f, folder);
            QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
            QVERIFY(f.SettingsSaved);
            QCOMPARE(db.scalar(stored).toString(), folder);
            QVERIFY(QFileInfo(folder).isDir());
        }
        TForm_XT_Config f;
        QVERIFY(shownActive(f));
        const int before = db.scalar(calls).toInt();
        for (const auto &[typed, said] : {std::pair{QString(), QStringLiteral("路径不能为空，请重新选择！")},
                                          std::pair{QStringLiteral("/") + QString(100, QLatin1Char('p')), QStringLiteral("路径太长，请重新选择！")}}) {
            type(f, typed);
            // Refused as the row is left (posted), the row kept in its edit.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(boxes.texts, QStringList{said});
            QCOMPARE(f.ClientDataSet2->asString(QStringLiteral("cfgkey")), QStringLiteral("picpath"));
            boxes.texts.clear();
            QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
            QCOMPARE(boxes.texts, QStringList{said});
            boxes.texts.clear();
            QVERIFY(f.isVisible());
            QVERIFY(!f.SettingsSaved);
            QCOMPARE(db.scalar(calls).toInt(), before);
        }
        // 100 characters go to the server, which tells why it cannot keep files there.
        type(f, QStringLiteral("pictures") + QString(92, QLatin1Char('p')));
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("图片存放目录必须是服务器电脑上的完整路径，请重新输入！")});
        QVERIFY(f.isVisible());
        QVERIFY(!f.SettingsSaved);
        QCOMPARE(db.scalar(stored).toString(), folder);
        s.stop();
    }
};

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
