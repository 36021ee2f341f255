// The customer editor against the real server, offscreen: a new customer with two
// addresses from the customer list, previous/next with unsaved changes, the Enter chain,
// the lookup combos, the address tab, "save as new", a record deleted meanwhile, and figures
// typed into the number boxes taken as meant or refused in the box's own caption.
#include "editorfixture.h"
#include "guiinput.h"

#include "client/foundation/helpers/ChangeNotice.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lookups/LookupFrame.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/Aa_customer_edit1.h"
#include "client/masterdata/customers/Aa_customer_edit2.h"
#include "client/masterdata/customers/CustomerEditorOpener.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/desktop/DesktopOpen.h"
#include "testday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace xh::client;
using xh::test::EditorFixture;
using xh::test::IdListCaller;
using xh::test::whenModalOpens;

namespace {

QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

QStringList addressNames(const xh::data::ClientDataSet *ds)
{
    QStringList names;
    for (int r = 0; r < ds->recordCount(); ++r)
        names << ds->valueAt(r, ds->fieldIndex(QStringLiteral("name"))).toString();
    return names;
}

} // namespace

class TstCustomerEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EditorFixture> fx;
    QList<DialogRequest> shown;
    DialogAnswer answer = DialogAnswer::No;
    std::unique_ptr<ScopedDialogAnswerer> answerer;

    // The caller holding the six demo customers, row `current` selected.
    IdListCaller demoList(int current)
    {
        IdListCaller c;
        c.keys = {1, 2, 3, 4, 5, 6};
        c.current = current;
        return c;
    }

    // An editor opened on the caller's customer at its current row, shown and active.
    std::unique_ptr<TForm_AA_Customer_Edit1> openOn(IdListCaller &caller, int editMode = 1)
    {
        auto ed = std::make_unique<TForm_AA_Customer_Edit1>();
        ed->setOpening({editMode, editMode ? caller.listKeyAt(caller.current) : 0, &caller, 0, QString()});
        ed->show();
        ed->activateWindow();
        if (!QTest::qWaitForWindowActive(ed.get()))
            qWarning("editor not active");
        return ed;
    }

    QStringList infos() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            if (r.kind == DialogKind::Information)
                t << r.text;
        return t;
    }
    QStringList questions() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            if (r.kind == DialogKind::Question || r.kind == DialogKind::QuestionWithCancel)
                t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }

private slots:
    void init()
    {
        fx = std::make_unique<EditorFixture>();
        shown.clear();
        answer = DialogAnswer::No;
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r;
            return answer;
        });
    }
    void cleanup()
    {
        answerer.reset();
        fx.reset();
    }

    void newCustomerWithTwoAddressesFromTheList();
    void previousNextWithUnsavedChanges_data();
    void previousNextWithUnsavedChanges();
    void previousNextAtTheEnds();
    void enterChain_data();
    void enterChain();
    void lookupCombosOnEnter();
    void leavingWithChanges_data();
    void leavingWithChanges();
    void saveAndCloseWithoutChangeSendsNothing();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void numberBoxesTakeOrRefuseWhatWasTyped_data();
    void numberBoxesTakeOrRefuseWhatWasTyped();
    void addressTab();
    void saveAsNewKeepsEditedAddressesAndNextSaveAddsAnother();
    void recordDeletedMeanwhile();
    void birthdayBox();
    void presetCategory();
    void websiteButton();
};

