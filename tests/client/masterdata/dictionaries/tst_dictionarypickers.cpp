// The pickers of the dictionary family against the real server, offscreen: every row at opening
// where the picker of several rows lists stopped ones too, only active rows after a search; the
// keyword search with a quote; what 确定, a double click and Esc leave for the opener; a name
// typed into the keyword box and confirmed at once.
#include "dictionaryfixture.h"

#include "client/masterdata/dictionaries/DictionaryPickers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace xh::client;
using xh::test::DictionaryFixture;
using xh::test::fieldsOf;
using xh::test::rowNamed;

namespace {

// Runs the picker modally; act runs once it shows. Returns what ExecModal gave.
bool runPicker(ListFrame &picker, const std::function<void()> &act)
{
    QTimer::singleShot(0, &picker, act);
    return picker.ExecModal();
}

void search(DictionaryKeywordPicker &picker, const QString &text)
{
    picker.Edit3->setText(text);
    QTest::keyClick(picker.Edit3, Qt::Key_Return);
}

} // namespace

class TstDictionaryPickers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DictionaryFixture> f;

private slots:
    void init()
    {
        f = std::make_unique<DictionaryFixture>();
        f->db().execScript(QStringLiteral("update aa_department set useflag=1 where name='财务部';"
                                          "insert into aa_store (name, namecode, remark) values ('O''Neil仓', 'ONC', '');"));
    }
    void cleanup() { f.reset(); }

    // The pickers of several rows list every row at opening, stopped ones too (the staff editor's
    // departments, the product editor's warehouses); the one-row warehouse picker of a bill line
    // lists the active ones. A search, even an empty one, finds active rows only.
    void whatThePickersListAtOpeningAndAfterASearch_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QStringList>("opening");
        QTest::addColumn<QStringList>("searched");
        QTest::newRow("选择部门") << "Department_Select1" << QStringList{"业务部", "制作部", "设计部", "财务部"}
                              << QStringList{"业务部", "制作部", "设计部"};
        QTest::newRow("选择仓库 (ticks)") << "Store_Select1" << QStringList{"O'Neil仓", "主仓库", "旧仓库", "材料仓"}
                                      << QStringList{"O'Neil仓", "主仓库", "材料仓"};
        QTest::newRow("选择仓库 (one)") << "Store_Select2" << QStringList{"O'Neil仓", "主仓库", "材料仓"}
                                    << QStringList{"O'Neil仓", "主仓库", "材料仓"};
    }
    void whatThePickersListAtOpeningAndAfterASearch()
    {
        QFETCH(QString, picker);
        QFETCH(QStringList, opening);
        QFETCH(QStringList, searched);
        std::unique_ptr<DictionaryKeywordPicker> p;
        if (picker == QLatin1String("Department_Select1"))
            p = std::make_unique<TForm_AA_Department_Select1>();
        else if (picker == QLatin1String("Store_Select1"))
            p = std::make_unique<TForm_AA_Store_Select1>();
        else
            p = std::make_unique<TForm_AA_Store_Select2>();
        p->show();
        QCOMPARE(fieldsOf(*p), opening);
        search(*p, QString());
        QCOMPARE(fieldsOf(*p), searched);
    }

    void aKeywordWithAQuote()
    {
        TForm_AA_Store_Select2 picker;
        picker.show();
        search(picker, QStringLiteral("O'Neil"));
        QCOMPARE(picker.ListCondition,
                 QStringLiteral("useflag=0 and (name like '%O''Neil%' or namecode like '%O''Neil%' or remark like '%O''Neil%')"));
        QCOMPARE(fieldsOf(picker), QStringList{QStringLiteral("O'Neil仓")});
        // A remark is searched too; a stopped warehouse is not found.
        search(picker, QStringLiteral("搬迁"));
        QCOMPARE(fieldsOf(picker), QStringList{});
        search(picker, QStringLiteral("板材"));
        QCOMPARE(fieldsOf(picker), QStringList{QStringLiteral("材料仓")});
    }

    void oneWarehouseByConfirmOrDoubleClick()
    {
        TForm_AA_Store_Select2 picker;
        const bool accepted = runPicker(picker, [&] {
            picker.selectRow(rowNamed(picker, QStringLiteral("材料仓")));
            picker.ToolButton1->click();
        });
        QVERIFY(accepted);
        QCOMPARE(picker.SelectedName, QStringLiteral("材料仓"));
        QCOMPARE(picker.SelectedId, 2);

        TForm_AA_Store_Select2 again;
        QVERIFY(runPicker(again, [&] {
            again.selectRow(rowNamed(again, QStringLiteral("主仓库")));
            again.ListView1DblClick();
        }));
        QCOMPARE(again.SelectedId, 1);

        // Nothing selected (a search that found nothing): nothing accepted.
        TForm_AA_Store_Select2 none;
        QVERIFY(!runPicker(none, [&] {
            search(none, QStringLiteral("没有这个仓库"));
            none.ToolButton1->click();
        }));
        QCOMPARE(none.SelectedId, 0);
    }

    // 选择仓库 of a bill line: a keyword pasted into the keyword box and 确定 clicked at once,
    // without 查询, is searched first, never the row that happened to be selected: the one
    // warehouse in use it finds is the one meant (its name whole, or a part of one name); none
    // found (a stopped one) is refused in the picker's words, the picker open with the keyword in
    // its box; two of one name are listed for a pick, which 确定 then takes.
    void aWarehouseNamedInTheKeywordBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows"); // found in use: 0 refused, 1 taken, 2 listed
        QTest::addColumn<int>("id");   // the warehouse taken in the end; 0 none
        QTest::newRow("named whole") << "材料仓" << 1 << 2;
        QTest::newRow("a stopped one") << "旧仓库" << 0 << 0;
        QTest::newRow("a part of one name") << "材料" << 1 << 2;
        QTest::newRow("two of one name") << "材料仓" << 2 << 9;
    }
    void aWarehouseNamedInTheKeywordBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(int, id);
        if (rows == 2)
            f->db().exec(QStringLiteral("insert into aa_store (storeid, tablecode, name, namecode, remark) values (9, '09', '材料仓', 'CLC', '二号')"));
        xh::test::Boxes boxes;
        TForm_AA_Store_Select2 picker;
        QStringList waited; // what the picker listed when 确定 was not taken
        QString box;        // what its keyword box held then
        QWidget *focus = nullptr;
        const bool accepted = runPicker(picker, [&] {
            QGuiApplication::clipboard()->setText(typed);
            picker.Edit3->setFocus();
            picker.Edit3->paste();
            QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
            if (!picker.isVisible())
                return;
            waited = fieldsOf(picker);
            box = picker.Edit3->text();
            focus = picker.focusWidget();
            if (rows != 2) {
                picker.reject();
                return;
            }
            for (int r = 0; r < picker.listRowCount(); ++r)
                if (picker.keyAt(r) == 9)
                    picker.selectRow(r);
            QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        });
        if (rows != 1)
            QCOMPARE(box, typed);
        if (rows == 0)
            QCOMPARE(focus, static_cast<QWidget *>(picker.Edit3));
        QCOMPARE(accepted, id != 0);
        QCOMPARE(picker.SelectedId, id);
        QCOMPARE(boxes.shown, rows == 0 ? QStringList{QStringLiteral("该仓库不存在，请重新选择！")} : QStringList());
        if (rows == 0)
            QCOMPARE(waited, (QStringList{QStringLiteral("O'Neil仓"), QStringLiteral("主仓库"), QStringLiteral("材料仓")}));
        else if (rows == 2)
            QCOMPARE(waited, (QStringList{typed, typed}));
        else
            QCOMPARE(waited, QStringList());
    }

    void ticksAreReadAfterConfirm()
    {
        TForm_AA_Store_Select1 picker;
        QVERIFY(runPicker(picker, [&] {
            picker.setTicked(rowNamed(picker, QStringLiteral("材料仓")), true);
            picker.setTicked(rowNamed(picker, QStringLiteral("主仓库")), true);
            picker.ToolButton1->click();
        }));
        QList<qint64> ids;
        for (const DictionaryPick &p : picker.TickedRows())
            ids << p.id;
        QCOMPARE(ids, (QList<qint64>{1, 2}));

        // 确定 with rows but none ticked is accepted; the opener adds nothing.
        TForm_AA_Department_Select1 departments;
        QVERIFY(runPicker(departments, [&] { departments.ToolButton1->click(); }));
        QVERIFY(departments.TickedRows().isEmpty());

        // Esc closes without a result.
        TForm_AA_Department_Select1 escaped;
        QVERIFY(!runPicker(escaped, [&] { QTest::keyClick(escaped.ListView1, Qt::Key_Escape); }));
    }

    void settlementItemsOfOneKind()
    {
        f->db().exec(QStringLiteral("update aa_chargeitem set useflag=1 where name='交通费'"));
        TForm_AA_Chargeitem_Select1 picker;
        picker.ItemType = 1;
        QVERIFY(runPicker(picker, [&] {
            picker.setTicked(rowNamed(picker, QStringLiteral("水电费")), true);
            picker.SpBtAdd->click();
        }));
        QCOMPARE(picker.ListCondition, QStringLiteral("useflag=0 and typeflag=1"));
        QCOMPARE(fieldsOf(picker), (QStringList{"办公用品", "招待费", "水电费"}));
        QCOMPARE(fieldsOf(picker, QStringLiteral("by_typeflag")), (QStringList{"支", "支", "支"}));
        QCOMPARE(picker.TickedItems().size(), 1);
        QCOMPARE(picker.TickedItems().first().id, 3);

        // 确定 over an empty list accepts nothing.
        f->db().exec(QStringLiteral("update aa_chargeitem set useflag=1"));
        TForm_AA_Chargeitem_Select1 empty;
        QVERIFY(!runPicker(empty, [&] { empty.SpBtAdd->click(); }));
    }
};

QTEST_MAIN(TstDictionaryPickers)
#include "tst_dictionarypickers.moc"
