// 新增资料 (the quick add of a trading partner) against the real server: the AA_Insert2
// request, the next code of the series, the checks before saving, the right of each ticked
// kind, the category tree that follows 客户标志, and the server's own refusal.
#include "customerfixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/CompanyQuickAdd.h"
#include "common/pinyin.h"
#include "platform/transport/ServerConnection.h"
#include "testday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace xh::client;

namespace {

// Tests the quick add at two levels. The request and reply slots call its two helper functions
// directly with fixed values and need no server; the others open the dialog, press its save button
// and read the stored row back from the fixture's database. open() prepares the dialog,
// QuickAddBoxes answers and collects its messages, and column() fetches single values of the new
// partner by the id the dialog reports. Where nothing may be saved, most tests compare the company
// count with the fixture's 8.
QString quickAddFocus()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The full message for a refused right; place is the list named in it, 客户目录 for customers and 厂商目录
// for suppliers and outsourcers.
QString quickAddRefusalText(const QString &place)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->%1中添加【新增】权限！").arg(place);
}

// Answers every message box with yes, so that none blocks the test, and keeps its text. It must
// exist before the click that may raise a message. The lambda holds this, so the object must not
// be moved or copied.
struct QuickAddBoxes {
    QuickAddBoxes()
        : scope([this](const DialogRequest &r) {
              texts << r.text;
              return true;
          })
    {
    }
    QStringList texts;
    ScopedDialogAnswerer scope;
};

} // namespace

// QTest carries table values in QVariant, so the struct must be a known metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(xh::client::CompanyQuickAddValues)

class TstCompanyQuickAdd : public QObject {
    Q_OBJECT

private:
    // Stays null during request and reply, so column() and companies() must not be called from
    // those two.
    std::unique_ptr<xh::test::CustomerFixture> f;

    // The dialog as a bill opens it: the flag of its kind ticked (and locked), the typed name.
    std::unique_ptr<TForm_AA_Company_Edit1> open(const QString &name, QCheckBox *TForm_AA_Company_Edit1::*flag, bool locked)
    {
        auto d = std::make_unique<TForm_AA_Company_Edit1>();
        (d.get()->*flag)->setChecked(true);
        (d.get()->*flag)->setEnabled(!locked);
        // Contact and name start out the same, as when a bill passes on a typed customer; a test
        // that wants no contact clears Edit2 itself.
        d->Edit1->setText(name);
        d->Edit2->setText(name);
        d->show();
        d->activateWindow();
        // Only a warning, because QVERIFY contains a plain return and can't stand in a function
        // that returns a value. A window that isn't active shows up later in the focus checks.
        if (!QTest::qWaitForWindowActive(d.get()))
            qWarning("quick add not active");
        return d;
    }