void TstCustomerEditor::newCustomerWithTwoAddressesFromTheList()
{
    TForm_AA_Customer list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.listRowCount(), 6);

    bool editorSeen = false, rowEditorSeen = false;
    int rowsAfterFirstSaveNew = -1;
    whenModalOpens<TForm_AA_Customer_Edit1>(
        [&](TForm_AA_Customer_Edit1 *ed) {
            ed->Edit1->setText(QStringLiteral("福州彩虹广告"));
            whenModalOpens<TForm_AA_Customer_Edit2>(
                [&](TForm_AA_Customer_Edit2 *row) {
                    row->Edit1->setText(QStringLiteral("五四路1号"));
                    row->BitBtn1->click(); // 保存新增: the row is added, the dialog stays open and blank
                    rowsAfterFirstSaveNew = ed->ClientDataSet2->recordCount();
                    row->Edit1->setText(QStringLiteral("江滨路2号"));
                    row->BitBtn2->click(); // 保存退出
                },
                &rowEditorSeen);
            ed->SpeedButton34->click();
            ed->BitBtn2->click(); // 保存退出: the customer is inserted, the dialog closes
        },
        &editorSeen);
    list.SpBtAdd->click();
    QVERIFY(editorSeen);
    QVERIFY(rowEditorSeen);
    QCOMPARE(rowsAfterFirstSaveNew, 1);
    QVERIFY2(infos().isEmpty(), qPrintable(infos().join('\n')));

    const QVariant id = fx->scalar(QStringLiteral("select companyid from aa_company where name='福州彩虹广告'"));
    QVERIFY(!id.isNull());
    QCOMPARE(fx->scalar(QStringLiteral("select tablecode from aa_company where companyid=?1"), {id}).toString(), QStringLiteral("KH0007"));
    QCOMPARE(fx->scalar(QStringLiteral("select customer from aa_company where companyid=?1"), {id}).toInt(), 1);
    // The list shows the new customer, selected, without a reload.
    QCOMPARE(list.listRowCount(), 7);
    QCOMPARE(list.listKeyAt(list.listCurrentRow()), id.toInt());

    // Reopened by a double click on its row: both addresses are there.
    bool reopened = false;
    QString name;
    QStringList addresses;
    int mode = -1;
    whenModalOpens<TForm_AA_Customer_Edit1>(
        [&](TForm_AA_Customer_Edit1 *ed) {
            name = ed->Edit1->text();
            addresses = addressNames(ed->ClientDataSet2);
            mode = ed->EditMode;
            ed->BitBtn3->click();
        },
        &reopened);
    list.ListView1DblClick();
    QVERIFY(reopened);
    QCOMPARE(mode, 1);
    QCOMPARE(name, QStringLiteral("福州彩虹广告"));
    QCOMPARE(addresses, (QStringList{QStringLiteral("五四路1号"), QStringLiteral("江滨路2号")}));
}

void TstCustomerEditor::previousNextWithUnsavedChanges_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("linkmanAfter");
    QTest::addColumn<QString>("linkmanOnServer");

    QTest::newRow("cancel keeps the record and the typing")
        << int(DialogAnswer::Cancel) << 2 << "台江万达广场商户服务中心" << "黄先生" << "黄主任";
    QTest::newRow("no moves without saving") << int(DialogAnswer::No) << 3 << "永辉超市晋安店" << "吴店长" << "黄主任";
    QTest::newRow("yes saves and moves") << int(DialogAnswer::Yes) << 3 << "永辉超市晋安店" << "吴店长" << "黄先生";
}

void TstCustomerEditor::previousNextWithUnsavedChanges()
{
    QFETCH(int, reply);
    QFETCH(int, rowAfter);
    QFETCH(QString, nameAfter);
    QFETCH(QString, linkmanAfter);
    QFETCH(QString, linkmanOnServer);

    IdListCaller caller = demoList(2); // 台江万达广场商户服务中心
    auto ed = openOn(caller);
    QCOMPARE(ed->Edit17->text(), QStringLiteral("黄主任"));
    ed->Edit17->setText(QStringLiteral("黄先生"));
    answer = DialogAnswer(reply);
    ed->SpeedButton2->click();

    QCOMPARE(questions(), QStringList{QStringLiteral("询问|当前数据已更改，是否保存？")});
    QCOMPARE(shown.first().kind, DialogKind::QuestionWithCancel);
    QCOMPARE(caller.current, rowAfter);
    QCOMPARE(ed->Edit1->text(), nameAfter);
    QCOMPARE(ed->Edit17->text(), linkmanAfter);
    QCOMPARE(fx->scalar(QStringLiteral("select linkman from aa_company where companyid=3")).toString(), linkmanOnServer);
    QCOMPARE(ed->EditMode, 1);
}

