// 图文自动匹配项目 offscreen against the real server: names matched to items in use by name or
// code, priced for the customer (discount, or his last order price), their numbers by
// calculation type; pictures measured from their pixels and resolution; and in 业务开单 the
// matched rows, in the list's order, becoming lines under the insert guard, which is put back
// however the run ends.
#include "guiinput.h"
#include "orderentryfixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/Ss_docdetail_picbatch2.h"
#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

// The shown columns of a row: 0 state, 1 name, 4 item, 6 material, 8.. the numbers.
QStringList pmCells(const PicMatchRow &r)
{
    // The row's texts as cellText gives them, so the comparisons run on what a user reads and not
    // on the stored doubles.
    QStringList out;
    // Columns 0 to 14, so a position in the result is the column's index, and mid(8) leaves seven
    // numbers, from width in 8 to amount in 14.
    for (int c = 0; c < 15; ++c)
        out << TForm_SS_Docdetail_PicBatch2::cellText(r, c);
    return out;
}

} // namespace

// Most tests make files in a temporary folder, hand them to a dialog from dialog() and read the
// rows back as text. The folder and the sign-in settings are renewed in init(), before each test
// and each data row, while the fixture's database lasts for the whole run, so what a test writes
// there stays unless the test removes it. The last two tests carry matched rows on into the lines
// of the order form, one through its button and one by calling AppendPictureLines directly.
class TstPicBatch2 : public QObject {
    Q_OBJECT

private:
    // Built once in initTestCase and released in cleanupTestCase; the tests share its database.
    std::unique_ptr<xh::test::OrderEntryFixture> f;
    // Replaced in init(); the old QTemporaryDir deletes its folder as it goes, so rows can reuse a
    // file name, and a path must not be kept from one row to the next.
    std::unique_ptr<QTemporaryDir> files;
    // The goodsid of the 广告牌 in use, not of its twin with useflag 1.
    qint64 signId = 0;