    // Drops the category tree down and double-clicks the node (a click only selects it).
    void pickCategory(TForm_AA_Company_Edit1 *d, const QString &caption)
    {
        d->BoxType->setFocus();
        QTest::keyClick(d->BoxType, Qt::Key_F4);
        TForm_AA_Tree_Select1 *tree = d->Lookups->treeFrame();
        // A failed check in here leaves only this helper; the calling test goes on and reports its
        // own failures after it.
        QVERIFY(tree->isOpenFor(d->BoxType));
        auto *model = qobject_cast<QStandardItemModel *>(tree->TreeView1->model());
        QVERIFY(model);
        // The search goes through all levels of the tree, and the caption must be unique, or the
        // wrong node might be clicked.
        const QList<QStandardItem *> found = model->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        const QModelIndex node = found.first()->index();
        // A node under a collapsed parent has no visible rectangle, so the click point computed
        // below would miss it. Every ancestor is opened first.
        for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
            tree->TreeView1->expand(p);
        const QPoint at = tree->TreeView1->visualRect(node).center();
        // An item view takes mouse events on its viewport, in whose coordinates visualRect
        // answers. A complete click goes ahead of the double click, as with a real mouse.
        QTest::mousePress(tree->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(d->BoxType->currentText(), caption);
    }

    QVariant column(int id, const QString &col)
    {
        // The id is bound, but a column name can't be, so col is put into the statement as text.
        // For that reason col may also be a whole SQL expression, which enterTakesTheCurrentNode
        // makes use of.
        return f->db().scalar(QStringLiteral("select %1 from aa_company where companyid=?1").arg(col), {id});
    }
    int companies() { return f->db().scalar(QStringLiteral("select count(*) from aa_company")).toInt(); }

private slots:
    void init()
    {
        // The request and its reply need no server.
        const QByteArray test(QTest::currentTestFunction());
        // Compares slot names: renaming either slot means changing it here too, otherwise it
        // starts a server it doesn't use.
        if (test == "request" || test == "reply")
            return;
        f = std::make_unique<xh::test::CustomerFixture>();
    }
    void cleanup() { f.reset(); }

    void request_data()
    {
        QTest::addColumn<CompanyQuickAddValues>("values");
        QTest::addColumn<QStringList>("expected");
        // The three values for startdate, updatetime and updateopid, matching the time and the
        // operator 7 that request() passes in.
        const QString stamp = QStringLiteral("'2024-05-06','2024-05-06 09:08:07',7");
        CompanyQuickAddValues only;
        // Boxes left empty add no column at all: with only a name and the customer flag, neither
        // contact, phone, address nor category appears. tablecode is last among the columns but
        // has no value in the list; it is named again as the field to be numbered.
        only.name = QStringLiteral("王小红");
        only.customer = true;
        QTest::newRow("only a name, a customer")
            << only
            << QStringList{"aa_company", "name,namecode,startdate,updatetime,updateopid,customer,tablecode",
                           "'王小红','WXH'," + stamp + ",1", "companyid<0", "编号", "companyid", "1", "1", "7"};
        // Every quote inside a value is doubled: O'Neil becomes 'O''Neil', and 0591-'1' becomes
        // '0591-''1'''. With both customer and provider ticked the customer side wins: category 3
        // goes to customertypeid and the series is 1.
        CompanyQuickAddValues all;
        all.name = QStringLiteral("O'Neil 广告");
        all.linkman = QStringLiteral("O'Neil");
        all.phone = QStringLiteral("0591-'1'");
        all.address = QStringLiteral("五四路'8'号");
        all.customer = all.provider = true;
        all.categoryId = 3;
        QTest::newRow("every box, quotes doubled, a customer category")
            << all
            << QStringList{"aa_company", "name,namecode,startdate,updatetime,updateopid,linkman,phone,adr,customer,provider,customertypeid,tablecode",
                           "'O''Neil 广告','" + xh::PinyinCode(all.name).replace("'", "''") + "'," + stamp
                               + ",'O''Neil','0591-''1''','五四路''8''号',1,1,3",
                           "companyid<0", "编号", "companyid", "1", "1", "7"};
        // Without the customer flag, category 2 goes to providertypeid and the series changes to
        // 2. The name of two blanks passes through untrimmed; refusing an empty name is the
        // dialog's task, not the request's.
        CompanyQuickAddValues outsourcer;
        outsourcer.name = QStringLiteral("  ");
        outsourcer.outsourcer = true;
        outsourcer.categoryId = 2;
        QTest::newRow("blanks only, an outsourcer with a supplier category: series 2")
            << outsourcer
            << QStringList{"aa_company", "name,namecode,startdate,updatetime,updateopid,outflag,providertypeid,tablecode",
                           "'  ','" + xh::PinyinCode(QStringLiteral("  ")) + "'," + stamp + ",1,2",
                           "companyid<0", "编号", "companyid", "1", "2", "7"};
    }
    void request()
    {
        QFETCH(CompanyQuickAddValues, values);
        QFETCH(QStringList, expected);
        // Time and operator are fixed arguments, so the expected text is the same on any day.
        QCOMPARE(CompanyQuickAddRequest(values, QDateTime(QDate(2024, 5, 6), QTime(9, 8, 7)), 7), xh::transport::textArray(expected));
    }

    // The server's text comes first: a refusal is shown as it is, whatever element 1 holds.
    void reply_data()
    {
        QTest::addColumn<QStringList>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("id");
        // True where the reader must throw a CallError instead of returning a result.
        QTest::addColumn<bool>("raises");
        // With a text in element 0 the id is 0, whether element 1 is empty, "x" or absent. Only an
        // empty text, which means inserted, makes the id compulsory: then "abc" raises.
        QTest::newRow("inserted") << QStringList{"", "12"} << QString() << qint64(12) << false;
        QTest::newRow("refused, no id") << QStringList{"名称已存在！", ""} << "名称已存在！" << qint64(0) << false;
        QTest::newRow("refused, no number") << QStringList{"名称已存在！", "x"} << "名称已存在！" << qint64(0) << false;
        QTest::newRow("refused, one element") << QStringList{"名称已存在！"} << "名称已存在！" << qint64(0) << false;
        QTest::newRow("inserted without an id") << QStringList{"", "abc"} << QString() << qint64(0) << true;
    }
    void reply()
    {
        QFETCH(QStringList, reply);
        QFETCH(QString, error);
        QFETCH(qint64, id);
        QFETCH(bool, raises);
        try {
            const CompanyQuickAddReply r = ReadCompanyQuickAddReply(xh::transport::textArray(reply));
            // Reached only if the reader returned, so a row that should have raised fails here. In
            // the same way, the catch fails a row that should not have raised.
            QVERIFY(!raises);
            QCOMPARE(r.error, error);
            QCOMPARE(r.companyId, id);
        } catch (const xh::transport::CallError &) {
            QVERIFY(raises);
        }
    }

    void onlyANameMakesTheNextCustomer()
    {
        auto d = open(QStringLiteral("王小红"), &TForm_AA_Company_Edit1::CheckBox1, true);
        // open() put the name into the contact box too; cleared, the contact must be stored as
        // null, which is checked at the end.
        d->Edit2->clear();
        QuickAddBoxes boxes;
        d->BitBtn2->click();
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
        QVERIFY(d->Saved);
        QVERIFY(!d->isVisible());
        const int id = d->NewCompanyId;
        QVERIFY(id > 0);
        QCOMPARE(column(id, "tablecode").toString(), QStringLiteral("KH0007"));
        QCOMPARE(column(id, "name").toString(), QStringLiteral("王小红"));
        QCOMPARE(column(id, "namecode").toString(), QStringLiteral("WXH"));
        QCOMPARE(column(id, "customer").toInt(), 1);
        QCOMPARE(column(id, "provider").toInt(), 0);
        // Only the first ten characters, the date as yyyy-MM-dd, are compared, so a time part
        // after it makes no difference.
        QCOMPARE(column(id, "startdate").toString().left(10), xh::test::testDay().toString(Qt::ISODate));
        QCOMPARE(column(id, "updateopid").toInt(), 1);
        // Null and not an empty text, because the insert leaves out the columns of empty boxes.
        QVERIFY(column(id, "linkman").isNull());
        QVERIFY(column(id, "customertypeid").isNull());
    }

    void checksBeforeSaving()
    {
        auto d = open(QString(), &TForm_AA_Company_Edit1::CheckBox1, false);
        // Name and kind are now both lacking, yet the first click reports only the name: the
        // checks run in that order and stop at the first that fails. Once a name is entered, the
        // second click gets as far as the flags.
        d->CheckBox1->setChecked(false);
        QuickAddBoxes boxes;
        d->BitBtn2->click();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("名称不能为空，请重新输入！")});
        QVERIFY(d->isVisible());
        QCOMPARE(quickAddFocus(), QStringLiteral("Edit1"));
        d->Edit1->setText(QStringLiteral("无标志"));
        d->BitBtn2->click();
        QCOMPARE(boxes.texts.last(), QStringLiteral("请确定单位标志！"));
        QVERIFY(d->isVisible());
        QVERIFY(!d->Saved);
        QCOMPARE(companies(), 8);
    }

    // Each ticked kind needs its own right; a refusal closes the dialog unsaved.
    void eachTickedKindNeedsItsRight_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("provider");
        QTest::addColumn<bool>("outsourcer");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::addColumn<QString>("code");
        // In these rows 0101104 is the right for customers and 0100904 the one for suppliers and
        // outsourcers. Here the customer passes and the supplier is refused, so one right out of
        // two isn't enough.
        QTest::newRow("customer and supplier, the customer right only") << true << true << false << "0101104" << "厂商目录" << QString();
        QTest::newRow("customer, the supplier right only") << true << false << false << "0100904" << "客户目录" << QString();
        QTest::newRow("outsourcer, the customer right only") << false << false << true << "0101104" << "厂商目录" << QString();
        // An outsourcer alone is numbered in the GY series. Customer and supplier together, in the
        // next row, take KH0007, because the customer flag decides the series.
        QTest::newRow("outsourcer with its right: series 2") << false << false << true << "0100904" << QString() << "GY0003";
        QTest::newRow("customer and supplier with both: series 1") << true << true << false << "0101104,0100904" << QString() << "KH0007";
    }
    void eachTickedKindNeedsItsRight()
    {
        QFETCH(bool, customer);
        QFETCH(bool, provider);
        QFETCH(bool, outsourcer);
        QFETCH(QString, rights);
        QFETCH(QString, refusal);
        QFETCH(QString, code);
        // init has signed in the demo administrator; role and rights are replaced before the
        // dialog opens, so that the row's list of rights decides.
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
        auto d = open(QStringLiteral("新单位"), &TForm_AA_Company_Edit1::CheckBox1, false);
        // open() has ticked CheckBox1 for every row, so all three flags are set here, also to
        // false.
        d->CheckBox1->setChecked(customer);
        d->CheckBox2->setChecked(provider);
        d->CheckBox3->setChecked(outsourcer);
        QuickAddBoxes boxes;
        d->BitBtn2->click();
        // The dialog closes in both outcomes, unlike after an empty name or a lack of flags; Saved
        // tells them apart.
        QVERIFY(!d->isVisible());
        if (!refusal.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList{quickAddRefusalText(refusal)});
            QVERIFY(!d->Saved);
            QCOMPARE(companies(), 8);
            return;
        }
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(d->Saved);
        QCOMPARE(column(d->NewCompanyId, "tablecode").toString(), code);
        QCOMPARE(column(d->NewCompanyId, "customer").toBool(), customer);
        QCOMPARE(column(d->NewCompanyId, "provider").toBool(), provider);
        QCOMPARE(column(d->NewCompanyId, "outflag").toBool(), outsourcer);
    }

    // The tree follows 客户标志, and the category chosen is stored under the right column.
    void categoryFollowsTheCustomerFlag()
    {
        auto d = open(QStringLiteral("往来甲"), &TForm_AA_Company_Edit1::CheckBox1, false);
        QCOMPARE(d->CategoryTable(), QStringLiteral("aa_customertype"));
        pickCategory(d.get(), QStringLiteral("商贸零售"));
        QCOMPARE(d->CategoryId(), qint64(3));
        // Taking a category also moves the focus on to the next box.
        QCOMPARE(quickAddFocus(), QStringLiteral("Edit2"));
        // Another kind of partner: the supplier categories, the customer category forgotten.
        d->CheckBox1->setChecked(false);
        // Clearing the customer flag drops category 3 chosen above. Were it kept, its number would
        // be stored against the supplier categories, where 3 means something else or nothing.
        d->CheckBox2->setChecked(true);
        QCOMPARE(d->CategoryTable(), QStringLiteral("aa_providertype"));
        QCOMPARE(d->CategoryId(), qint64(0));
        QCOMPARE(d->BoxType->currentText(), QString());
        pickCategory(d.get(), QStringLiteral("外协加工厂"));
        QCOMPARE(d->CategoryId(), qint64(2));
        d->BitBtn2->click();
        QVERIFY(d->Saved);
        // The id lands in the supplier column alone, and the code follows the same flag into the
        // GY series.
        QCOMPARE(column(d->NewCompanyId, "providertypeid").toInt(), 2);
        QVERIFY(column(d->NewCompanyId, "customertypeid").isNull());
        QCOMPARE(column(d->NewCompanyId, "tablecode").toString(), QStringLiteral("GY0003"));

        auto c = open(QStringLiteral("客户乙"), &TForm_AA_Company_Edit1::CheckBox1, true);
        QCOMPARE(c->CategoryTable(), QStringLiteral("aa_customertype"));
        // The counterpart: category 2 again, but from the customer tree, so it goes to
        // customertypeid and providertypeid stays null.
        pickCategory(c.get(), QStringLiteral("制造业"));
        c->BitBtn2->click();
        QVERIFY(c->Saved);
        QCOMPARE(column(c->NewCompanyId, "customertypeid").toInt(), 2);
        QVERIFY(column(c->NewCompanyId, "providertypeid").isNull());

        // A supplier kind from the start: the supplier tree.
        auto s = open(QStringLiteral("厂商丙"), &TForm_AA_Company_Edit1::CheckBox2, true);
        QCOMPARE(s->CategoryTable(), QStringLiteral("aa_providertype"));
        pickCategory(s.get(), QStringLiteral("材料供应商"));
        QCOMPARE(s->CategoryId(), qint64(1));
    }

    // The tree dropped down (F4) takes the current node on Enter, as a double click takes it:
    // a node clicked, or reached with Down; 全部 leaves the category empty. The tree closes and
    // the focus moves on to 联系人; the category is stored with the partner.
    void enterTakesTheCurrentNode_data()
    {
        QTest::addColumn<QString>("reached"); // clicked, or "Down" pressed until a category is current
        QTest::addColumn<QString>("caption"); // the node clicked
        QTest::newRow("a node clicked") << "click" << "商贸零售";
        QTest::newRow("another node clicked") << "click" << "制造业";
        QTest::newRow("moved to by Down") << "down" << "";
        QTest::newRow("全部 clicked") << "click" << "全部";
    }
    void enterTakesTheCurrentNode()
    {
        QFETCH(QString, reached);
        QFETCH(QString, caption);
        auto d = open(QStringLiteral("回车客户"), &TForm_AA_Company_Edit1::CheckBox1, true);
        QuickAddBoxes boxes;
        QTest::mouseClick(d->BoxType->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(d->BoxType->hasFocus());
        QTest::keyClick(d->BoxType, Qt::Key_F4);
        TForm_AA_Tree_Select1 *tree = d->Lookups->treeFrame();
        QVERIFY(tree->isOpenFor(d->BoxType));
        auto *model = qobject_cast<QStandardItemModel *>(tree->TreeView1->model());
        QVERIFY(model);
        // For the "down" row this starts empty and is filled in by the key presses; the clicked
        // rows keep their caption.
        QString expected = caption;
        if (reached == QLatin1String("click")) {
            const QList<QStandardItem *> found = model->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            const QModelIndex node = found.first()->index();
            for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
                tree->TreeView1->expand(p);
            QTest::mouseClick(tree->TreeView1->viewport(), Qt::LeftButton, {}, tree->TreeView1->visualRect(node).center());
            QCOMPARE(tree->TreeView1->currentIndex(), node);
            // A click selects: the tree stays, the focus in the box.
            QVERIFY(tree->isOpenFor(d->BoxType));
        } else {
            // Goes down until a real category is current, passing over 全部 and an empty current
            // index. At most four presses, so a tree that doesn't react fails the check below and
            // can't loop for ever. The keys go to the box, which keeps the focus while the tree is
            // open.
            for (int presses = 0; presses < 4 && (expected.isEmpty() || expected == QStringLiteral("全部")); ++presses) {
                QTest::keyClick(d->BoxType, Qt::Key_Down);
                expected = tree->TreeView1->currentIndex().data().toString();
            }
            QVERIFY(!expected.isEmpty() && expected != QStringLiteral("全部"));
        }
        QTest::keyClick(d->BoxType, Qt::Key_Return);
        QVERIFY(!tree->isOpenFor(d->BoxType));
        // 全部 stands for no category, so the box is expected to be empty after it.
        const QString taken = expected == QStringLiteral("全部") ? QString() : expected;
        QCOMPARE(d->BoxType->currentText(), taken);
        QCOMPARE(quickAddFocus(), QStringLiteral("Edit2"));
        QCOMPARE(boxes.texts, QStringList());
        d->BitBtn2->click();
        QVERIFY(d->Saved);
        // Passes a subquery as the column: it looks up the name of the stored category. coalesce
        // turns a null category into an empty text, which is what taken holds for 全部.
        QCOMPARE(column(d->NewCompanyId, "coalesce((select name from aa_customertype t where t.customertypeid=aa_company.customertypeid), '')")
                     .toString(),
                 taken);
    }

    void serverRefusalIsShownAsItIs()
    {
        // The trigger rejects just this one name, so the refusal comes from the database after the
        // dialog's own checks have passed.
        f->db().exec(QStringLiteral("create trigger tst_no_bad_name before insert on aa_company when new.name='坏名字' "
                                    "begin select raise(abort, '名称不合规'); end"));
        auto d = open(QStringLiteral("坏名字"), &TForm_AA_Company_Edit1::CheckBox1, true);
        QuickAddBoxes boxes;
        d->BitBtn2->click();
        QCOMPARE(boxes.texts.size(), 1);
        // Looks for the trigger's text within the message, which leaves room for wording around
        // it.
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("名称不合规")), qPrintable(boxes.texts.first()));
        QVERIFY(d->isVisible());
        QVERIFY(!d->Saved);
        QCOMPARE(quickAddFocus(), QStringLiteral("Edit1"));
        // Two partners of one name are both inserted.
        d->Edit1->setText(QStringLiteral("福州闽江饮料有限公司"));
        // The same dialog saves after its refusal, as the new name doesn't set off the trigger.
        // The count of 2 is the seeded company and this one.
        d->BitBtn2->click();
        QVERIFY(d->Saved);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_company where name='福州闽江饮料有限公司'")).toInt(), 2);
    }

    void enterWalksTheBoxesAndEscapeLeaves()
    {
        auto d = open(QStringLiteral("回车"), &TForm_AA_Company_Edit1::CheckBox1, true);
        d->Edit1->setFocus();
        QStringList walked;
        for (int i = 0; i < 5; ++i) {
            // Each Enter goes to whichever widget has the focus by then, so the list records the
            // path itself. The fifth only reaches BitBtn2 and doesn't press it, hence nothing is
            // saved.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << quickAddFocus();
        }
        QCOMPARE(walked, (QStringList{"BoxType", "Edit2", "Edit4", "Edit3", "BitBtn2"}));
        QVERIFY(!d->Saved);
        QTest::keyClick(d->Edit3, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(!d->Saved);
        QCOMPARE(companies(), 8);
        QVERIFY(d->width() >= 347 && d->height() >= 331);
    }
};

QTEST_MAIN(TstCompanyQuickAdd)
#include "tst_companyquickadd.moc"