void TstCustomerEditor::previousNextAtTheEnds()
{
    // 前一记录 on the first row changes nothing.
    IdListCaller caller = demoList(0);
    auto ed = openOn(caller);
    ed->SpeedButton1->click();
    QCOMPARE(caller.current, 0);
    QCOMPARE(ed->Edit1->text(), QStringLiteral("福州闽江饮料有限公司"));
    QVERIFY(shown.isEmpty());
    // 后一记录 walks, and on the last row stays.
    caller.current = 4;
    ed->SpeedButton2->click();
    QCOMPARE(caller.current, 5);
    QCOMPARE(ed->Edit1->text(), QStringLiteral("福建恒通机械制造厂"));
    ed->SpeedButton2->click();
    QCOMPARE(caller.current, 5);
    QCOMPARE(ed->Edit1->text(), QStringLiteral("福建恒通机械制造厂"));

    // A new record stays new at the last row.
    auto fresh = openOn(caller, 0);
    fresh->SpeedButton2->click();
    QCOMPARE(fresh->EditMode, 0);
    QCOMPARE(fresh->Edit1->text(), QString());
    // ...and becomes the neighbour's record elsewhere.
    caller.current = 0;
    fresh->SpeedButton2->click();
    QCOMPARE(fresh->EditMode, 1);
    QCOMPARE(fresh->Edit1->text(), QStringLiteral("鼓楼区文化体育局"));
    QVERIFY(shown.isEmpty());
}

void TstCustomerEditor::enterChain_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("rights"); // empty: administrator
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("from the name to the first save button")
        << "Edit1" << 0 << ""
        << QStringList{"Edit24", "Edit2",  "BoxType", "BoxSalesman", "BoxArea", "Edit17", "MaskEdit1",
                       "Edit4",  "Edit8",  "Edit9",   "Edit12",      "Edit11",  "Edit13", "Edit15",
                       "Edit21", "Edit6",  "Edit23",  "Edit25",      "Edit26",  "Edit14", "BitBtn1"};
    QTest::newRow("the code box brings back the first page") << "Edit2" << 1 << "" << QStringList{"BoxType", "BoxSalesman"};
    QTest::newRow("the custom page") << "ZDY1" << 1 << "" << QStringList{"ZDY2", "ZDY3", "ZDY4", "ZDY5", "BitBtn1"};
    QTest::newRow("without the add right to 保存退出") << "Edit14" << 0 << "0101105" << QStringList{"BitBtn2"};
    QTest::newRow("without a save right to 取消退出") << "ZDY5" << 1 << "0101103" << QStringList{"BitBtn3"};
}

void TstCustomerEditor::enterChain()
{
    QFETCH(QString, start);
    QFETCH(int, page);
    QFETCH(QString, rights);
    QFETCH(QStringList, expected);

    if (!rights.isEmpty()) {
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
    }
    IdListCaller caller = demoList(0);
    auto ed = openOn(caller, 0);
    ed->PageControl1->setCurrentIndex(page);
    auto *first = ed->findChild<QWidget *>(start);
    QVERIFY(first);
    first->setFocus();
    QCOMPARE(focusName(), start);
    QStringList walked;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << focusName();
    }
    QCOMPARE(walked, expected);
    // Enter outside the chain does nothing (no default button saves).
    QTest::keyClick(ed->DBGridEh2, Qt::Key_Return);
    // Enter only moved the focus: nothing was saved or asked.
    QVERIFY(shown.isEmpty());
    QCOMPARE(fx->scalar(QStringLiteral("select count(*) from aa_company")).toInt(), 8);
}

