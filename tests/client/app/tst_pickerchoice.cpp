// 确定 of every picker with a keyword box takes what the operator did last. A row clicked after
// something was typed or pasted into the keyword box is the choice; a keyword typed and not
// searched is searched first, and then the one row found is taken (ticked, in a picker that
// ticks), none found is said in the picker's own words with the picker open and the text kept
// in its box, several found are listed for the operator's pick. The same cases over every
// picker of one row and every picker that ticks, against a real server, typed, pasted and
// clicked as an operator does; in a picker that ticks, a keyword typed after the ticks is
// searched first and ticks made after a keyword are taken; and the rule over generated
// sequences of typing, clicks, ticks and searches in both pickers of 送货员.
#include "dictionaryfixture.h"
#include "guiinput.h"
#include "listticks.h"
#include "modal.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/masterdata/customers/Aa_customer_edit1.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/masterdata/customers/SuppliersRegistration.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/pickers/Aa_company_select1.h"
#include "client/pickers/Aa_customer_select1.h"
#include "client/pickers/Aa_provider_select1.h"
#include "client/pickers/Aa_provider_select2.h"
#include "client/pickers/Aa_provider_select3.h"
#include "client/pickers/StaffPickers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <memory>

using namespace xh::client;

namespace {

// A picker as made by its opener, before it is shown: the list frame, its 确定, whether it
// ticks, and the field that names its rows in the cases.
struct ChoicePicker {
    std::unique_ptr<ListFrame> list;
    QAbstractButton *ok = nullptr;
    bool ticks = false;
    QString field;
};

template <class Picker>
ChoicePicker choicePickerOf(std::unique_ptr<Picker> p, bool ticks, const char *field)
{
    QAbstractButton *ok = p->ToolButton1;
    return {std::move(p), ok, ticks, QString::fromLatin1(field)};
}

ChoicePicker makeChoicePicker(const QString &which)
{
    if (which == QStringLiteral("选择客户"))
        return choicePickerOf(std::make_unique<TForm_AA_Customer_Select1>(), false, "tablecode");
    if (which == QStringLiteral("选择厂商"))
        return choicePickerOf(std::make_unique<TForm_AA_Provider_Select1>(), false, "tablecode");
    if (which == QStringLiteral("选择往来单位"))
        return choicePickerOf(std::make_unique<TForm_AA_Company_Select1>(), false, "tablecode");
    if (which == QStringLiteral("选择送货员")) {
        auto p = std::make_unique<TForm_AA_Staff_Select1>();
        p->SelectMode = 0;
        return choicePickerOf(std::move(p), false, "tablecode");
    }
    if (which == QStringLiteral("选择外协厂商 of a product")) {
        auto p = std::make_unique<TForm_AA_Provider_Select3>();
        p->GoodsId = 900;
        return choicePickerOf(std::move(p), false, "by_providerno");
    }
    if (which == QStringLiteral("选择仓库"))
        return choicePickerOf(std::make_unique<TForm_AA_Store_Select2>(), false, "name");
    if (which == QStringLiteral("选择送货员 (ticks)")) {
        auto p = std::make_unique<TForm_AA_Staff_Select2>();
        p->SelectMode = 0;
        return choicePickerOf(std::move(p), true, "tablecode");
    }
    if (which == QStringLiteral("选择外协厂商 (ticks)"))
        return choicePickerOf(std::make_unique<TForm_AA_Provider_Select2>(), true, "tablecode");
    if (which == QStringLiteral("选择部门 (ticks)"))
        return choicePickerOf(std::make_unique<TForm_AA_Department_Select1>(), true, "name");
    if (which == QStringLiteral("选择仓库 (ticks)"))
        return choicePickerOf(std::make_unique<TForm_AA_Store_Select1>(), true, "name");
    return {};
}

// Each picker's cases: a keyword pasted and a row clicked after it; a name of one row, of none
// (and the picker's words), of several (those listed, and the one then picked).
struct ChoiceCases {
    const char *picker;
    const char *pasted, *clicked;
    const char *one, *oneRow;
    const char *none, *words;
    const char *several, *listed, *picked; // listed: the rows' names joined by ","
};
const ChoiceCases choiceCases[] = {
    {"选择客户", "福州", "KH0004", "永辉超市晋安店", "KH0004", "福州无此客户", "该客户不存在，请重新选择！", "王小明", "KH0005,KH0021", "KH0021"},
    {"选择厂商", "福州", "GY0032", "福州鑫彩喷绘材料商行", "GY0001", "福州无此厂", "该厂商不存在，请重新选择！", "福州精工标识加工厂",
     "GY0002,GY0031", "GY0031"},
    {"选择往来单位", "福州", "KH0003", "鼓楼区文化体育局", "KH0002", "无此单位", "该往来单位不存在，请重新选择！", "王小明", "KH0005,KH0021",
     "KH0021"},
    {"选择送货员", "王", "010", "刘送货", "010", "李设计", "该送货员不存在，请重新选择！", "王制作", "004,009", "009"},
    {"选择外协厂商 of a product", "福州", "GY0032", "福州华艺亚克力加工厂", "GY0032", "福州鑫彩喷绘材料商行", "该外协厂商不存在，请重新选择！",
     "福州精工标识加工厂", "GY0002,GY0031", "GY0031"},
    {"选择仓库", "成品", "原料仓库", "成品仓库", "成品仓库", "冷库", "该仓库不存在，请重新选择！", "仓库", "原料仓库,成品仓库", "成品仓库"},
    {"选择送货员 (ticks)", "王", "010", "刘送货", "010", "李设计", "该送货员不存在，请重新选择！", "王制作", "004,009", "009"},
    {"选择外协厂商 (ticks)", "福州", "GY0032", "福州华艺亚克力加工厂", "GY0032", "福州鑫彩喷绘材料商行", "该外协厂商不存在，请重新选择！",
     "福州精工标识加工厂", "GY0002,GY0031", "GY0031"},
    {"选择部门 (ticks)", "部", "制作部", "设计部", "设计部", "仓储部", "该部门不存在，请重新选择！", "业务", "业务部,业务二部", "业务二部"},
    {"选择仓库 (ticks)", "成品", "原料仓库", "成品仓库", "成品仓库", "冷库", "该仓库不存在，请重新选择！", "仓库", "原料仓库,成品仓库", "成品仓库"},
};

// The field of every row as shown.
QStringList choiceShownValues(const ListFrame &list, const QString &field)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, field);
    return out;
}

