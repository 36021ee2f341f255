// A button's accelerator saves what a click saves: the box the operator is in is left first and
// runs its leave rules (the name's mnemonic code, an address copied on), and a box whose leave
// rule refuses its value keeps the focus while the button stays unpressed. Real key events at
// the focused box of the active window, under the client's own application object, against a
// real server: the department editor, the customer editor, and 业务开单 in the main window. A
// save refused at a box it names leaves the focus in that box, by a click and by the
// accelerator, in the bill windows of the menu.
#include "mainwindowsession.h"

#include "guiinput.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/Program.h"
#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/Aa_customer_edit1.h"
#include "client/masterdata/dictionaries/DictionaryList.h"
#include "client/masterdata/dictionaries/DictionaryRecord.h"
#include "client/orders/entry/Ss_reg2.h"
#include "client/pickers/PartnerHeader.h"
#include "client/frames/bill/BillForm.h"
#include "client/shell/Main.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

using namespace xh::client;
using namespace shelltest;

namespace {

// The window made the active one, as the operator's click on it makes it: its accelerators
// and focus changes are live only then.
bool activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A dialog whose name box refuses an empty name when it is left, keeping the focus, and whose
// 保存(&S) counts its presses.
class RefusingBox : public QDialog {
public:
    RefusingBox()
    {
        name = new QLineEdit(this);
        other = new QLineEdit(this);
        save = new QPushButton(QStringLiteral("保存(&S)"), this);
        auto *row = new QHBoxLayout(this);
        row->addWidget(name);
        row->addWidget(other);
        row->addWidget(save);
        name->installEventFilter(this);
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
    }
    QLineEdit *name;
    QLineEdit *other;
    QPushButton *save;
    int saves = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == name && event->type() == QEvent::FocusOut && name->text().isEmpty()) {
            ShowInfo(QStringLiteral("名称不能为空！"));
            name->setFocus();
        }
        return QDialog::eventFilter(watched, event);
    }
};

} // namespace

class TstAccelerators : public QObject {
    Q_OBJECT

private:
    static constexpr int Customer = 900, Project = 900;

    Session session;
    QPointer<TForm_main> main;
    std::unique_ptr<Boxes> boxes;

    xh::server::Database &db() { return session.srv->db(); }
    QString text(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args).toString(); }

    // Presses the button as the data row says: its accelerator typed at the box that has the
    // focus, or a click of the mouse on it.
    static void press(QAbstractButton *button, bool byKey, Qt::Key key)
    {
        if (byKey) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, key, Qt::AltModifier);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    static void addPressRows()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("by a click") << false;
        QTest::newRow("by the accelerator") << true;
    }