void TstCustomerEditor::lookupCombosOnEnter()
{
    IdListCaller caller = demoList(0);
    auto ed = openOn(caller, 0);
    LookupBoxes *lookups = ed->findChild<LookupBoxes *>();
    QVERIFY(lookups);

    // Typing into the category box opens the tree; with no node current, Enter moves on and
    // closes it, picking nothing.
    ed->BoxType->setFocus();
    QTest::keyClicks(ed->BoxType->lineEdit(), QStringLiteral("q"));
    QVERIFY(lookups->isOpen(ed->BoxType));
    QTest::keyClick(ed->BoxType, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("BoxSalesman"));
    QVERIFY(!lookups->frameOf(ed->BoxType)->isVisible());
    QCOMPARE(lookups->id(ed->BoxType), 0);
    QCOMPARE(ed->BoxType->currentText(), QStringLiteral("q")); // left without a pick: kept as typed, for the save

    // Typing into the area box lists matching areas; Enter picks the row and goes to 联系人.
    ed->BoxArea->setFocus();
    QTest::keyClicks(ed->BoxArea->lineEdit(), QStringLiteral("g"));
    QVERIFY(lookups->isOpen(ed->BoxArea));
    QTest::keyClick(ed->BoxArea, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("Edit17"));
    QCOMPARE(lookups->id(ed->BoxArea), 1);
    QCOMPARE(ed->BoxArea->currentText(), QStringLiteral("鼓楼区"));

    // A text that names no area: Enter reports it and stays; leaving keeps it as typed (a save
    // refuses it).
    ed->BoxArea->setFocus();
    ed->BoxArea->lineEdit()->selectAll();
    QTest::keyClicks(ed->BoxArea->lineEdit(), QStringLiteral("zz"));
    QCOMPARE(lookups->id(ed->BoxArea), 0);
    QTest::keyClick(ed->BoxArea, Qt::Key_Return);
    QCOMPARE(infos(), QStringList{QStringLiteral("该区域不存在，请重新选择！")});
    QCOMPARE(focusName(), QStringLiteral("BoxArea"));
    ed->Edit17->setFocus();
    QCOMPARE(ed->BoxArea->currentText(), QStringLiteral("zz"));
    QCOMPARE(lookups->id(ed->BoxArea), 0);
}

void TstCustomerEditor::leavingWithChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("closes");

    QTest::newRow("取消退出 asks nothing") << "BitBtn3" << false << true;
    QTest::newRow("Esc asks; Cancel stays") << "Esc" << true << false;
    QTest::newRow("the close box asks; Cancel stays") << "close" << true << false;
}

void TstCustomerEditor::leavingWithChanges()
{
    QFETCH(QString, how);
    QFETCH(bool, asks);
    QFETCH(bool, closes);

    IdListCaller caller = demoList(1);
    auto ed = openOn(caller);
    ed->Edit14->setText(QStringLiteral("改过的备注"));
    answer = DialogAnswer::Cancel;
    if (how == QLatin1String("BitBtn3"))
        ed->BitBtn3->click();
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(ed->Edit14, Qt::Key_Escape);
    else
        ed->close();
    QCOMPARE(questions().size(), asks ? 1 : 0);
    QCOMPARE(ed->isVisible(), !closes);
    QVERIFY(fx->scalar(QStringLiteral("select remark from aa_company where companyid=2")).isNull());
}

void TstCustomerEditor::saveAndCloseWithoutChangeSendsNothing()
{
    IdListCaller caller = demoList(1);
    auto ed = openOn(caller);
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QVERIFY(shown.isEmpty());
    // Every save stamps updatetime: still none, so nothing was sent.
    QVERIFY(fx->scalar(QStringLiteral("select updatetime from aa_company where companyid=2")).isNull());
    QVERIFY(caller.refreshed.isEmpty());

    // The same with one change is saved, stamped and refreshed in the list, and the other
    // windows are told.
    QSignalSpy notices(&ChangeNotices(), &ChangeNoticeHub::recordChanged);
    auto again = openOn(caller);
    again->Edit4->setText(QStringLiteral("0591-87009999"));
    again->BitBtn2->click();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(), QStringLiteral("aa_company"));
    QCOMPARE(notices[0][1].toLongLong(), 2);
    QCOMPARE(notices[0][2].value<RecordChange>(), RecordChange::Saved);
    QVERIFY(!again->isVisible());
    QCOMPARE(fx->scalar(QStringLiteral("select phone from aa_company where companyid=2")).toString(), QStringLiteral("0591-87009999"));
    QVERIFY(!fx->scalar(QStringLiteral("select updatetime from aa_company where companyid=2")).isNull());
    QCOMPARE(caller.refreshed, QList<int>{2});
}

