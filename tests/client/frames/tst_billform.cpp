// The bill layer offscreen with a small bill kind of the test's own (a header box, lines of
// a product with quantity and amount): the line menu built from the kind's items, lines added
// by code (the scope coming back after a failure, a refused line dropped), the totals handed to
// the kind, typing that forgets a chosen id, and the save's path through the kind's calls: the
// form's checks, a header that stops the save, the line changes collected, an editor with
// nothing changed sending nothing, and the reply (an error, a malformed one, the new id); a
// cell's text its column refuses, left open for 保存新增, refused once by the save, where it is.
#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillForm.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <stdexcept>

using namespace xh::client;

namespace {

// What the test kind's calls were handed, and what they answer.
struct BillFormTestSends {
    int count = 0;
    bool newBill = false;
    BillHeaderLists header;
    DetailChanges lines;
    BillSaveReply answer;
    bool fail = false; // the call itself fails
};

class BillFormTestCalls : public BillSaveCalls {
public:
    explicit BillFormTestCalls(BillFormTestSends &sends) : sends_(sends) {}
    BillHeaderLists lists;
    QString lineKey() const override { return QStringLiteral("lineid"); }
    BillHeaderLists newBillLists() const override { return lists; }
    BillHeaderLists changedSetList(const QVariantHash &loaded) const override
    {
        BillHeaderLists h = lists;
        h.columns.clear();
        if (loaded.value(QStringLiteral("remark")).toString() == h.values)
            h.values.clear();
        return h;
    }
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override
    {
        ++sends_.count;
        if (sends_.fail)
            throw std::runtime_error("connection refused");
        sends_.newBill = newBill;
        sends_.header = header;
        sends_.lines = lines;
        return sends_.answer;
    }

private:
    BillFormTestSends &sends_;
};

BillFormConfig billFormTestConfig()
{
    BillFormConfig c;
    c.title = QStringLiteral("测试单据");
    c.lineMenu = {BillLineMenuItem::clearField(QStringLiteral("N3"), QStringLiteral("删除设计员"),
                                               QStringLiteral("是否确定删除设计员？"), QStringLiteral("by_design"),
                                               QStringLiteral("designid")),
                  BillLineMenuItem::clearField(QString(), QStringLiteral("删除送货员"), QStringLiteral("?"),
                                               QStringLiteral("by_expresser"), QStringLiteral("expresserid")),
                  BillLineMenuItem::separator(), BillLineMenuItem::deleteAll(QStringLiteral("N4")),
                  BillLineMenuItem::gridConfig(QString())};
    c.calculatedTextFields = {QStringLiteral("by_mark")};
    return c;
}

class BillFormTestForm : public BillForm {
public:
    BillFormTestForm() : BillForm(billFormTestConfig())
    {
        BoxProvider = NewLookupBox(QStringLiteral("BoxProvider"));
        Remark = new QLineEdit;
        addField(QStringLiteral("厂商名称："), BoxProvider, at(1, 1));
        addField(QStringLiteral("备注："), Remark, at(1, 2));
        LookupBox provider;
        provider.box = BoxProvider;
        provider.id = &ProviderId;
        provider.kind = LookupKind::TwoColumn;
        provider.spec = LookupSpec(QStringLiteral("v_aa_company"), QStringLiteral("companyid"));
        addLookup(provider);

        xh::DataSet rows;
        rows.columns = {{QStringLiteral("lineid"), xh::ColumnType::Int},      {QStringLiteral("goodsid"), xh::ColumnType::Int},
                        {QStringLiteral("qty"), xh::ColumnType::Float},       {QStringLiteral("amt"), xh::ColumnType::Float},
                        {QStringLiteral("designid"), xh::ColumnType::Int},    {QStringLiteral("by_design"), xh::ColumnType::Text},
                        {QStringLiteral("by_mark"), xh::ColumnType::Text}};
        rows.rows = {{1, 7, 2.0, 10.0, 3, QStringLiteral("张三"), QStringLiteral("view")}};
        OpenLines(std::move(rows));
    }
    static Placement at(int row, int column)
    {
        Placement p;
        p.row = row;
        p.column = column;
        return p;
    }