// What the picker hands its opener once closed: the selected row, or the ticked ones.
QStringList choiceTakenValues(const ChoicePicker &p)
{
    if (!p.list->Accepted)
        return {};
    if (!p.ticks) {
        const int row = p.list->selectedRow();
        return row >= 0 ? QStringList{p.list->fieldText(row, p.field)} : QStringList();
    }
    QStringList out;
    for (int r : p.list->tickedRows())
        out << p.list->fieldText(r, p.field);
    return out;
}

// The keyword box's text replaced as the operator replaces it: selected, then typed key by key
// or pasted whole.
void putChoiceKeyword(QLineEdit *box, const QString &text, bool pasted)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        xh::test::typeText(box, text);
    }
}

void clickChoiceRow(ListFrame &list, const QString &field, const QString &value)
{
    const int row = int(choiceShownValues(list, field).indexOf(value));
    QVERIFY2(row >= 0, qPrintable(value));
    xh::test::clickRow(list.ListView1, row);
    QCOMPARE(list.selectedRow(), row);
}

// After a keyword of several rows: they are listed (nothing said, the focus in the list), and
// the row then clicked is what the next 确定 takes.
void severalListedThenPicked(ChoicePicker &p, const ChoiceCases &c, const xh::test::Boxes &boxes)
{
    QCOMPARE(boxes.shown, QStringList());
    QStringList listed = choiceShownValues(*p.list, p.field);
    listed.sort();
    QStringList expected = QString::fromUtf8(c.listed).split(QLatin1Char(','));
    expected.sort();
    QCOMPARE(listed, expected);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.list->ListView1));
    if (p.ticks)
        QVERIFY(p.list->tickedRows().isEmpty());
    clickChoiceRow(*p.list, p.field, QString::fromUtf8(c.picked));
    QTest::mouseClick(p.ok, Qt::LeftButton);
    QCOMPARE(boxes.shown, QStringList());
    QVERIFY(!p.list->isVisible());
    QCOMPARE(choiceTakenValues(p), QStringList{QString::fromUtf8(c.picked)});
}

} // namespace