void TstCustomerEditor::checksBeforeSaving_data()
{
    QTest::addColumn<int>("editMode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("new without a name") << 0 << "Edit1" << "" << "客户名称不能为空！";
    QTest::newRow("existing with a blank code") << 1 << "Edit2" << "  " << "客户编号不能为空！";
    QTest::newRow("credit amount not a number") << 1 << "Edit21" << "abc" << "信用金额必须是不小于0的数字！";
    QTest::newRow("credit days not whole") << 1 << "Edit6" << "2.5" << "信用天数必须是不小于0的整数！";
}

void TstCustomerEditor::checksBeforeSaving()
{
    QFETCH(int, editMode);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);

    IdListCaller caller = demoList(2);
    auto ed = openOn(caller, editMode);
    // A number box is saved straight from inside it (as Yes to the question on Esc does),
    // before its exit rule could run.
    auto *box = ed->findChild<QLineEdit *>(field);
    box->setFocus();
    box->setText(value);
    ed->BitBtn2->click();
    QVERIFY(ed->isVisible());
    QCOMPARE(infos(), QStringList{message});
    QCOMPARE(focusName(), field);
    QCOMPARE(fx->scalar(QStringLiteral("select count(*) from aa_company")).toInt(), 8);
    QVERIFY(fx->scalar(QStringLiteral("select updatetime from aa_company where companyid=3")).isNull());
}

// A figure typed into a number box is taken as its user meant it or refused in the box's own
// caption; never replaced. The box is clicked, the text typed, and Tab leaves it for the next box:
// a figure grouped in thousands is read as meant and shown without its commas; a text the box
// cannot take (a fraction of days, a percentage, a comma that groups no thousands, more places
// than the field keeps, a negative figure, one beyond the books' bound) is refused there, the
// text kept and the focus back in the box. 保存退出 clicked then stores the figure taken, or
// refuses the text again in the same words with the focus in the box, and nothing is stored.
void TstCustomerEditor::numberBoxesTakeOrRefuseWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // the box's text once left
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::addColumn<QString>("stored");  // what the column then holds

    QTest::newRow("信用天数 2.5") << "Edit6" << "creditdays" << "2.5" << "2.5" << "信用天数必须是不小于0的整数！" << "";
    QTest::newRow("信用天数 1,000") << "Edit6" << "creditdays" << "1,000" << "1000" << "" << "1000";
    QTest::newRow("信用天数 -3") << "Edit6" << "creditdays" << "-3" << "-3" << "信用天数必须是不小于0的整数！" << "";
    QTest::newRow("优惠折扣 95%") << "Edit15" << "disc" << "95%" << "95%" << "优惠折扣必须是不小于0的数字！" << "";
    QTest::newRow("优惠折扣 0.95") << "Edit15" << "disc" << "0.95" << "0.95" << "" << "0.95";
    QTest::newRow("信用金额 1,235.5") << "Edit21" << "creditamt" << "1,235.5" << "1235.5" << "" << "1235.5";
    QTest::newRow("信用金额 12,345,678") << "Edit21" << "creditamt" << "12,345,678" << "12345678" << "" << "12345678";
    QTest::newRow("信用金额 1,23") << "Edit21" << "creditamt" << "1,23" << "1,23" << "信用金额必须是不小于0的数字！" << "";
    QTest::newRow("信用金额 1000,5") << "Edit21" << "creditamt" << "1000,5" << "1000,5" << "信用金额必须是不小于0的数字！" << "";
    QTest::newRow("信用金额 1.23456") << "Edit21" << "creditamt" << "1.23456" << "1.23456" << "信用金额最多保留4位小数，请重新输入！" << "";
    QTest::newRow("信用金额 -5") << "Edit21" << "creditamt" << "-5" << "-5" << "信用金额必须是不小于0的数字！" << "";
    QTest::newRow("信用金额 1e3") << "Edit21" << "creditamt" << "1e3" << "1e3" << "信用金额必须是不小于0的数字！" << "";
    QTest::newRow("信用金额 100,000,000,000") << "Edit21" << "creditamt" << "100,000,000,000" << "100,000,000,000"
                                             << "信用金额超出范围（须小于100000000000），请重新输入！" << "";
    QTest::newRow("信用金额 99999999999") << "Edit21" << "creditamt" << "99999999999" << "99999999999" << "" << "99999999999";
}