    QComboBox *BoxProvider;
    QLineEdit *Remark;
    int ProviderId = 0;
    int totalsShown = 0;
    bool refusePost = false;

protected:
    void LinePosting(xh::data::ClientDataSet &lines) override
    {
        if (refusePost)
            throw xh::data::AbortAction{};
        lines.setValue(QStringLiteral("amt"), lines.asFloat(QStringLiteral("qty")) * 5);
    }
    void LineCalcFields(xh::data::ClientDataSet &lines) override
    {
        lines.setValue(QStringLiteral("by_mark"), QStringLiteral("√"));
    }
    void ShowTotals() override { ++totalsShown; }
};

} // namespace

class TstBillForm : public QObject {
    Q_OBJECT

private slots:
    void lineMenuFollowsTheKind()
    {
        BillFormTestForm form;
        QStringList names;
        for (QAction *a : form.PopupMenu2->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(':') + a->text());
        // An item without an object name is left out; the order is the kind's.
        QCOMPARE(names, (QStringList{QStringLiteral("N3:删除设计员"), QStringLiteral("-"), QStringLiteral("N4:全部删除")}));
        QCOMPARE(form.lineMenuItem(QStringLiteral("N3")), form.PopupMenu2->actions().at(0));
        QVERIFY(!form.lineMenuItem(QString()));

        // The view's column of a calculated field is the set's own.
        QCOMPARE(form.ClientDataSet2->asString(QStringLiteral("by_mark")), QStringLiteral("√"));

        // A clear item asks first; No leaves the line, Yes empties its name and id.
        bool answer = false;
        QStringList asked;
        ScopedDialogAnswerer answers([&](const DialogRequest &r) {
            asked << r.text;
            return answer;
        });
        form.lineMenuItem(QStringLiteral("N3"))->trigger();
        QCOMPARE(form.ClientDataSet2->asInteger(QStringLiteral("designid")), 3);
        answer = true;
        form.lineMenuItem(QStringLiteral("N3"))->trigger();
        QCOMPARE(asked, (QStringList{QStringLiteral("是否确定删除设计员？"), QStringLiteral("是否确定删除设计员？")}));
        QCOMPARE(form.ClientDataSet2->asInteger(QStringLiteral("designid")), 0);
        QCOMPARE(form.ClientDataSet2->asString(QStringLiteral("by_design")), QString());
        QCOMPARE(form.ClientDataSet2->state(), xh::data::DataSetState::Browse);

        // 全部删除 takes every line; the totals follow.
        form.totalsShown = 0;
        form.lineMenuItem(QStringLiteral("N4"))->trigger();
        QVERIFY(form.ClientDataSet2->isEmpty());
        QVERIFY(form.totalsShown > 0);
        QCOMPARE(form.TotalQty, 0.0);
    }