    // A zero-length file is enough for matching by name, and serves as an unreadable picture when
    // the name ends in .png. qFatal is used because QVERIFY returns without a value, which a
    // helper returning a QString cannot do.
    QString emptyFile(const QString &name)
    {
        const QString path = QDir(files->path()).filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write a test file");
        return path;
    }
    // Writes a real PNG whose resolution is known, because the measured millimetres depend on
    // pixels and dots per metre together.
    QString picture(const QString &name, int w, int h, int ppm)
    {
        QImage image(w, h, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels until it is filled.
        image.fill(Qt::white);
        // PNG stores whole pixels per metre, so 3780 and 3779 survive saving and loading as
        // distinct values.
        image.setDotsPerMeterX(ppm);
        image.setDotsPerMeterY(ppm);
        const QString path = QDir(files->path()).filePath(name);
        if (!image.save(path, "PNG"))
            qFatal("cannot write a test picture");
        return path;
    }
    // The customer is set before the dialog is shown. The default, customer 1, is the one
    // initTestCase gives a discount of 0.9, so prices in most tests are nine tenths of the list
    // price.
    std::unique_ptr<TForm_SS_Docdetail_PicBatch2> dialog(int customer = 1)
    {
        auto d = std::make_unique<TForm_SS_Docdetail_PicBatch2>();
        d->CustomerId = customer;
        // Clears any maximised or minimised state before the dialog is shown.
        d->setWindowState(Qt::WindowNoState);
        d->show();
        return d;
    }

private slots:
    // Runs once, in a fixed order: the fixture opens the database, the items go in, and only then
    // can the new item's id be read.
    void initTestCase()
    {
        f = std::make_unique<xh::test::OrderEntryFixture>();
        // 广告牌 has a twin out of use (at 99), which an item in use of the name comes before.
        f->db().exec(QStringLiteral("insert into aa_goods (tablecode, name, goodsflag, calctype, sprice, unitid, goodsmodal, useflag) values "
                                    "('AA01', '广告牌', 1, 0, 99, 1, '旧', 1), "
                                    "('GG01', '广告牌', 1, 0, 10, 1, '单面', 0), ('AB01', 'A''B', 1, 0, 2, 1, '', 0), "
                                    // Discounted, a price of five places; a price whose amount is a half at two.
                                    "('ZK01', '折扣条', 1, 0, 1.2345, 1, '', 0), ('ZK02', '小扣件', 1, 0, 0.85, 1, '', 0)"));
        // Two rows share this name, so the condition on useflag is what makes the answer a single,
        // certain id.
        signId = f->scalar(QStringLiteral("select goodsid from aa_goods where name='广告牌' and useflag=0")).toLongLong();
        // The expected prices follow from this: 10 becomes 9, 2 becomes 1.8 and 0.85 becomes
        // 0.765.
        f->db().exec(QStringLiteral("update aa_company set disc=0.9 where companyid=1"));
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        // The reset comes first, since the settings below are written over the state it leaves; a
        // test that changes one of them needs no undo of its own.
        xh::test::OrderEntryFixture::resetSignIn();
        files = std::make_unique<QTemporaryDir>();
        auto &s = signIn();
        // Amounts are expected at two places and areas at three: 0.264 × 0.132 = 0.034848 shows as
        // 0.035.
        s.AmtPoint = 2;
        s.AcreagePoint = 3;
        // Off by default, so that prices come from the list and the discount; the latest-price
        // test turns it on for itself.
        s.UseNewPrice = false;
        s.DefaultDesign = false;
    }

    // One file each: the row's state, item, material and numbers as the list shows them
    // (columns 0, 1, 4, 6, then 8 to 14: width, height, copies, area, quantity, price, amount).
    void namesAreMatchedAndPriced_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QStringList>("cells");
        // Four texts and seven numbers make eleven cells, the same shape the test cuts out of the
        // shown row.
        auto row = [](const char *state, const QString &name, const QString &item, const QString &material, const QStringList &numbers) {
            return QStringList{QString::fromUtf8(state), name, item, material} + numbers;
        };
        // The part after the item is the quantity, and the parts left over are joined without a
        // separator: PVC and 白 give PVC白. The price is 10 × 0.9 = 9 and the amount 2 × 9 = 18.
        QTest::newRow("quantity, material, discount") << QStringLiteral("广告牌-2-PVC-白.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("广告牌-2-PVC-白"), QStringLiteral("广告牌"), QStringLiteral("PVC白"), {"0", "0", "0", "0", "2", "9", "18"});
        // The apostrophe has to reach the database doubled, or the item's condition would end
        // early. 2 × 0.9 = 1.8, and three of them make 5.4.
        QTest::newRow("a quote in the name") << QStringLiteral("A'B-3.txt") << "-" << false
            << row("匹配成功", QStringLiteral("A'B-3"), QStringLiteral("A'B"), "", {"0", "0", "0", "0", "3", "1.8", "5.4"});
        // The full-width dash is another character than the separator, so the whole name is taken
        // as the item's name, nothing is found, and the 2 is never read as a quantity.
        QTest::newRow("full-width dash does not split") << QStringLiteral("广告牌－2.jpg") << "-" << false
            << row("匹配失败", QStringLiteral("广告牌－2"), "", "", {"0", "0", "0", "0", "0", "0", "0"});
        // The lookup sorts by useflag and does not filter on it, so an item out of use is still
        // found when no item in use has the name.
        QTest::newRow("item out of use") << QStringLiteral("旧款展架-1.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("旧款展架-1"), QStringLiteral("旧款展架"), "", {"0", "0", "0", "0", "1", "31.5", "31.5"});
        // The box is a set of characters, each of which splits; it is not one separator of two
        // characters.
        QTest::newRow("two separators") << QStringLiteral("广告牌-2_PVC.jpg") << "-_" << false
            << row("匹配成功", QStringLiteral("广告牌-2_PVC"), QStringLiteral("广告牌"), "PVC", {"0", "0", "0", "0", "2", "9", "18"});
        // The item column shows the name found for the code, not the code typed: 3 × 108 = 324.
        QTest::newRow("by code") << QStringLiteral("CP0007-3.jpg") << "-" << true
            << row("匹配成功", QStringLiteral("CP0007-3"), QStringLiteral("易拉宝"), "", {"0", "0", "0", "0", "3", "108", "324"});
        // The same file as the row above, compared with item names this time, so the code finds
        // nothing.
        QTest::newRow("by name, a code given") << QStringLiteral("CP0007-3.jpg") << "-" << false
            << row("匹配失败", QStringLiteral("CP0007-3"), "", "", {"0", "0", "0", "0", "0", "0", "0"});
        // Width and height are in millimetres and the area in square metres: 1.2 × 0.6 = 0.72, and
        // 0.72 × 3 × 13.5 = 29.16.
        QTest::newRow("area") << QStringLiteral("户外喷绘-1200-600-3-亚克力.png") << "-" << false
            << row("匹配成功", QStringLiteral("户外喷绘-1200-600-3-亚克力"), QStringLiteral("户外喷绘"), QStringLiteral("亚克力"),
                   {"1200", "600", "0", "0.72", "3", "13.5", "29.16"});
        // Parts that are absent count as 0. The row is still matched and priced, but its amount is
        // 0.
        QTest::newRow("width only") << QStringLiteral("户外喷绘-1200.png") << "-" << false
            << row("匹配成功", QStringLiteral("户外喷绘-1200"), QStringLiteral("户外喷绘"), "", {"1200", "0", "0", "0", "0", "13.5", "0"});
        // Charged by the longer side, here the height: 800 × 2 × 342 = 547200. The area column
        // stays 0.
        QTest::newRow("long side") << QStringLiteral("亚克力发光字-300-800-2.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("亚克力发光字-300-800-2"), QStringLiteral("亚克力发光字"), "",
                   {"300", "800", "0", "0", "2", "342", "547200"});
        // For this calculation type the number goes to the copies column and the quantity stays 0:
        // 5 × 27 = 135.
        QTest::newRow("copies") << QStringLiteral("名片-5.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("名片-5"), QStringLiteral("名片"), "", {"0", "0", "5", "0", "0", "27", "135"});
        // The discounted price and the amount as the books round them, the figures the line keeps:
        // 1.2345 × 0.9 = 1.11105 is 1.1111 (doubles make 1.1110); 0.765 × 3 = 2.295 is 2.3 (2.29).
        QTest::newRow("a discounted price of five places") << QStringLiteral("折扣条-3.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("折扣条-3"), QStringLiteral("折扣条"), "", {"0", "0", "0", "0", "3", "1.1111", "3.33"});
        QTest::newRow("an amount of a half cent") << QStringLiteral("小扣件-3.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("小扣件-3"), QStringLiteral("小扣件"), "", {"0", "0", "0", "0", "3", "0.765", "2.3"});
        // Only .jpg is cut off, which leaves "2.final" as the second part. That is no number, so
        // quantity and amount are 0 although the item and its price are found.
        QTest::newRow("last extension only") << QStringLiteral("广告牌-2.final.jpg") << "-" << false
            << row("匹配成功", QStringLiteral("广告牌-2.final"), QStringLiteral("广告牌"), "", {"0", "0", "0", "0", "0", "9", "0"});
    }
    // Goes through the widgets as a user would: separator box, choice of name or code, then the
    // add button. The cells are checked twice, from the dialog's rows and from the model behind
    // the list.
    void namesAreMatchedAndPriced()
    {
        QFETCH(QString, file);
        QFETCH(QString, separator);
        QFETCH(bool, byCode);
        QFETCH(QStringList, cells);
        auto d = dialog();
        QApplication::setActiveWindow(d.get());
        // Typed keys go to the focused widget of the active window, so the test waits for
        // activation before it types.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // Checked before matching, so a wrong discount shows up here and not as a puzzling price
        // further down.
        QCOMPARE(d->CustomerDisc, 0.9);
        QCOMPARE(d->BoxPrintStyle->currentText(), QStringLiteral("项目名称"));
        // The separators typed, 项目编号 or 项目名称 chosen, the file chosen through 选择图文.
        xh::test::typeOver(d->Edit1, separator);
        xh::test::chooseItem(d->BoxPrintStyle, byCode ? QStringLiteral("项目编号") : QStringLiteral("项目名称"));
        const QString path = emptyFile(file);
        // Answers the request for files in place of a file dialog, for as long as it is in scope;
        // it has to exist before the click.
        const ScopedFileAnswerer answers([path](const FileRequest &) { return QStringList{path}; });
        QTest::mouseClick(d->SpBtAdd, Qt::LeftButton);
        QCOMPARE(d->rows().size(), 1);
        const QStringList shown = pmCells(d->rows().first());
        // Picks state, name, item and material, then the seven numbers from column 8 on, in the
        // order the row lambda builds.
        QCOMPARE((QStringList{shown[0], shown[1], shown[4], shown[6]} + shown.mid(8)), cells);
        // The list shows the same.
        const QAbstractItemModel *m = d->ListView1->model();
        QCOMPARE(m->data(m->index(0, 14)).toString(), cells.last());
        QCOMPARE(m->data(m->index(0, 0)).toString(), cells.first());
    }

    // An empty separator box splits on "-" and shows "-" again; rows accumulate over runs.
    void anEmptySeparatorIsADash()
    {
        auto d = dialog();
        // Blanks alone count as empty.
        d->Edit1->setText(QStringLiteral("  "));
        d->MatchFiles({emptyFile(QStringLiteral("广告牌-4.jpg"))});
        QCOMPARE(d->Edit1->text(), QStringLiteral("-"));
        QCOMPARE(d->rows().last().numbers.qty, 4.0);
        // The same file a second time gives a second row: runs append, and duplicates are not
        // merged.
        d->MatchFiles({emptyFile(QStringLiteral("广告牌-4.jpg"))});
        QCOMPARE(d->rows().size(), 2);
    }

    // With the latest-price setting: the customer's last order price of the item, else the
    // list price times the discount; no customer: discount 1.
    void theLatestPriceOfTheCustomer_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<QString>("price");
        QTest::newRow("his last price") << 1 << "12.5";
        QTest::newRow("another customer") << 2 << "10";
        QTest::newRow("no customer") << 0 << "10";
    }
    void theLatestPriceOfTheCustomer()
    {
        QFETCH(int, customer);
        QFETCH(QString, price);
        // Two lines of the same order, so the price must come from the later line, 12.5, and not
        // from the first.
        f->db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, goodsid, qty, price, amt) values (1, ?1, 1, 11, 11), (1, ?1, 1, 12.5, 12.5)"),
                     {signId});
        // A destructor does the clean-up because a failing QCOMPARE returns at once. Without it
        // the lines would pile up over the data rows and stay for later tests.
        struct Undo {
            xh::test::OrderEntryFixture &f;
            qint64 id;
            ~Undo() { f.db().exec(QStringLiteral("delete from ss_servicedetail where goodsid=?1"), {id}); }
        } undo{*f, signId};
        // Customer 2 needs a known discount, so that his price is the plain list price of 10. This
        // stays in the database afterwards.
        f->db().exec(QStringLiteral("update aa_company set disc=1 where companyid=2"));
        signIn().UseNewPrice = true;
        auto d = dialog(customer);
        d->MatchFiles({emptyFile(QStringLiteral("广告牌-1.jpg"))});
        QCOMPARE(TForm_SS_Docdetail_PicBatch2::cellText(d->rows().first(), 13), price);
    }

    // Pictures: width and height from the pixels at their resolution.
    void picturesAreMeasured_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("ppm");
        QTest::addColumn<QStringList>("cells"); // state, width, height, area, quantity
        // 1000 pixels at 96 dpi are 264.58 mm and 500 are 132.29; the fractions are dropped,
        // giving 264 and 132.
        QTest::newRow("area at 96 dpi") << QStringLiteral("户外喷绘-3.png") << 3780 << QStringList{"匹配成功", "264", "132", "0.035", "3"};
        // The long-side type shows the same size in centimetres: 264 mm is 26.4.
        QTest::newRow("long side in centimetres") << QStringLiteral("亚克力发光字-1.png") << 3780
                                                  << QStringList{"匹配成功", "26.4", "13.2", "0", "1"};
        // 3779 / 39.37 = 95.99 is cut to 95, and the coarser resolution makes the picture larger:
        // 267.37 and 133.68 mm, shown as 267 and 133.
        QTest::newRow("3779 pixels a metre is 95 dpi") << QStringLiteral("户外喷绘-2.png") << 3779
                                                       << QStringList{"匹配成功", "267", "133", "0.036", "2"};
        // The size comes from the picture and needs no item, whereas the 1 in the name is read by
        // the item's calculation type and so stays unread.
        QTest::newRow("no match keeps the size") << QStringLiteral("无此项目-1.png") << 3780 << QStringList{"匹配失败", "264", "132", "0", "0"};
    }
    void picturesAreMeasured()
    {
        QFETCH(QString, file);
        QFETCH(int, ppm);
        QFETCH(QStringList, cells);
        auto d = dialog();
        d->MatchPictures({picture(file, 1000, 500, ppm)});
        QCOMPARE(d->rows().size(), 1);
        const QStringList shown = pmCells(d->rows().first());
        QCOMPARE((QStringList{shown[0], shown[8], shown[9], shown[11], shown[12]}), cells);
    }

    // A file that is no picture ends the run with a message; the rows before it stay.
    void anUnreadablePictureEndsTheRun()
    {
        // In place before the run, so that the message raised inside MatchPictures is recorded in
        // shown.
        xh::test::Boxes boxes;
        auto d = dialog();
        const QString bad = emptyFile(QStringLiteral("坏图-1.png"));
        // The bad file stands in the middle: one row afterwards proves both that the first is kept
        // and that the third is not reached.
        d->MatchPictures({picture(QStringLiteral("户外喷绘-1.png"), 100, 100, 3780), bad, picture(QStringLiteral("户外喷绘-2.png"), 100, 100, 3780)});
        QCOMPARE(d->rows().size(), 1);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.first().contains(bad), qPrintable(boxes.shown.first()));
    }

