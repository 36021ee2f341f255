// The record dialog of the dictionary family against the real server, offscreen: the
// server's refusals shown as they come, the checks before a save, 保存新增 followed by 保存退出,
// changes the operator may not save, the settlement method's account box, the locked
// system roles, the mnemonic code and the Enter key; a rate typed and refused where it is typed.
#include "dictionaryfixture.h"

#include "client/frames/lists/ListSort.h"
#include "client/masterdata/dictionaries/DictionaryList.h"
#include "client/masterdata/dictionaries/DictionaryRecord.h"
#include "common/money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::DictionaryFixture;
using xh::test::fieldsOf;
using xh::test::rowNamed;

namespace {

QLineEdit *edit(QWidget *d, const char *name)
{
    return d->findChild<QLineEdit *>(QString::fromLatin1(name));
}

QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

} // namespace

class TstDictionaryRecords : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DictionaryFixture> f;

    // The list of the member, shown, with the row of the name selected (none: the first).
    std::unique_ptr<DictionaryListDialog> openList(DictionaryKind kind, const QString &selected = QString())
    {
        auto list = std::make_unique<DictionaryListDialog>(Dictionary(kind), nullptr);
        list->show();
        if (!selected.isEmpty())
            list->selectRow(rowNamed(*list, selected));
        return list;
    }
    // A record dialog on the list's selected row (editMode 1) or a new record, shown and active.
    std::unique_ptr<DictionaryRecordDialog> openRecord(DictionaryListDialog &list, int editMode)
    {
        auto d = std::make_unique<DictionaryRecordDialog>(list.member(), &list);
        d->EditMode = editMode;
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d.get()))
            qWarning("record dialog not active");
        return d;
    }