    void linesGoInOnlyThroughCode()
    {
        BillFormTestForm form;
        const bool flagBefore = signIn().ProgrammaticInsert;
        form.totalsShown = 0;
        QVERIFY(form.AppendPostedLine([](xh::data::ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), 8);
            ds.setValue(QStringLiteral("qty"), 3.0);
        }));
        QCOMPARE(form.ClientDataSet2->recordCount(), 2);
        QCOMPARE(form.TotalQty, 5.0);
        QCOMPARE(form.TotalAmt, 25.0); // 10 of the stored line, 3 x 5 posted by the kind
        QCOMPARE(form.totalsShown, 1);

        // A refused post drops the half-made line; the totals stay.
        form.refusePost = true;
        QVERIFY(!form.AppendPostedLine([](xh::data::ClientDataSet &ds) { ds.setValue(QStringLiteral("goodsid"), 9); }));
        QCOMPARE(form.ClientDataSet2->recordCount(), 2);
        form.refusePost = false;

        // An exception inside the fill drops the line and comes out; the scope's flag and the
        // grid's painting come back.
        {
            BillForm::LineAppendScope adding(&form);
            QVERIFY(signIn().ProgrammaticInsert);
            QVERIFY(!form.DBGridEh2->updatesEnabled());
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.AppendPostedLine([](xh::data::ClientDataSet &) {
                throw std::runtime_error("fill failed");
            }));
        }
        QCOMPARE(form.ClientDataSet2->recordCount(), 2);
        QCOMPARE(signIn().ProgrammaticInsert, flagBefore);
        QVERIFY(form.DBGridEh2->updatesEnabled());
        QCOMPARE(form.ClientDataSet2->state(), xh::data::DataSetState::Browse);
    }

    void typingForgetsTheChosenId()
    {
        BillFormTestForm form;
        form.setLookupValue(form.BoxProvider, 12, QStringLiteral("华联广告"));
        QCOMPARE(form.ProviderId, 12);
        QCOMPARE(form.lookupId(form.BoxProvider), 12);
        QCOMPARE(form.BoxProvider->currentText(), QStringLiteral("华联广告"));
        QCOMPARE(form.lookupFrameOf(form.BoxProvider), static_cast<LookupFrame *>(form.Form_AA_Two_Select11));
        // A text typed by the operator names no row until one is taken.
        emit form.BoxProvider->lineEdit()->textEdited(QStringLiteral("华联"));
        QCOMPARE(form.ProviderId, 0);
        form.setLookupValue(form.BoxProvider, 0, QStringLiteral("ignored"));
        QCOMPARE(form.BoxProvider->currentText(), QString());
    }

    void saveGoesThroughTheKindsCalls_data()
    {
        QTest::addColumn<bool>("checksPass");
        QTest::addColumn<QString>("headerError");
        QTest::addColumn<QString>("replyError");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<bool>("callFails");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shown");

        QTest::newRow("stored") << true << QString() << QString() << false << false << true << 1 << QString();
        QTest::newRow("checks stop it") << false << QString() << QString() << false << false << false << 0 << QString();
        QTest::newRow("header stops it") << true << QStringLiteral("开单时间不是有效的日期时间，请重新输入！") << QString()
                                         << false << false << false << 0
                                         << QStringLiteral("开单时间不是有效的日期时间，请重新输入！");
        QTest::newRow("server refuses") << true << QString() << QStringLiteral("单据编号重复！") << false << false << false << 1
                                        << QStringLiteral("单据编号重复！");
        QTest::newRow("malformed reply") << true << QString() << QString() << true << false << false << 1
                                         << QStringLiteral("保存失败！");
        QTest::newRow("call fails") << true << QString() << QString() << false << true << false << 1
                                    << QStringLiteral("保存失败！");
    }

    void saveGoesThroughTheKindsCalls()
    {
        QFETCH(bool, checksPass);
        QFETCH(QString, headerError);
        QFETCH(QString, replyError);
        QFETCH(bool, malformed);
        QFETCH(bool, callFails);
        QFETCH(bool, saved);
        QFETCH(int, sent);
        QFETCH(QString, shown);

        BillFormTestForm form;
        form.BillId = 0;
        QVERIFY(form.AppendPostedLine([](xh::data::ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), 8);
            ds.setValue(QStringLiteral("qty"), 1.0);
        }));
        BillFormTestSends sends;
        sends.answer.error = replyError;
        sends.answer.malformed = malformed;
        sends.answer.billId = malformed || !replyError.isEmpty() ? 0 : 41;
        sends.fail = callFails;
        BillFormTestCalls calls(sends);
        calls.lists.columns = QStringLiteral("remark");
        calls.lists.values = QStringLiteral("'x'");
        calls.lists.error = headerError;
        QStringList infos;
        ScopedDialogAnswerer answers([&](const DialogRequest &r) {
            infos << r.text;
            return true;
        });
        int checksRun = 0;
        QCOMPARE(form.SaveNew(calls, [&] {
            ++checksRun;
            return checksPass;
        }),
                 saved);
        QCOMPARE(checksRun, 1);
        QCOMPARE(sends.count, sent);
        QCOMPARE(infos.isEmpty() ? QString() : infos.first(), shown);
        QCOMPARE(form.BillId, saved ? 41 : 0);
        if (saved) {
            // A new bill's lists and the line the code added, as one insert.
            QVERIFY(sends.newBill);
            QCOMPARE(sends.header.columns, QStringLiteral("remark"));
            QCOMPARE(sends.lines.InsertRowCount, 1);
            QCOMPARE(sends.lines.UpdateRowCount, 0);
            QVERIFY(sends.lines.InsertSqlList.join(QLatin1Char('|')).contains(QStringLiteral("goodsid")));
        }
    }

    void editorSendsOnlyChanges()
    {
        BillFormTestForm form;
        form.BillId = 41;
        BillFormTestSends sends;
        sends.answer.billId = 41;
        BillFormTestCalls calls(sends);
        calls.lists.values = QStringLiteral("remark='x'");
        ScopedDialogAnswerer answers([](const DialogRequest &) { return true; });

        // Nothing differs from the loaded row and no line changed: no call, saved.
        const QVariantHash unchanged{{QStringLiteral("remark"), QStringLiteral("remark='x'")}};
        QVERIFY(form.SaveChanges(calls, unchanged));
        QCOMPARE(sends.count, 0);

        // A changed line goes with an empty SET list.
        QVERIFY(form.ClientDataSet2->edit());
        form.ClientDataSet2->setValue(QStringLiteral("qty"), 4.0);
        QVERIFY(form.ClientDataSet2->post());
        QVERIFY(form.SaveChanges(calls, unchanged));
        QCOMPARE(sends.count, 1);
        QVERIFY(!sends.newBill);
        QCOMPARE(sends.header.values, QString());
        QCOMPARE(sends.lines.UpdateRowCount, 1);
        QCOMPARE(sends.lines.UpdateSqlList.value(1), QStringLiteral("lineid=1"));
    }

    // "1,5" typed into a line's 数量 and 保存新增 clicked with the cell's editor open: the save
    // refuses it once, in the column's title, the editor still open with the text and the focus
    // in it, and nothing is sent.
    void aCellRefusedAtTheSaveIsRefusedOnce()
    {
        BillFormTestForm form;
        form.DBGridEh2->setLineColumns({LineColumn(QStringLiteral("qty"), QStringLiteral("数量")).notNegative(),
                                        LineColumn(QStringLiteral("amt"), QStringLiteral("金额"), 80, ColumnEditMode::ReadOnlyGrey)});
        BillFormTestSends sends;
        BillFormTestCalls calls(sends);
        QPushButton *save = std::get<1>(form.addEntryButtons({}, [&] { form.SaveNew(calls); }, {}));
        QStringList infos;
        ScopedDialogAnswerer answers([&](const DialogRequest &r) {
            infos << r.text;
            return true;
        });
        form.resize(800, 500);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        BillLineGrid *grid = form.DBGridEh2;
        grid->setFocus();
        grid->selectCell(0, QStringLiteral("qty"));
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && grid->isEditing());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("1,5"));

        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(infos, QStringList{QStringLiteral("数量不是有效的数字，请重新输入！")});
        QCOMPARE(sends.count, 0);
        QVERIFY(grid->isEditing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QCOMPARE(editor->text(), QStringLiteral("1,5"));
        QCOMPARE(form.ClientDataSet2->asFloat(QStringLiteral("qty")), 2.0);
    }
};

QTEST_MAIN(TstBillForm)
#include "tst_billform.moc"