    // The picture dialog's filter lists only kinds this build reads.
    void thePictureFilterListsReadableKinds()
    {
        // A kind offered here but not readable would end the run with a message, as in the test
        // above.
        const QString filter = DocPictureFilter();
        QVERIFY(filter.contains(QStringLiteral("*.png")));
        QVERIFY(filter.contains(QStringLiteral("*.jpg")));
        QVERIFY(!filter.contains(QStringLiteral("*.emf")));
        QVERIFY(!filter.contains(QStringLiteral("*.wmf")));
    }

    // 确定 in 业务开单: the matched rows become lines in the list's order (here after sorting
    // by 名称); 退出 adds none.
    void confirmedRowsBecomeLinesInTheListsOrder_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("确定") << true;
        QTest::newRow("退出") << false;
    }
    void confirmedRowsBecomeLinesInTheListsOrder()
    {
        QFETCH(bool, confirm);
        // Set before the form opens; the lines are expected to carry the current operator as their
        // designid.
        signIn().DefaultDesign = true;
        auto form = f->openForm();
        form->setLookupValue(form->BoxCustomer, 1, QStringLiteral("闽江饮料有限公司"));
        // Four files of which one matches no item, so three lines are expected; the failed row is
        // left out.
        const QStringList paths{emptyFile(QStringLiteral("名片-5.jpg")), emptyFile(QStringLiteral("没有的-1.jpg")),
                                emptyFile(QStringLiteral("亚克力发光字-300-800-2-红.jpg")), emptyFile(QStringLiteral("广告牌-2-PVC.jpg"))};
        bool seen = false;
        // Registered before the click below, because that click does not return until the modal
        // dialog has been closed.
        xh::test::whenModalOpens<TForm_SS_Docdetail_PicBatch2>(
            [&](TForm_SS_Docdetail_PicBatch2 *d) {
                d->MatchFiles(paths);
                // The sorted order differs from the order of the files, so the lines' names show
                // which of the two was followed.
                d->ListView1ColumnClick(4); // 名称, ascending
                if (confirm)
                    d->BitBtn4->click();
                else
                    d->BitBtn1->click();
            },
            &seen);
        form->SpeedButton2->click();
        // Without this the 退出 case would pass even if the dialog had never opened, since no lines
        // are expected there.
        QVERIFY(seen);
        xh::data::ClientDataSet *ds = form->ClientDataSet2;
        if (!confirm) {
            QCOMPARE(ds->recordCount(), 0);
            return;
        }
        QCOMPARE(ds->recordCount(), 3);
        QStringList names;
        for (int r = 0; r < 3; ++r) {
            // The as… readers work on the current record, so each line has to be moved to first.
            ds->moveTo(r);
            names << ds->asString(QStringLiteral("by_goodsname"));
        }
        QCOMPARE(names, (QStringList{QStringLiteral("亚克力发光字"), QStringLiteral("名片"), QStringLiteral("广告牌")}));
        ds->moveTo(0);
        QCOMPARE(ds->asInteger(QStringLiteral("goodsid")), qint64(4));
        // Size, quantity and material come from the file name; the fields from calctype on come
        // from the item.
        QCOMPARE(ds->asFloat(QStringLiteral("width")), 300.0);
        QCOMPARE(ds->asFloat(QStringLiteral("height")), 800.0);
        QCOMPARE(ds->asFloat(QStringLiteral("qty")), 2.0);
        QCOMPARE(ds->asFloat(QStringLiteral("price")), 342.0);
        QCOMPARE(ds->asString(QStringLiteral("texture")), QStringLiteral("红"));
        QCOMPARE(ds->asInteger(QStringLiteral("calctype")), qint64(3));
        QCOMPARE(ds->asInteger(QStringLiteral("providerid")), qint64(10));
        QCOMPARE(ds->asFloat(QStringLiteral("outprice")), 350.0);
        QCOMPARE(ds->asFloat(QStringLiteral("costprice")), 300.0);
        QCOMPARE(ds->asString(QStringLiteral("by_goodsmodal")), QStringLiteral("树脂边"));
        QCOMPARE(ds->asInteger(QStringLiteral("designid")), qint64(signIn().CurrentOperatorId));
        ds->moveTo(1);
        // Copies land in number and leave qty at 0, the same split as in the dialog's columns.
        QCOMPARE(ds->asFloat(QStringLiteral("number")), 5.0);
        QCOMPARE(ds->asFloat(QStringLiteral("qty")), 0.0);
        QCOMPARE(ds->asFloat(QStringLiteral("outprice")), 0.0);
        ds->moveTo(2);
        QCOMPARE(ds->asString(QStringLiteral("texture")), QStringLiteral("PVC"));
        QCOMPARE(ds->asString(QStringLiteral("by_goodsunit")), f->scalar(QStringLiteral("select name from aa_unit where unitid=1")).toString());
        // The guard shows in two places, the sign-in state and the scope, and both must be off
        // once the lines are in.
        QVERIFY(!signIn().ProgrammaticInsert);
        QVERIFY(!xh::data::ProgrammaticInsertScope::active());
    }

    // A post that fails (raises, or is refused) while lines are added: the guard is put back,
    // no line is left half added, and a refused line is dropped.
    void theGuardIsPutBackWhenAPostFails_data()
    {
        QTest::addColumn<bool>("raises");
        QTest::newRow("raises") << true;
        QTest::newRow("refused") << false;
    }
    void theGuardIsPutBackWhenAPostFails()
    {
        QFETCH(bool, raises);
        auto form = f->openForm();
        xh::data::ClientDataSet *ds = form->ClientDataSet2;
        // Kept for two uses: the wrapper calls it first, so the form's own work before a post
        // still happens, and Undo puts it back.
        const auto previous = ds->events.beforePost;
        int posts = 0;
        ds->events.beforePost = [&](xh::data::ClientDataSet &set) {
            if (previous)
                previous(set);
            // Only the second post fails, which leaves a good line before it and one still to come
            // after it.
            if (++posts == 2) {
                if (raises)
                    throw std::runtime_error("过账失败");
                // AbortAction refuses this one post and does not come out of AppendPictureLines,
                // unlike the runtime_error.
                throw xh::data::AbortAction{};
            }
        };
        // Declared after form and posts, so it is destroyed before them; the wrapper refers to
        // posts and must be gone from the data set by then.
        struct Undo {
            xh::data::ClientDataSet *ds;
            std::function<void(xh::data::ClientDataSet &)> previous;
            ~Undo() { ds->events.beforePost = previous; }
        } undo{ds, previous};
        auto d = dialog();
        d->MatchFiles({emptyFile(QStringLiteral("广告牌-1.jpg")), emptyFile(QStringLiteral("广告牌-2.jpg")),
                       emptyFile(QStringLiteral("广告牌-3.jpg"))});
        bool raised = false;
        // Stays at -1 when the call raises, and so cannot be mistaken for a count.
        int added = -1;
        try {
            added = AppendPictureLines(*form->DBGridEh2, d->matchedRows());
        } catch (const std::runtime_error &) {
            raised = true;
        }
        QCOMPARE(raised, raises);
        QVERIFY(!signIn().ProgrammaticInsert);
        QVERIFY(!xh::data::ProgrammaticInsertScope::active());
        // Browse means that no insert or edit is left pending on the line that failed.
        QVERIFY(ds->state() == xh::data::DataSetState::Browse);
        // When the post raises, the run stops with the first line kept. When it is refused, the
        // run goes on, so the first and third lines stand and the count returned is 2.
        if (raises) {
            QCOMPARE(ds->recordCount(), 1);
        } else {
            QCOMPARE(added, 2);
            QCOMPARE(ds->recordCount(), 2);
        }
    }
};

// These are widget tests, so the macro has to create a QApplication before the test object runs.
QTEST_MAIN(TstPicBatch2)
#include "tst_picbatch2.moc"