void TstCustomerEditor::numberBoxesTakeOrRefuseWhatWasTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);

    const QString read = QStringLiteral("select %1 from aa_company where companyid=3").arg(column);
    const QVariant before = fx->scalar(read);
    IdListCaller caller = demoList(2);
    auto ed = openOn(caller, 1);
    auto *edit = ed->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    xh::test::typeOver(edit, typed);
    QCOMPARE(edit->text(), shown);
    if (refusal.isEmpty()) {
        QCOMPARE(infos(), QStringList());
        QVERIFY(focusName() != box);
    } else {
        QCOMPARE(infos(), QStringList{refusal});
        QTRY_COMPARE(focusName(), box);
    }

    QTest::mouseClick(ed->BitBtn2, Qt::LeftButton);
    if (refusal.isEmpty()) {
        QCOMPARE(infos(), QStringList());
        QVERIFY(!ed->isVisible());
        QCOMPARE(fx->scalar(read).toString(), stored);
    } else {
        QCOMPARE(infos(), (QStringList{refusal, refusal}));
        QVERIFY(ed->isVisible());
        QTRY_COMPARE(focusName(), box);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(fx->scalar(read), before);
        QVERIFY(fx->scalar(QStringLiteral("select updatetime from aa_company where companyid=3")).isNull());
    }
}

void TstCustomerEditor::addressTab()
{
    IdListCaller caller = demoList(0);
    auto ed = openOn(caller); // 福州闽江饮料有限公司 with two addresses
    const QStringList loaded{QStringLiteral("福州市仓山区建新镇闽江饮料二厂"), QStringLiteral("福州市仓山区金山大道88号")};
    QCOMPARE(addressNames(ed->ClientDataSet2), loaded);

    // 修改 without a change writes nothing.
    bool seen = false;
    whenModalOpens<TForm_AA_Customer_Edit2>([](TForm_AA_Customer_Edit2 *row) { row->BitBtn2->click(); }, &seen);
    ed->SpeedButton35->click();
    QVERIFY(seen);
    QCOMPARE(ed->ClientDataSet2->changeCount(), 0);

    // 修改, then 保存新增 and 保存退出 with typed addresses: both are added, the edited row stays.
    QString shownFirst;
    whenModalOpens<TForm_AA_Customer_Edit2>(
        [&](TForm_AA_Customer_Edit2 *row) {
            shownFirst = row->Edit1->text();
            row->Edit1->setText(QStringLiteral("工业路3号"));
            row->BitBtn1->click();
            row->Edit1->setText(QStringLiteral("工业路5号"));
            row->BitBtn2->click();
        },
        &seen);
    ed->SpeedButton35->click();
    QCOMPARE(shownFirst, loaded.first());
    QCOMPARE(addressNames(ed->ClientDataSet2), (loaded + QStringList{QStringLiteral("工业路3号"), QStringLiteral("工业路5号")}));

    // 删除 asks, and takes the current row only.
    answer = DialogAnswer::Yes;
    QVERIFY(ed->ClientDataSet2->moveTo(0));
    ed->SpeedButton36->click();
    QCOMPARE(questions(), QStringList{QStringLiteral("询问|是否确定删除所有数据？")});
    QCOMPARE(ed->ClientDataSet2->recordCount(), 3);

    // The save sends the two new rows and the deletion with the customer.
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QCOMPARE(fx->scalar(QStringLiteral("select group_concat(name, '|') from (select name from aa_companyadr where companyid=1 order by name)"))
                 .toString(),
             QStringLiteral("工业路3号|工业路5号|福州市仓山区金山大道88号"));
}