private slots:
    void init() { f = std::make_unique<DictionaryFixture>(); }
    void cleanup() { f.reset(); }

    void aDuplicateNameShowsTheServersText()
    {
        auto list = openList(DictionaryKind::ChargeAccount, QStringLiteral("建设银行一般户"));
        const QStringList before = fieldsOf(*list);
        auto d = openRecord(*list, 1);
        edit(d.get(), "Edit1")->setText(QStringLiteral("工商银行基本户"));
        Boxes boxes;
        d->BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("账户名称已存在，请重新输入！")});
        QVERIFY(d->isVisible());
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        QCOMPARE(fieldsOf(*list), before);
        QCOMPARE(f->scalar(QStringLiteral("select name from aa_chargeaccount where chargeaccountid=3")).toString(),
                 QStringLiteral("建设银行一般户"));
    }

    void aNewRecordIsAppendedAndTheDialogCleared()
    {
        auto list = openList(DictionaryKind::ChargeAccount);
        const int rows = list->listRowCount();
        auto d = openRecord(*list, 0);
        edit(d.get(), "Edit1")->setText(QStringLiteral("工行"));
        edit(d.get(), "Edit2")->setText(QStringLiteral("gh"));
        d->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        Boxes boxes;
        d->BitBtn1->click();
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(f->count(QStringLiteral("aa_chargeaccount"), QStringLiteral("name='工行' and namecode='gh' and typeflag=1 and useflag=1")), 1);
        // The row as the server keeps it, selected, drawn as stopped.
        QCOMPARE(list->listRowCount(), rows + 1);
        const int row = list->selectedRow();
        QCOMPARE(list->fieldText(row, QStringLiteral("name")), QStringLiteral("工行"));
        QCOMPARE(list->fieldText(row, QStringLiteral("by_typeflag")), QStringLiteral("银行"));
        QCOMPARE(list->fieldText(row, QStringLiteral("by_useflag")), QStringLiteral("√"));
        QCOMPARE(list->shownModel()->index(row, 1).data(Qt::ForegroundRole).value<QBrush>().color(), ListStoppedColour);
        // The dialog is a blank new record: closing asks nothing.
        QCOMPARE(edit(d.get(), "Edit1")->text(), QString());
        QVERIFY(!d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked());
        d->close();
        QVERIFY(!d->isVisible());
        QVERIFY(boxes.shown.isEmpty());
    }

    // 保存新增 on an edited row adds a new record and leaves a blank new record: a following
    // 保存退出 adds another and never overwrites the one just added.
    void saveAsNewThenSaveAndCloseNeverOverwrites()
    {
        auto list = openList(DictionaryKind::ChargeAccount, QStringLiteral("现金"));
        auto d = openRecord(*list, 1);
        edit(d.get(), "Edit1")->setText(QStringLiteral("备用金"));
        edit(d.get(), "Edit2")->setText(QStringLiteral("BYJ"));
        Boxes boxes;
        d->BitBtn1->click();
        QCOMPARE(d->EditMode, 0);
        QCOMPARE(edit(d.get(), "Edit1")->text(), QString());
        edit(d.get(), "Edit1")->setText(QStringLiteral("零用金"));
        edit(d.get(), "Edit2")->setText(QStringLiteral("LYJ"));
        d->BitBtn2->click();
        QVERIFY(!d->isVisible());
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(name, '|') from (select name from aa_chargeaccount "
                                          "where name in ('现金', '备用金', '零用金') order by chargeaccountid)"))
                     .toString(),
                 QStringLiteral("现金|备用金|零用金"));
        QVERIFY(fieldsOf(*list).contains(QStringLiteral("备用金")));
        QVERIFY(fieldsOf(*list).contains(QStringLiteral("零用金")));
    }

    // Changes the operator may not save (no edit right after stepping to a row) are not
    // dropped silently: he is asked, and No keeps the dialog open.
    void changesThatCannotBeSavedAreNotDroppedSilently_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("No stays") << false;
        QTest::newRow("Yes drops") << true;
    }
    void changesThatCannotBeSavedAreNotDroppedSilently()
    {
        QFETCH(bool, drop);
        auto list = openList(DictionaryKind::Store, QStringLiteral("材料仓"));
        DictionaryFixture::operatorWithRights(QStringLiteral("0100504"));
        auto d = openRecord(*list, 0);
        QVERIFY(d->BitBtn1->isEnabled());
        QVERIFY(!d->BitBtn2->isEnabled());
        d->SpeedButton1->click(); // the row above, in edit mode
        QCOMPARE(d->EditMode, 1);
        const QString shownName = edit(d.get(), "Edit1")->text();
        QVERIFY(!shownName.isEmpty());
        edit(d.get(), "Edit3")->setText(QStringLiteral("改过的备注"));
        Boxes boxes(drop ? DialogAnswer::Yes : DialogAnswer::No);
        d->close();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|") + MasterDialogBase::UnsaveableQuestion});
        QCOMPARE(d->isVisible(), !drop);
        QCOMPARE(f->count(QStringLiteral("aa_store"), QStringLiteral("remark='改过的备注'")), 0);
    }

    // 前一记录 and 后一记录 always end on a row of the list, in edit mode: a new record at either
    // end shows the end's row, one with no row selected the nearest end; an existing record at
    // the end stays; an empty list does nothing. A save then updates the row shown.
    void stepsEndInEditMode_data() { xh::test::addEdgeStepRows(); }
    void stepsEndInEditMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, selected);
        QFETCH(bool, next);
        QFETCH(QString, shown);
        auto list = openList(DictionaryKind::Store);
        const QStringList names = fieldsOf(*list);
        QVERIFY(names.size() > 2);
        const int selectedRow = xh::test::edgeStepRow(selected, int(names.size()));
        const int shownRow = xh::test::edgeStepRow(shown, int(names.size()));
        list->selectRow(selectedRow);
        auto d = openRecord(*list, mode);
        Boxes boxes;
        (next ? d->SpeedButton2 : d->SpeedButton1)->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(d->EditMode, 1);
        QCOMPARE(list->selectedRow(), shownRow);
        QCOMPARE(edit(d.get(), "Edit1")->text(), names.at(shownRow));
        QCOMPARE(d->RecordId, list->keyAt(shownRow));
        edit(d.get(), "Edit3")->setText(QStringLiteral("走到头"));
        d->BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(!d->isVisible());
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(name) from aa_store where remark='走到头'")).toString(), names.at(shownRow));
    }

    void anEmptyListIsNotStepped()
    {
        f->db().exec(QStringLiteral("delete from aa_dispatchgrade"));
        auto list = openList(DictionaryKind::DispatchGrade);
        QCOMPARE(list->listRowCount(), 0);
        auto d = openRecord(*list, 0);
        d->SpeedButton1->click();
        d->SpeedButton2->click();
        QCOMPARE(d->EditMode, 0);
        QCOMPARE(edit(d.get(), "Edit1")->text(), QString());
    }

    // A save whose record cannot be read back (the view hides it, or reading it fails) still
    // shows the saved values in the list, selected, and says the read failed.
    void aSavedRecordNotReadBackShowsWhatWasSaved_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readFails"); // else the view has no row for it
        QTest::newRow("new, hidden") << 0 << false;
        QTest::newRow("new, the read fails") << 0 << true;
        QTest::newRow("changed, hidden") << 1 << false;
        QTest::newRow("changed, the read fails") << 1 << true;
    }
    void aSavedRecordNotReadBackShowsWhatWasSaved()
    {
        QFETCH(int, mode);
        QFETCH(bool, readFails);
        // Rows named 北仓 are not given back: left out, or their read stops with an error.
        f->db().execScript(QStringLiteral("drop view v_aa_storelist; create view v_aa_storelist as "
                                          "select a.storeid, a.tablecode, a.name, a.namecode, a.remark, a.useflag, "
                                          "case when a.useflag = 1 then '√' else '' end as by_useflag%1 from aa_store a%2;")
                               .arg(readFails ? QStringLiteral(", case when a.name = '北仓' then json('x') end as broken") : QString(),
                                    readFails ? QString() : QStringLiteral(" where a.name <> '北仓'")));
        auto list = openList(DictionaryKind::Store, QStringLiteral("材料仓"));
        const int rows = list->listRowCount();
        const qint64 edited = list->keyAt(list->selectedRow());
        auto d = openRecord(*list, mode);
        edit(d.get(), "Edit1")->setText(QStringLiteral("北仓"));
        edit(d.get(), "Edit2")->setText(QStringLiteral("BC"));
        edit(d.get(), "Edit3")->setText(QStringLiteral("新备注"));
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        Boxes boxes;
        d->BitBtn2->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].startsWith(SavedButNotReadText), qPrintable(boxes.shown[0]));
        const qint64 saved = f->scalar(QStringLiteral("select storeid from aa_store where name='北仓' and namecode='BC' and remark='新备注' "
                                                      "and useflag=1"))
                                 .toLongLong();
        QVERIFY(saved > 0);
        QCOMPARE(saved == edited, mode == 1);
        QCOMPARE(list->listRowCount(), mode == 0 ? rows + 1 : rows);
        const int row = list->selectedRow();
        QCOMPARE(list->keyAt(row), saved);
        for (const auto &[field, text] : QList<QPair<QString, QString>>{
                 {"name", "北仓"}, {"namecode", "BC"}, {"remark", "新备注"}, {"by_useflag", "√"}})
            QCOMPARE(list->fieldText(row, field), text);
        QCOMPARE(list->shownModel()->index(row, 1).data(Qt::ForegroundRole).value<QBrush>().color(), ListStoppedColour);
    }

    void aNameOfBlanksIsRefused()
    {
        // The check is the client's own: an insert sent would be refused by this trigger.
        f->db().exec(QStringLiteral("create trigger tst_no_unit_insert before insert on aa_unit begin select raise(abort, '不应新增'); end"));
        TForm_AA_BaseInfo list;
        list.show();
        QCOMPARE(list.NodeText(), QStringLiteral("计量单位"));
        const int units = f->count(QStringLiteral("aa_unit"));
        auto d = openRecord(list, 0);
        QCOMPARE(d->windowTitle(), QStringLiteral("单位"));
        QCOMPARE(d->label(QStringLiteral("name"))->text(), QStringLiteral("单位："));
        edit(d.get(), "Edit1")->setText(QStringLiteral("   "));
        Boxes boxes;
        d->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("单位不能为空，请重新输入！")});
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        QCOMPARE(f->count(QStringLiteral("aa_unit")), units);
    }

    void aNameWithBlanksAroundIsSavedAsTyped()
    {
        auto list = openList(DictionaryKind::Store);
        auto d = openRecord(*list, 0);
        edit(d.get(), "Edit1")->setText(QStringLiteral(" 北仓 "));
        Boxes boxes;
        d->BitBtn2->click();
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(f->count(QStringLiteral("aa_store"), QStringLiteral("name=' 北仓 ' and useflag=0 and remark=''")), 1);
    }

    void aBadRateIsRefusedNotReplaced_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::newRow("negative") << "-0.5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
    }
    void aBadRateIsRefusedNotReplaced()
    {
        QFETCH(QString, rate);
        auto list = openList(DictionaryKind::DispatchGrade);
        auto d = openRecord(*list, 0);
        QCOMPARE(edit(d.get(), "Edit2")->text(), QStringLiteral("1"));
        edit(d.get(), "Edit1")->setText(QStringLiteral("技师"));
        edit(d.get(), "Edit2")->setText(rate);
        Boxes boxes;
        d->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("提成比例必须是不小于0的数字！")});
        QCOMPARE(edit(d.get(), "Edit2")->text(), rate);
        QCOMPARE(focusName(), QStringLiteral("Edit2"));
        QCOMPARE(f->count(QStringLiteral("aa_dispatchgrade"), QStringLiteral("name='技师'")), 0);
    }

    // 提成比例 typed key by key and left for the next box by Tab: a text that is no figure of
    // at most four places not below 0 is refused at once in the box's caption, the text kept and
    // the focus back in it, and 保存退出 refuses it again with nothing saved; a figure is saved as
    // read ("1,000" is 1000, 2.675 stays 2.675).
    void aRateIsTakenAsTypedOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("1e3") << "1e3" << "提成比例必须是不小于0的数字！" << "";
        QTest::newRow("1,5") << "1,5" << "提成比例必须是不小于0的数字！" << "";
        QTest::newRow("95%") << "95%" << "提成比例必须是不小于0的数字！" << "";
        QTest::newRow("-5") << "-5" << "提成比例必须是不小于0的数字！" << "";
        QTest::newRow("1.23456") << "1.23456" << "提成比例最多保留4位小数，请重新输入！" << "";
        QTest::newRow("100000000000") << "100000000000" << "提成比例超出范围（须小于100000000000），请重新输入！" << "";
        QTest::newRow("2.675") << "2.675" << "" << "2.675";
        QTest::newRow("1,000") << "1,000" << "" << "1000";
    }
    void aRateIsTakenAsTypedOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        auto list = openList(DictionaryKind::DispatchGrade);
        auto d = openRecord(*list, 0);
        QLineEdit *name = edit(d.get(), "Edit1");
        QLineEdit *rate = edit(d.get(), "Edit2");
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, QStringLiteral("jishi"));
        Boxes boxes;
        QTest::mouseClick(rate, Qt::LeftButton);
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rate, typed);
        QTest::keyClick(rate, Qt::Key_Tab);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
            QCOMPARE(xh::Money::fromStored(f->scalar(QStringLiteral("select dispatchrate from aa_dispatchgrade where name='jishi'"))),
                     xh::Money::parse(stored));
            return;
        }
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(rate->text(), typed);
        QCOMPARE(focusName(), QStringLiteral("Edit2"));
        boxes.shown.clear();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{refusal});
        QVERIFY(d->isVisible());
        QCOMPARE(rate->text(), typed);
        QCOMPARE(f->count(QStringLiteral("aa_dispatchgrade"), QStringLiteral("name='jishi'")), 0);
    }

    void aRateOfOneWrittenOtherwiseIsNoChange()
    {
        // Any update of a grade would be refused: nothing may be sent.
        f->db().exec(QStringLiteral("create trigger tst_no_grade_update before update on aa_dispatchgrade "
                                    "begin select raise(abort, '不应修改'); end"));
        auto list = openList(DictionaryKind::DispatchGrade, QStringLiteral("初级技工"));
        auto d = openRecord(*list, 1);
        QCOMPARE(edit(d.get(), "Edit2")->text(), QStringLiteral("1"));
        edit(d.get(), "Edit2")->setText(QStringLiteral("1.00"));
        Boxes boxes;
        d->BitBtn2->click();
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(!d->isVisible());
    }

    void aNewRateIsSentAsItsNumber()
    {
        auto list = openList(DictionaryKind::DispatchGrade);
        auto d = openRecord(*list, 0);
        edit(d.get(), "Edit1")->setText(QStringLiteral("技师"));
        edit(d.get(), "Edit2")->setText(QStringLiteral("0.80"));
        Boxes boxes;
        d->BitBtn2->click();
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(f->scalar(QStringLiteral("select dispatchrate from aa_dispatchgrade where name='技师'")).toDouble(), 0.8);
        QCOMPARE(list->fieldText(list->selectedRow(), QStringLiteral("dispatchrate")), QStringLiteral("0.8"));
    }

    void automaticAuditNeedsAnAccount()
    {
        auto list = openList(DictionaryKind::ChargeType);
        const int methods = f->count(QStringLiteral("aa_chargetype"));
        auto d = openRecord(*list, 0);
        edit(d.get(), "Edit1")->setText(QStringLiteral("银联"));
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true);
        Boxes boxes;
        d->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("自动审核入账默认结算账户不能为空，请重新选择！")});
        QCOMPARE(focusName(), QStringLiteral("ComboBox1"));
        QCOMPARE(f->count(QStringLiteral("aa_chargetype")), methods);
    }

    void theAccountBoxOffersTheActiveAccounts()
    {
        auto list = openList(DictionaryKind::ChargeType, QStringLiteral("转账"));
        auto d = openRecord(*list, 1);
        auto *box = d->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        // Only the method's own account until the box drops down.
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->currentText(), QStringLiteral("工商银行基本户"));
        d->ComboBox1DropDown();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // An empty item, then the active accounts by name (the stopped 农业银行旧户 is not offered).
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.first(), QString());
        QVERIFY(!items.contains(QStringLiteral("农业银行旧户")));
        QCOMPARE(box->currentText(), QStringLiteral("工商银行基本户"));
        QVERIFY(!d->recordChanged());
        // The empty item: the method has no account any more.
        box->setCurrentIndex(0);
        Boxes boxes;
        d->BitBtn2->click();
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(f->scalar(QStringLiteral("select chargeaccountid from aa_chargetype where name='转账'")).isNull());
        QCOMPARE(list->fieldText(list->selectedRow(), QStringLiteral("by_chargeaccount")), QString());
    }

    void theSystemsRolesAreLocked()
    {
        TForm_AA_BaseInfo list;
        list.show();
        QVERIFY(list.ShowEntry(QStringLiteral("提成角色")));
        const int inspector = rowNamed(list, QStringLiteral("质检员"));
        QVERIFY(inspector > 0);
        list.selectRow(inspector - 1); // a system role
        QVERIFY(list.isSystemRow(inspector - 1));
        auto d = openRecord(list, 1);
        QVERIFY(edit(d.get(), "Edit1")->isReadOnly());
        QVERIFY(edit(d.get(), "Edit2")->isReadOnly());
        QVERIFY(!d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isEnabled());
        QVERIFY(!d->BitBtn1->isEnabled());
        QVERIFY(!d->BitBtn2->isEnabled());
        d->SpeedButton2->click(); // to the ordinary role
        QCOMPARE(edit(d.get(), "Edit1")->text(), QStringLiteral("质检员"));
        QVERIFY(!edit(d.get(), "Edit1")->isReadOnly());
        QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isEnabled());
        QVERIFY(d->BitBtn1->isEnabled());
        QVERIFY(d->BitBtn2->isEnabled());
    }

    void leavingTheNameFillsTheCodeAndEnterWalks()
    {
        auto list = openList(DictionaryKind::Department);
        auto d = openRecord(*list, 0);
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        edit(d.get(), "Edit1")->setText(QStringLiteral("门店部"));
        // Enter walks 部门, 助记码, 负责人, 单据代号, 备注, then the first enabled save button.
        for (const char *next : {"Edit5", "Edit2", "Edit4", "Edit3", "BitBtn1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(focusName(), QString::fromLatin1(next));
        }
        QCOMPARE(edit(d.get(), "Edit5")->text(), QStringLiteral("MDB"));
        // A bill mark is at most 10 characters, a remark at most 100.
        QCOMPARE(edit(d.get(), "Edit4")->maxLength(), 10);
        QCOMPARE(edit(d.get(), "Edit3")->maxLength(), 100);
    }
};

QTEST_MAIN(TstDictionaryRecords)
#include "tst_dictionaryrecords.moc"