private slots:
    void initTestCase()
    {
        startMainWindow(session, main, boxes);
        db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer, provider) values (?1, 'KH0900', '福州宏远商贸', 1, 0)"),
                  {Customer});
        db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, calctype, sprice) values (?1, 'CP0900', '发光字招牌', 'FGZZP', 1, 0, 600)"),
                  {Project});
        db().exec(QStringLiteral("insert into aa_chargeaccount (chargeaccountid, tablecode, name, namecode, typeflag) values (900, '90', '测试账户', 'CSZH', 0)"));
    }
    void cleanupTestCase()
    {
        stopMainWindow(session, main, boxes);
    }

    // 部门目录 → 新增: 设计部 typed into the name box, saved by 保存新增 (Alt+S) or 保存退出 (Alt+A)
    // straight from the box, or by a click: stored with its mnemonic code either way.
    void theDepartmentEditorSavesTheMnemonicCode_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("保存新增 by a click") << false << "BitBtn1" << int(Qt::Key_S);
        QTest::newRow("保存新增 by Alt+S") << true << "BitBtn1" << int(Qt::Key_S);
        QTest::newRow("保存退出 by a click") << false << "BitBtn2" << int(Qt::Key_A);
        QTest::newRow("保存退出 by Alt+A") << true << "BitBtn2" << int(Qt::Key_A);
    }
    void theDepartmentEditorSavesTheMnemonicCode()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, button);
        QFETCH(int, key);
        db().exec(QStringLiteral("delete from aa_department where name='设计部'"));
        boxes->texts.clear();
        bool editorSeen = false;
        QString saved;
        xh::test::ModalWatch<DictionaryListDialog> list([&](DictionaryListDialog *l) {
            xh::test::whenModalOpens<DictionaryRecordDialog>(
                [&](DictionaryRecordDialog *d) {
                    QVERIFY(activate(d));
                    auto *name = d->findChild<QLineEdit *>(QStringLiteral("Edit1"));
                    QCOMPARE(QApplication::focusWidget(), name);
                    xh::test::typeText(name, QStringLiteral("设计部"));
                    press(d->findChild<QPushButton *>(button), byKey, Qt::Key(key));
                    QTRY_VERIFY_WITH_TIMEOUT(!text(QStringLiteral("select name from aa_department where name='设计部'")).isEmpty(), 20000);
                    saved = text(QStringLiteral("select name || '|' || ifnull(namecode, '') from aa_department where name='设计部'"));
                },
                &editorSeen);
            l->SpBtAdd->click();
            l->close();
        });
        main->MenuItem(QStringLiteral("N31"))->trigger();
        QVERIFY(list.seen);
        QVERIFY(editorSeen);
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(saved, QStringLiteral("设计部|SJB"));
    }

    // 客户目录 → 新增: the customer's name typed and saved at once by 保存新增 (Alt+S) or a click.
    void theCustomerEditorSavesTheMnemonicCode_data() { addPressRows(); }
    void theCustomerEditorSavesTheMnemonicCode()
    {
        QFETCH(bool, byKey);
        db().exec(QStringLiteral("delete from aa_company where name='福州制作中心'"));
        QAction *item = main->MenuItem(QStringLiteral("N135"));
        QVERIFY(item);
        item->trigger();
        auto *list = qobject_cast<TForm_AA_Customer *>(main->MdiClient->activeSubWindow()->widget());
        QVERIFY(list);
        boxes->texts.clear();
        bool seen = false;
        QString saved;
        xh::test::whenModalOpens<TForm_AA_Customer_Edit1>(
            [&](TForm_AA_Customer_Edit1 *ed) {
                QVERIFY(activate(ed));
                QCOMPARE(QApplication::focusWidget(), ed->Edit1);
                xh::test::typeText(ed->Edit1, QStringLiteral("福州制作中心"));
                press(ed->BitBtn1, byKey, Qt::Key_S);
                QTRY_VERIFY_WITH_TIMEOUT(!text(QStringLiteral("select name from aa_company where name='福州制作中心'")).isEmpty(), 20000);
                saved = text(QStringLiteral("select name || '|' || ifnull(namecode, '') from aa_company where name='福州制作中心'"));
            },
            &seen);
        list->SpBtAdd->click();
        QVERIFY(seen);
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(saved, QStringLiteral("福州制作中心|FZZZZX"));
        main->MdiClient->activeSubWindow()->close();
    }

    // 业务开单 in the main window: the customer's contact address typed last and the order saved
    // by 保存新增 (Alt+S) or a click, the focus still in the address box: leaving it gives
    // 送货地址 and 安装地址 the address, as the stored order shows.
    void anOrderSavedFromTheAddressBoxTakesItsLeaveRule_data() { addPressRows(); }
    void anOrderSavedFromTheAddressBoxTakesItsLeaveRule()
    {
        QFETCH(bool, byKey);
        QAction *item = main->MenuItem(QStringLiteral("N53"));
        QVERIFY(item);
        item->trigger();
        auto *form = qobject_cast<TForm_SS_Reg2 *>(main->MdiClient->activeSubWindow()->widget());
        QVERIFY(form);
        QVERIFY(activate(main));
        QVERIFY(form->Partner->takePartner(Customer));
        QVERIFY(form->AppendPostedLine([](xh::data::ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), Project);
            ds.setValue(QStringLiteral("content"), QStringLiteral("发光字招牌"));
            ds.setValue(QStringLiteral("calctype"), 0);
            ds.setValue(QStringLiteral("number"), 1);
            ds.setValue(QStringLiteral("qty"), 2);
            ds.setValue(QStringLiteral("price"), 600);
        }));
        form->Edit11->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form->Edit11);
        xh::test::typeText(form->Edit11, QStringLiteral("五四路1号"));
        const qint64 before = db().scalar(QStringLiteral("select ifnull(max(serviceid), 0) from ss_service")).toLongLong();
        boxes->texts.clear();
        press(form->BitBtn1, byKey, Qt::Key_S);
        QTRY_VERIFY_WITH_TIMEOUT(db().scalar(QStringLiteral("select ifnull(max(serviceid), 0) from ss_service")).toLongLong() > before, 20000);
        QCOMPARE(text(QStringLiteral("select adr || '|' || ifnull(ex_adr, '') || '|' || ifnull(is_adr, '') from ss_service where serviceid > ?1"),
                      {before}),
                 QStringLiteral("五四路1号|五四路1号|五四路1号"));
        // Closing the window asks nothing.
        const QStringList said = boxes->texts;
        main->MdiClient->activeSubWindow()->close();
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(boxes->texts, said);
    }

    // The bill windows of the menu, filled as their user fills them (names typed into the
    // lookup boxes and each left, a figure typed last) and saved by 保存新增, by a click or by
    // Alt+S from the last box: a refusal that names a box says so once and leaves the focus in
    // it, its text as typed; nothing is stored.
    void aRefusalLeavesTheFocusInTheBoxItNames_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("typed"); // box name, text, box name, text, ...
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("table");     // where a bill would be stored
        QTest::addColumn<bool>("byKey");
        struct Window {
            const char *tag, *menu;
            QStringList typed;
            const char *refusal, *table;
        };
        const Window windows[] = {
            {"业务开单, 送货费用", "N53", {"BoxCustomer", "王小明", "Edit13", "1.00005"}, "送货费用最多保留4位小数，请重新输入！", "ss_service"},
            {"采购开单, 业务员", "N73", {"BoxProvider", "福州鑫彩喷绘材料商行", "BoxDepartment", "财务部", "BoxSalesman", "赵会计"},
             "该业务员不存在，请重新选择！", "pp_purchase"},
            {"外协开单, 业务员", "N61", {"BoxProvider", "福州精工标识加工厂", "BoxDepartment", "财务部", "BoxSalesman", "赵会计"},
             "该业务员不存在，请重新选择！", "ot_out"},
            {"员工借款开单, 金额", "N204", {"BoxSalesman", "张业务", "BoxChargeaccount", "测试账户", "Edit4", "100.00005"},
             "金额最多保留4位小数，请重新输入！", "ac_loan"},
            {"补充应收应付开单, 总金额", "N87", {"BoxCompany", "王小明", "Edit7", "100.00005"}, "总金额最多保留4位小数，请重新输入！", "ac_rebate"},
        };
        for (const Window &w : windows)
            for (const bool byKey : {false, true})
                QTest::newRow(qPrintable(QString::fromUtf8(w.tag) + (byKey ? QStringLiteral(", Alt+S") : QStringLiteral(", clicked"))))
                    << QString::fromLatin1(w.menu) << w.typed << QString::fromUtf8(w.refusal) << QString::fromLatin1(w.table) << byKey;
    }
    void aRefusalLeavesTheFocusInTheBoxItNames()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, table);
        QFETCH(bool, byKey);
        const QString last = typed.at(typed.size() - 2);
        const QString stored = QStringLiteral("select count(*) from %1").arg(table);
        const int before = db().scalar(stored).toInt();
        QString focused, kept;
        const auto fillAndSave = [&](BillForm *form) {
            QVERIFY(activate(form->window()));
            boxes->texts.clear();
            for (int i = 0; i + 1 < typed.size(); i += 2) {
                QWidget *box = form->findChild<QWidget *>(typed[i]);
                QVERIFY2(box, qPrintable(typed[i]));
                const bool leave = i + 2 < typed.size();
                if (auto *combo = qobject_cast<QComboBox *>(box)) {
                    xh::test::clickInto(combo);
                    xh::test::enterText(combo, typed[i + 1], false);
                    if (leave)
                        QTest::keyClick(combo, Qt::Key_Tab);
                } else {
                    xh::test::typeOver(qobject_cast<QLineEdit *>(box), typed[i + 1], leave);
                }
            }
            press(form->findChild<QAbstractButton *>(QStringLiteral("BitBtn1")), byKey, Qt::Key_S);
            QTRY_COMPARE(boxes->texts, QStringList{refusal});
            QVERIFY(xh::test::runQueuedWork());
            QCOMPARE(boxes->texts, QStringList{refusal});
            QWidget *now = QApplication::focusWidget();
            focused = now ? now->objectName() : QString();
            QWidget *box = form->findChild<QWidget *>(last);
            auto *combo = qobject_cast<QComboBox *>(box);
            kept = combo ? combo->currentText() : qobject_cast<QLineEdit *>(box)->text();
        };
        boxes->yes = false;
        QAction *item = main->MenuItem(menu);
        QVERIFY(item);
        if (menu == QLatin1String("N204") || menu == QLatin1String("N87")) {
            // Modal: filled while it is open, then closed whatever happened.
            xh::test::ModalWatch<BillForm> modal([&](BillForm *form) {
                fillAndSave(form);
                form->close();
            });
            item->trigger();
            QCOMPARE(modal.seen, 1);
        } else {
            item->trigger();
            auto *form = qobject_cast<BillForm *>(main->MdiClient->activeSubWindow()->widget());
            QVERIFY(form);
            QVERIFY(activate(main));
            fillAndSave(form);
            main->MdiClient->activeSubWindow()->close();
            QVERIFY(xh::test::runQueuedWork());
        }
        boxes->yes = true;
        QCOMPARE(focused, last);
        QCOMPARE(kept, typed.last());
        QCOMPARE(db().scalar(stored).toInt(), before);
    }

    // A leave rule that refuses the box's value keeps the focus there: the accelerator then
    // presses nothing, and the refusal is said once; with a value it takes, the button is
    // pressed after the box was left.
    void aRefusedLeaveKeepsTheButtonUnpressed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("refused") << QString() << 0 << QStringList{QStringLiteral("名称不能为空！")};
        QTest::newRow("taken") << QStringLiteral("设计部") << 1 << QStringList();
    }
    void aRefusedLeaveKeepsTheButtonUnpressed()
    {
        QFETCH(QString, typed);
        QFETCH(int, saves);
        QFETCH(QStringList, said);
        RefusingBox dialog;
        dialog.show();
        QVERIFY(activate(&dialog));
        dialog.name->setFocus();
        xh::test::typeText(dialog.name, typed);
        boxes->texts.clear();
        QTest::keyClick(dialog.name, Qt::Key_S, Qt::AltModifier);
        // Pressed, the button is down at once and clicked a moment later.
        QCOMPARE(dialog.save->isDown(), saves == 1);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.saves, saves, 5000);
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(dialog.saves, saves);
        QCOMPARE(boxes->texts, said);
        QCOMPARE(QApplication::focusWidget(), saves ? static_cast<QWidget *>(dialog.save) : dialog.name);
    }
};

XH_TEST_MAIN_APP(TstAccelerators, Application)
#include "tst_accelerators.moc"