void TstCustomerEditor::saveAsNewKeepsEditedAddressesAndNextSaveAddsAnother()
{
    IdListCaller caller = demoList(0);
    auto ed = openOn(caller); // customer 1 with two addresses
    bool seen = false;
    whenModalOpens<TForm_AA_Customer_Edit2>(
        [](TForm_AA_Customer_Edit2 *row) {
            row->Edit1->setText(QStringLiteral("福州市仓山区建新镇闽江饮料三厂"));
            row->BitBtn2->click();
        },
        &seen);
    ed->SpeedButton35->click(); // edits the first (current) address
    QVERIFY(seen);
    ed->Edit1->setText(QStringLiteral("闽江饮料（分厂）"));
    ed->Edit2->clear(); // the copy gets the next code
    ed->BitBtn1->click(); // 保存新增

    const QVariant copy = fx->scalar(QStringLiteral("select companyid from aa_company where name='闽江饮料（分厂）'"));
    QVERIFY(!copy.isNull());
    QCOMPARE(fx->scalar(QStringLiteral("select group_concat(name, '|') from (select name from aa_companyadr where companyid=?1 order by name)"),
                        {copy})
                 .toString(),
             QStringLiteral("福州市仓山区建新镇闽江饮料三厂|福州市仓山区金山大道88号"));
    // The customer shown before is unchanged.
    QCOMPARE(fx->scalar(QStringLiteral("select name from aa_company where companyid=1")).toString(), QStringLiteral("福州闽江饮料有限公司"));
    QCOMPARE(fx->scalar(QStringLiteral("select count(*) from aa_companyadr where companyid=1 and name like '%二厂'")).toInt(), 1);
    // The copy is the caller's new, selected row; the dialog shows a blank new customer.
    QCOMPARE(caller.listKeyAt(caller.current), copy.toInt());
    QCOMPARE(ed->EditMode, 0);
    QCOMPARE(ed->Edit1->text(), QString());
    QCOMPARE(ed->ClientDataSet2->recordCount(), 0);

    // 保存退出 with a new name adds another customer; the copy keeps its name.
    ed->Edit1->setText(QStringLiteral("闽江饮料（三号）"));
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QCOMPARE(fx->scalar(QStringLiteral("select name from aa_company where companyid=?1"), {copy}).toString(), QStringLiteral("闽江饮料（分厂）"));
    QCOMPARE(fx->scalar(QStringLiteral("select count(*) from aa_company where name='闽江饮料（三号）'")).toInt(), 1);
    QCOMPARE(fx->scalar(QStringLiteral("select count(*) from aa_company")).toInt(), 10);
}

void TstCustomerEditor::recordDeletedMeanwhile()
{
    IdListCaller caller = demoList(2);
    auto ed = openOn(caller); // customer 3
    fx->db().exec(QStringLiteral("delete from aa_company where companyid=4"));
    ed->SpeedButton2->click(); // to customer 4, gone
    QCOMPARE(infos(), QStringList{QStringLiteral("该客户已不存在，可能已被其他用户删除！")});
    QCOMPARE(caller.current, 2);
    QCOMPARE(ed->Edit1->text(), QStringLiteral("台江万达广场商户服务中心"));
    QCOMPARE(ed->CurrentId, 3);
    // The dialog still edits customer 3.
    ed->Edit17->setText(QStringLiteral("黄先生"));
    ed->BitBtn2->click();
    QCOMPARE(fx->scalar(QStringLiteral("select linkman from aa_company where companyid=3")).toString(), QStringLiteral("黄先生"));

    // Opened on a customer deleted meanwhile: the message, and the dialog closes by itself.
    shown.clear();
    fx->db().exec(QStringLiteral("delete from aa_company where companyid=5"));
    bool forced = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            forced = true;
            d->hide();
        }
    });
    guard.start(5000);
    OpenCustomerEditor(1, 5, &caller, 0, QString());
    QVERIFY(!forced);
    QCOMPARE(infos(), QStringList{QStringLiteral("该客户已不存在，可能已被其他用户删除！")});
    QVERIFY(questions().isEmpty());
}