class TstPickerChoice : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::CustomerFixture> f;

    ChoicePicker shown(const QString &which)
    {
        ChoicePicker p = makeChoicePicker(which);
        if (!p.list)
            return p;
        p.list->show();
        QApplication::setActiveWindow(p.list.get());
        if (!QTest::qWaitForWindowActive(p.list.get()))
            qWarning("the picker did not become active");
        return p;
    }

    static void addPickerRows()
    {
        QTest::addColumn<int>("at");
        for (int i = 0; i < int(std::size(choiceCases)); ++i)
            QTest::newRow(choiceCases[i].picker) << i;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::CustomerFixture>();
        RegisterCustomerForms(Forms());
        RegisterSupplierForms(Forms());
        // Two customers and two outsourcers of one name, three delivery men of whom two share a
        // name, a product with three outsourcers' prices, two warehouses, a fifth department.
        f->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, namecode, customertypeid, customer, startdate) values "
            "(21, 'KH0021', '王小明', 'WXM', 5, 1, '2017-08-01');"
            "insert into aa_company (companyid, tablecode, name, namecode, providertypeid, provider, outflag, startdate) values "
            "(31, 'GY0031', '福州精工标识加工厂', 'FZJGBSJGC', 2, 0, 1, '2017-08-01'),"
            "(32, 'GY0032', '福州华艺亚克力加工厂', 'FZHYYKLJGC', 2, 0, 1, '2017-08-01');"
            "insert into aa_staff (staffid, tablecode, name, namecode, departmentid, express, useflag) values "
            "(9, '009', '王制作', 'WZZ', 3, 1, 0), (10, '010', '刘送货', 'LSH', 1, 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, calctype) values (900, 'CP0900', '测试灯箱', 'CSDX', 1, 0);"
            "insert into aa_goodsproviderprice (goodsid, providerid, price) values (900, 8, 350), (900, 31, 360), (900, 32, 380);"
            "insert into aa_store (storeid, tablecode, name, namecode) values (901, '901', '原料仓库', 'YLCK'), (902, '902', '成品仓库', 'CPCK');"
            "insert into aa_department (departmentid, tablecode, name, namecode) values (5, '05', '业务二部', 'YWEB');"));
    }
    void cleanupTestCase() { f.reset(); }

    // A keyword pasted and not searched, then a row clicked: 确定 takes the row clicked.
    void aRowClickedAfterTheKeywordIsTaken_data() { addPickerRows(); }
    void aRowClickedAfterTheKeywordIsTaken()
    {
        QFETCH(int, at);
        const ChoiceCases &c = choiceCases[at];
        ChoicePicker p = shown(QString::fromUtf8(c.picker));
        QVERIFY(p.list);
        xh::test::Boxes boxes;
        putChoiceKeyword(p.list->Edit1, QString::fromUtf8(c.pasted), true);
        clickChoiceRow(*p.list, p.field, QString::fromUtf8(c.clicked));
        QTest::mouseClick(p.ok, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(!p.list->isVisible());
        QCOMPARE(choiceTakenValues(p), QStringList{QString::fromUtf8(c.clicked)});
    }

    // A name typed (or pasted) and 确定 clicked at once: the one row of that name is taken.
    void aNameOfOneRowIsTaken_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("pasted");
        for (int i = 0; i < int(std::size(choiceCases)); ++i) {
            QTest::addRow("%s, typed", choiceCases[i].picker) << i << false;
            QTest::addRow("%s, pasted", choiceCases[i].picker) << i << true;
        }
    }
    void aNameOfOneRowIsTaken()
    {
        QFETCH(int, at);
        QFETCH(bool, pasted);
        const ChoiceCases &c = choiceCases[at];
        ChoicePicker p = shown(QString::fromUtf8(c.picker));
        QVERIFY(p.list);
        xh::test::Boxes boxes;
        putChoiceKeyword(p.list->Edit1, QString::fromUtf8(c.one), pasted);
        QTest::mouseClick(p.ok, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(!p.list->isVisible());
        QCOMPARE(choiceTakenValues(p), QStringList{QString::fromUtf8(c.oneRow)});
    }

    // A name no row has: said in the picker's words, the picker open with the rows it showed,
    // the name in its box and the focus there; nothing taken.
    void aNameOfNoRowIsSaid_data() { addPickerRows(); }
    void aNameOfNoRowIsSaid()
    {
        QFETCH(int, at);
        const ChoiceCases &c = choiceCases[at];
        ChoicePicker p = shown(QString::fromUtf8(c.picker));
        QVERIFY(p.list);
        const QStringList before = choiceShownValues(*p.list, p.field);
        xh::test::Boxes boxes;
        putChoiceKeyword(p.list->Edit1, QString::fromUtf8(c.none), false);
        QTest::mouseClick(p.ok, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QString::fromUtf8(c.words)});
        QVERIFY(p.list->isVisible());
        QVERIFY(!p.list->Accepted);
        QCOMPARE(p.list->Edit1->text(), QString::fromUtf8(c.none));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.list->Edit1));
        QCOMPARE(choiceShownValues(*p.list, p.field), before);
        if (p.ticks)
            QVERIFY(p.list->tickedRows().isEmpty());
    }

    // A name several rows answer: they are listed and the picker waits, nothing said; the row
    // then clicked is taken by the next 确定.
    void aNameOfSeveralRowsWaitsForThePick_data() { addPickerRows(); }
    void aNameOfSeveralRowsWaitsForThePick()
    {
        QFETCH(int, at);
        const ChoiceCases &c = choiceCases[at];
        ChoicePicker p = shown(QString::fromUtf8(c.picker));
        QVERIFY(p.list);
        xh::test::Boxes boxes;
        putChoiceKeyword(p.list->Edit1, QString::fromUtf8(c.several), false);
        QTest::mouseClick(p.ok, Qt::LeftButton);
        QVERIFY(p.list->isVisible());
        QVERIFY(!p.list->Accepted);
        severalListedThenPicked(p, c, boxes);
    }

    // In a picker that ticks, a keyword typed after the ticks is the operator's last act: it is
    // searched first. The one row it finds is ticked and taken (not the row ticked before it); a
    // keyword of no row is said in the picker's words, the picker open with its rows and the
    // ticks as they were, the keyword in its box; a keyword of several rows lists them for his
    // pick, and the row then clicked is the one taken.
    void aKeywordTypedAfterTheTicksIsSearchedFirst_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("found"); // what the keyword finds: one, none, several
        for (int i = 0; i < int(std::size(choiceCases)); ++i)
            if (QString::fromUtf8(choiceCases[i].picker).endsWith(QStringLiteral("(ticks)")))
                for (const char *found : {"one", "none", "several"})
                    QTest::addRow("%s, %s", choiceCases[i].picker, found) << i << QString::fromLatin1(found);
    }
    void aKeywordTypedAfterTheTicksIsSearchedFirst()
    {
        QFETCH(int, at);
        QFETCH(QString, found);
        const ChoiceCases &c = choiceCases[at];
        ChoicePicker p = shown(QString::fromUtf8(c.picker));
        QVERIFY(p.list);
        // A row ticked by its check box, other than the one the keyword names.
        const QStringList before = choiceShownValues(*p.list, p.field);
        const QString oneRow = QString::fromUtf8(c.oneRow);
        const auto other = std::find_if(before.begin(), before.end(), [&oneRow](const QString &v) { return v != oneRow; });
        QVERIFY(other != before.end());
        const QString ticked = *other;
        const int row = int(before.indexOf(ticked));
        QTest::mouseClick(p.list->ListView1->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(p.list->ListView1, row));
        QVERIFY(p.list->isTicked(row));
        xh::test::Boxes boxes;
        const QString keyword = QString::fromUtf8(found == QLatin1String("one") ? c.one : found == QLatin1String("none") ? c.none : c.several);
        putChoiceKeyword(p.list->Edit1, keyword, false);
        QTest::mouseClick(p.ok, Qt::LeftButton);
        if (found == QLatin1String("one")) {
            QCOMPARE(boxes.shown, QStringList());
            QVERIFY(!p.list->isVisible());
            QCOMPARE(choiceTakenValues(p), QStringList{oneRow});
            return;
        }
        QVERIFY(p.list->isVisible());
        QVERIFY(!p.list->Accepted);
        QCOMPARE(p.list->Edit1->text(), keyword);
        if (found == QLatin1String("none")) {
            QCOMPARE(boxes.shown, QStringList{QString::fromUtf8(c.words)});
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.list->Edit1));
            QCOMPARE(choiceShownValues(*p.list, p.field), before);
            QCOMPARE(p.list->tickedRows(), QList<int>{row});
            return;
        }
        severalListedThenPicked(p, c, boxes);
    }

    // Rows ticked after a keyword was typed are the last act: 确定 takes them, the keyword is
    // not searched (a keyword of no row says nothing).
    void ticksAfterAKeywordAreTaken_data()
    {
        QTest::addColumn<int>("at");
        for (int i = 0; i < int(std::size(choiceCases)); ++i)
            if (QString::fromUtf8(choiceCases[i].picker).endsWith(QStringLiteral("(ticks)")))
                QTest::newRow(choiceCases[i].picker) << i;
    }
    void ticksAfterAKeywordAreTaken()
    {
        QFETCH(int, at);
        const ChoiceCases &c = choiceCases[at];
        ChoicePicker p = shown(QString::fromUtf8(c.picker));
        QVERIFY(p.list);
        xh::test::Boxes boxes;
        putChoiceKeyword(p.list->Edit1, QString::fromUtf8(c.none), false);
        const int row = int(choiceShownValues(*p.list, p.field).indexOf(QString::fromUtf8(c.clicked)));
        QVERIFY(row >= 0);
        QTest::mouseClick(p.list->ListView1->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(p.list->ListView1, row));
        QVERIFY(p.list->isTicked(row));
        QTest::mouseClick(p.ok, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(!p.list->isVisible());
        QCOMPARE(choiceTakenValues(p), QStringList{QString::fromUtf8(c.clicked)});
    }

    // A record added through the picker's 新增 is the operator's last act: 确定 takes it, not the
    // keyword typed before it and not searched (which names another row). The pickers of partners
    // that add one: customers and suppliers.
    void aRecordAddedThroughNewIsTaken_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("keyword"); // names one row, another than the one added
        QTest::addColumn<QString>("name");    // of the record added
        QTest::newRow("选择客户") << "选择客户" << "永辉超市晋安店" << "福州新增客户";
        QTest::newRow("选择厂商") << "选择厂商" << "福州鑫彩喷绘材料商行" << "福州新增厂商";
    }
    void aRecordAddedThroughNewIsTaken()
    {
        QFETCH(QString, picker);
        QFETCH(QString, keyword);
        QFETCH(QString, name);
        ChoicePicker p = shown(picker);
        QVERIFY(p.list);
        auto *partners = qobject_cast<PartnerPicker *>(p.list.get());
        QVERIFY(partners);
        xh::test::Boxes boxes;
        putChoiceKeyword(p.list->Edit1, keyword, false);
        bool seen = false;
        xh::test::whenModalOpens<CompanyRecordDialog>(
            [name](CompanyRecordDialog *editor) {
                xh::test::typeText(editor->Edit1, name);
                QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(partners->ToolButton7, Qt::LeftButton);
        QVERIFY(seen);
        const QString added = f->db().scalar(QStringLiteral("select tablecode from aa_company where name=?1"), {name}).toString();
        QVERIFY(!added.isEmpty());
        QCOMPARE(p.list->fieldText(p.list->selectedRow(), p.field), added);
        QTest::mouseClick(p.ok, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(!p.list->isVisible());
        QCOMPARE(choiceTakenValues(p), QStringList{added});
    }

    // Generated sequences of what an operator does in 选择送货员 (a keyword typed or pasted, a row
    // clicked, 查询, 确定), each 确定's outcome against the rule: the row last clicked, or the
    // keyword not yet searched searched (one row taken, none said, several listed), or the
    // selected row as the last search or load left it. In the picker of 送货员 that ticks, rows
    // ticked and unticked by their check boxes besides: the keyword typed after them searched
    // first (one row taken alone, none said with the ticks kept, several listed), else the rows
    // ticked, else the row clicked last, else nothing.
    void theLastActDecidesOverGeneratedSequences_data()
    {
        QTest::addColumn<bool>("ticks");
        QTest::newRow("选择送货员") << false;
        QTest::newRow("选择送货员 (ticks)") << true;
    }
    void theLastActDecidesOverGeneratedSequences()
    {
        QFETCH(bool, ticks);
        struct StaffRow {
            QString code, name, namecode, department, departmentCode;
        };
        const QList<StaffRow> rows{{"004", "王制作", "WZZ", "制作部", "03"}, {"009", "王制作", "WZZ", "制作部", "03"},
                                   {"010", "刘送货", "LSH", "业务部", "01"}};
        const auto search = [&rows](const QString &k) {
            QStringList found;
            for (const StaffRow &r : rows)
                for (const QString &v : {r.code, r.name, r.namecode, r.department, r.departmentCode})
                    if (v.contains(k, Qt::CaseInsensitive)) {
                        found << r.code;
                        break;
                    }
            return found;
        };
        const QStringList keywords{"王", "王制作", "刘送货", "刘", "李设计", "制作部", "01", "wzz", "009", "无此人", "送货"};
        QRandomGenerator random(ticks ? 20261218 : 20260122);
        for (int sequence = 0; sequence < 30; ++sequence) {
            const QString tag = QStringLiteral("sequence %1").arg(sequence);
            ChoicePicker p = shown(ticks ? QStringLiteral("选择送货员 (ticks)") : QStringLiteral("选择送货员"));
            QVERIFY(p.list);
            xh::test::Boxes boxes;
            // The model: rows shown, the selected one, the rows ticked, the text in the box, what
            // was searched last, and the last act (0 none, 1 typed, 2 a row, 3 ticks).
            QStringList shownRows = search(QString());
            int selected = 0;
            QSet<QString> tickedRows;
            QString text, searched;
            int last = 0;
            QStringList acts;
            bool open = true;
            for (int round = 0; round < 3 && open; ++round) {
                const int count = 1 + int(random.bounded(4));
                for (int a = 0; a < count; ++a) {
                    const int kind = int(random.bounded(ticks ? 5 : 4));
                    if (kind <= 1) {
                        text = keywords[int(random.bounded(keywords.size()))];
                        putChoiceKeyword(p.list->Edit1, text, kind == 1);
                        last = 1;
                        acts << (kind == 1 ? QStringLiteral("paste ") : QStringLiteral("type ")) + text;
                    } else if (kind == 2 && !shownRows.isEmpty()) {
                        selected = int(random.bounded(shownRows.size()));
                        xh::test::clickRow(p.list->ListView1, selected);
                        last = 2;
                        acts << QStringLiteral("click ") + shownRows[selected];
                    } else if (kind == 4 && !shownRows.isEmpty()) {
                        selected = int(random.bounded(shownRows.size()));
                        QTest::mouseClick(p.list->ListView1->viewport(), Qt::LeftButton, {},
                                          xh::test::checkBoxOfRow(p.list->ListView1, selected));
                        const QString code = shownRows[selected];
                        if (tickedRows.contains(code))
                            tickedRows.remove(code);
                        else
                            tickedRows.insert(code);
                        last = 3;
                        acts << QStringLiteral("tick ") + code;
                    } else {
                        QTest::mouseClick(p.list->SpeedButton3, Qt::LeftButton);
                        shownRows = search(text);
                        selected = 0;
                        tickedRows.clear();
                        searched = text;
                        last = 0;
                        acts << QStringLiteral("查询");
                    }
                }
                acts << QStringLiteral("确定");
                boxes.shown.clear();
                QTest::mouseClick(p.ok, Qt::LeftButton);
                const QString trail = tag + QStringLiteral(": ") + acts.join(QStringLiteral(", "));
                if (last == 1 && !text.isEmpty() && text != searched) {
                    const QStringList found = search(text);
                    QStringList named;
                    for (const QString &code : found)
                        for (const StaffRow &r : rows)
                            if (r.code == code && r.name == text)
                                named << code;
                    if (found.isEmpty()) {
                        QVERIFY2(p.list->isVisible(), qPrintable(trail));
                        QCOMPARE(boxes.shown, QStringList{QStringLiteral("该送货员不存在，请重新选择！")});
                        QVERIFY2(choiceShownValues(*p.list, p.field) == shownRows, qPrintable(trail));
                        if (ticks) {
                            QStringList nowTicked;
                            for (int r : p.list->tickedRows())
                                nowTicked << p.list->fieldText(r, p.field);
                            QVERIFY2(QSet<QString>(nowTicked.begin(), nowTicked.end()) == tickedRows, qPrintable(trail));
                        }
                        selected = 0; // the rows read again
                        continue;
                    }
                    if (found.size() == 1 || named.size() == 1) {
                        const QString taken = found.size() == 1 ? found.first() : named.first();
                        QVERIFY2(!p.list->isVisible(), qPrintable(trail));
                        QVERIFY2(choiceTakenValues(p) == QStringList{taken}, qPrintable(trail + QStringLiteral(" → ") + taken));
                        open = false;
                        continue;
                    }
                    QVERIFY2(p.list->isVisible(), qPrintable(trail));
                    QVERIFY2(boxes.shown.isEmpty(), qPrintable(trail));
                    shownRows = found;
                    tickedRows.clear();
                    QVERIFY2(choiceShownValues(*p.list, p.field) == shownRows, qPrintable(trail));
                    selected = named.isEmpty() ? 0 : int(found.indexOf(named.first()));
                    QVERIFY2(p.list->selectedRow() == selected, qPrintable(trail));
                    searched = text;
                    last = 0;
                    continue;
                }
                QVERIFY2(boxes.shown.isEmpty(), qPrintable(trail));
                QVERIFY2(!p.list->isVisible(), qPrintable(trail));
                QStringList expected;
                if (!ticks) {
                    if (!shownRows.isEmpty())
                        expected << shownRows[selected];
                } else if (!tickedRows.isEmpty()) {
                    for (const QString &code : std::as_const(shownRows))
                        if (tickedRows.contains(code))
                            expected << code;
                } else if (last == 2) {
                    expected << shownRows[selected];
                }
                QVERIFY2(choiceTakenValues(p) == expected, qPrintable(trail + QStringLiteral(" → ") + expected.join(QLatin1Char(','))));
                open = false;
            }
        }
    }
};

QTEST_MAIN(TstPickerChoice)
#include "tst_pickerchoice.moc"