void TstCustomerEditor::birthdayBox()
{
    BlankableDateEdit box;
    QSignalSpy edited(&box, &BlankableDateEdit::dateTextEdited);
    QVERIFY(box.isBlank());
    QCOMPARE(box.dateText(), QString());
    QCOMPARE(box.text(), BlankableDateEdit::BlankText);
    box.setDateText(QStringLiteral("1980-05-06 00:00:00"));
    QCOMPARE(box.dateText(), QStringLiteral("1980-05-06"));
    QCOMPARE(edited.count(), 0); // set by the program
    QTest::keyClick(&box, Qt::Key_Backspace);
    QVERIFY(box.isBlank());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.last().at(0).toString(), QString());
    // A step from a blank box starts at today.
    box.stepBy(1);
    QCOMPARE(box.dateText(), xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(edited.last().at(0).toString(), xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
    box.setDateText(QStringLiteral("not a date"));
    QVERIFY(box.isBlank());

    // The calendar of a blank box opens on today's month, not on the stand-in date; the
    // calendar is made when the box is first used.
    BlankableDateEdit blank;
    blank.show();
    QVERIFY(QTest::qWaitForWindowExposed(&blank));
    // A click on the box's arrow opens its calendar.
    QTest::mouseClick(&blank, Qt::LeftButton, {}, QPoint(blank.width() - 6, blank.height() / 2));
    QCalendarWidget *calendar = blank.calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), xh::test::testDay().year());
    QCOMPARE(calendar->monthShown(), xh::test::testDay().month());
    calendar->window()->hide();
}

void TstCustomerEditor::presetCategory()
{
    // A new customer preset with the caller's category shows it and counts it as no change.
    IdListCaller caller = demoList(0);
    auto ed = std::make_unique<TForm_AA_Customer_Edit1>();
    ed->setOpening({0, 0, &caller, 5, QStringLiteral("个人客户")});
    ed->show();
    QCOMPARE(ed->BoxType->currentText(), QStringLiteral("个人客户"));
    QVERIFY(!ed->recordChanged());
    ed->close();
    QVERIFY(!ed->isVisible());
    QVERIFY(shown.isEmpty());

    // Saved with a name, the customer is in that category; the next blank customer keeps it.
    ed->show();
    ed->Edit1->setText(QStringLiteral("王先生"));
    ed->BitBtn1->click();
    QCOMPARE(fx->scalar(QStringLiteral("select customertypeid from aa_company where name='王先生'")).toInt(), 5);
    QCOMPARE(ed->BoxType->currentText(), QStringLiteral("个人客户"));
    QVERIFY(!ed->recordChanged());
}

void TstCustomerEditor::websiteButton()
{
    QList<QUrl> opened;
    xh::desktop::ScopedOpenHandler handler([&opened](const xh::desktop::OpenRequest &r) {
        opened << r.url;
        return true;
    });
    IdListCaller caller = demoList(0);
    auto ed = openOn(caller);
    ed->Edit12->clear();
    ed->SpBCustomer1->click();
    QVERIFY(opened.isEmpty());
    ed->Edit12->setText(QStringLiteral("www.xhsoft.cn"));
    ed->SpBCustomer1->click();
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.xhsoft.cn"))});
    // Only web addresses are opened, never a program or a file.
    ed->Edit12->setText(QStringLiteral("file:///etc/passwd"));
    ed->SpBCustomer1->click();
    QCOMPARE(opened.size(), 1);
}

QTEST_MAIN(TstCustomerEditor)
#include "tst_customereditor.moc"
