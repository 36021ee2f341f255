// The column dialog driven offscreen against the real server: what it shows, choosing and
// editing columns, drops landing where the drop formula puts them, save, restore, copy
// to the operators a picker gives (the copy through the real staff picker is tested with
// the staff pickers), and the restriction of OpenGridConfig.
#include "columnlayoutfixture.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lists/Xt_gridconfig.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace xh::client;
using xh::test::ColumnLayoutFixture;

namespace {

// Everything shown through the dialogs facade; questions get the given answer.
struct Boxes {
    // The one answer goes back for every request, whatever its kind; only the list that receives
    // the text depends on the kind. The answerer holds this, so the object has to stay where it
    // was built.
    explicit Boxes(bool answer = true)
        : scope([this, answer](const DialogRequest &r) {
              (r.kind == DialogKind::Question ? questions : infos) << r.text;
              return answer;
          })
    {
    }
    QStringList infos;
    QStringList questions;
    // Declared after the two lists so that they exist before the answerer can be called and are
    // destroyed only after it is gone.
    ScopedDialogAnswerer scope;
};

// The text of the failure list when it is shown next (closing it), into *text.
void readNextFailureList(QString *text);

// Runs the action on the next modal dialog as soon as it is shown.
void onNextModal(std::function<void(QWidget *)> action)
{
    // A modal dialog keeps the caller inside its own event loop, so the action has to be armed
    // before the click that opens it. The timer polls from within that loop every 5 ms and serves
    // one dialog only.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible()) {
            // Stopped before the action runs, since the action may process events and must not be
            // started twice. deleteLater is used because the timer is still emitting the signal
            // that called this lambda.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

void readNextFailureList(QString *text)
{
    // Any other modal dialog leaves *text untouched, so the caller's comparison fails on an empty
    // text. The string must live until the list has been shown.
    onNextModal([text](QWidget *w) {
        if (auto *list = qobject_cast<TForm_AA_ShowBillInfo *>(w)) {
            *text = list->Memo1->toPlainText();
            // The test's click returns only once the list is closed.
            list->close();
        }
    });
}

QStringList colnames(const GridColumnListModel *m)
{
    return ColumnLayoutFixture::colnames(m->entries());
}

// Drags a row of one list onto a point of another, through the target's drag and drop events.
bool dropRow(GridColumnListView *source, int row, GridColumnListView *target, QPoint at)
{
    // The target's own handlers run as in a real drag, fed with the data the source's model
    // produces. The events keep only a bare pointer to that data, so it has to outlive all three.
    // They go to the viewport, where item views receive drags, and the point is in viewport
    // coordinates.
    std::unique_ptr<QMimeData> mime(source->model()->mimeData({source->model()->index(row, 0)}));
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &move);
    // A refused move means no drop would follow, so none is sent; false therefore stands for a
    // refusal at either step.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    return drop.isAccepted();
}

} // namespace

// The tests share one server fixture, as long as none of them marks it dirty, and each opens its
// own dialog on it. init() brings the server back to a state without saved layouts and signs in; a
// test then saves a layout if it needs one, installs Boxes, opens the dialog, works its widgets
// and compares three things: the models, the texts shown and what the server has stored. The
// dialog is dropped after every row, before the fixture can be replaced.
class TstGridConfig : public QObject {
    Q_OBJECT

private:
    // Declared before the dialog, so it is also destroyed after it.
    std::unique_ptr<ColumnLayoutFixture> f;
    std::unique_ptr<TForm_XT_GridConfig> dlg;
    // The test stopped the server or added operators: the next one starts afresh.
    bool dirty = false;

    // A layout the dialog should show has to be saved before this call. The reference stays valid
    // until cleanup() or the next open().
    TForm_XT_GridConfig &open(const QString &grid)
    {
        dlg = std::make_unique<TForm_XT_GridConfig>();
        dlg->GridName = grid;
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg.get()))
            qWarning("dialog not exposed");
        return *dlg;
    }

private slots:
    void init()
    {
        if (!f || dirty) {
            // The old fixture is destroyed first; assigning the new one directly would build it
            // while the old one still existed.
            f.reset();
            f = std::make_unique<ColumnLayoutFixture>();
            dirty = false;
        }
        // Clears the layouts of every operator straight in the server's database, so each row
        // starts from the defaults whatever the row before it saved.
        f->srv.db().exec(QStringLiteral("delete from aa_stafflvcfg"));
        // Signing in again for each row matters after a test that wrote roles and rights into
        // signIn().
        f->login();
    }
    void cleanup()
    {
        dlg.reset();
    }
    void cleanupTestCase()
    {
        f.reset();
    }

    // Without a saved layout: the defaults, the state 系统默认 and counts; the offered
    // columns of a stage window come from the shared grid name.
    void showsDefaultsOrOwnLayout_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("state");
        const QStringList all = {"tablecode", "name", "phone", "linkman", "adr", "remark"};
        QTest::newRow("defaults") << "测试目录" << false << all << QStringList{"tablecode", "name", "phone", "linkman"}
                                  << "(配置状态：系统默认)";
        QTest::newRow("own layout") << "测试目录" << true << all << QStringList{"remark", "name"} << "(配置状态：自定义)";
        // Offered and chosen have no column in common here, so taking one list from the source of
        // the other would show.
        QTest::newRow("stage window") << "送货安装主项" << false << QStringList{"adr", "remark"}
                                      << QStringList{"name", "phone"} << "(配置状态：系统默认)";
    }
    void showsDefaultsOrOwnLayout()
    {
        QFETCH(QString, grid);
        QFETCH(bool, saved);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, chosen);
        QFETCH(QString, state);
        if (saved) {
            const auto cols = xh::test::customerColumns();
            // Column 5 before column 1, against the order of the offered list: the dialog must
            // keep the saved order, remark and then name.
            QCOMPARE(SaveColumnLayout(grid, {cols[5], cols[1]}), QString());
        }
        auto &d = open(grid);
        QCOMPARE(d.windowTitle(), QStringLiteral("表格列配置"));
        QCOMPARE(colnames(d.availableModel()), offered);
        QCOMPARE(colnames(d.chosenModel()), chosen);
        QCOMPARE(d.Label1->text(), state);
        QCOMPARE(d.Label4->text(), QStringLiteral("备选列(%1)：").arg(offered.size()));
        QCOMPARE(d.Label7->text(), QStringLiteral("已选列(%1)：").arg(chosen.size()));
        // Both lists start on their first row, which is why the caption box below shows the
        // caption of chosen entry 0.
        QCOMPARE(TForm_XT_GridConfig::selectedRow(d.ListView1), 0);
        QCOMPARE(TForm_XT_GridConfig::selectedRow(d.ListView2), 0);
        QCOMPARE(d.Edit2->text(), d.chosenModel()->entry(0).colcaption);
    }

    void addRemoveAndMove()
    {
        auto &d = open(QStringLiteral("测试目录"));
        // tablecode is chosen already: adding it again changes nothing.
        d.SpeedButton1->click();
        QCOMPARE(colnames(d.chosenModel()), (QStringList{"tablecode", "name", "phone", "linkman"}));
        // Double click on 地址 appends it, selected.
        const QModelIndex adr = d.availableModel()->index(4, 0);
        // A double click as the window system delivers it: press, release, double click.
        QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, {}, d.ListView1->visualRect(adr).center());
        QTest::mouseDClick(d.ListView1->viewport(), Qt::LeftButton, {}, d.ListView1->visualRect(adr).center());
        QCOMPARE(colnames(d.chosenModel()), (QStringList{"tablecode", "name", "phone", "linkman", "adr"}));
        // Adding copies a column; the offered list keeps all six.
        QCOMPARE(d.availableModel()->rowCount(), 6);
        QCOMPARE(TForm_XT_GridConfig::selectedRow(d.ListView2), 4);
        QCOMPARE(d.Label7->text(), QStringLiteral("已选列(5)："));
        // At the last place moving down does nothing; up swaps and keeps it selected.
        d.SpeedButton4->click();
        QCOMPARE(colnames(d.chosenModel()).last(), QStringLiteral("adr"));
        // Two steps up take adr from place 4 over linkman and phone to place 2, the selection
        // moving with it.
        d.SpeedButton3->click();
        d.SpeedButton3->click();
        QCOMPARE(colnames(d.chosenModel()), (QStringList{"tablecode", "name", "adr", "phone", "linkman"}));
        QCOMPARE(TForm_XT_GridConfig::selectedRow(d.ListView2), 2);
        // Removes the selected row, which is still adr after the moves, so the starting four are
        // left.
        d.SpeedButton2->click();
        QCOMPARE(colnames(d.chosenModel()), (QStringList{"tablecode", "name", "phone", "linkman"}));
        QCOMPARE(d.Label7->text(), QStringLiteral("已选列(4)："));
        // A double click on a chosen column removes it.
        const QModelIndex phone = d.chosenModel()->index(2, 0);
        QTest::mouseClick(d.ListView2->viewport(), Qt::LeftButton, {}, d.ListView2->visualRect(phone).center());
        QTest::mouseDClick(d.ListView2->viewport(), Qt::LeftButton, {}, d.ListView2->visualRect(phone).center());
        QCOMPARE(colnames(d.chosenModel()), (QStringList{"tablecode", "name", "linkman"}));
        // At the first place moving up does nothing.
        d.ListView2->selectionModel()->setCurrentIndex(d.chosenModel()->index(0, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        d.SpeedButton3->click();
        QCOMPARE(colnames(d.chosenModel()).first(), QStringLiteral("tablecode"));
    }

    // The width box takes a whole number of pixels typed key by key: a figure the selected
    // column takes at once (grouped in thousands too), an emptied box 80 once left; any other
    // text is refused in the box's caption when the box is left (here for the caption box) and
    // at 保存, the text kept, the column's width as it was, nothing saved.
    void widthBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // after leaving it
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("number") << "120" << "120" << 120 << "";
        // A typed 0 is a figure and must not be taken for an emptied box, which becomes 80.
        QTest::newRow("zero stays") << "0" << "0" << 0 << "";
        QTest::newRow("grouped") << "1,000" << "1000" << 1000 << "";
        QTest::newRow("cleared") << "" << "80" << 80 << "";
        // Typed key by key, this text passes through the figures 1 and 12, yet the width has to
        // end at 150: a figure taken on the way must not remain once the whole text is refused.
        // The fraction and the too wide figure test the same.
        QTest::newRow("letters") << "12a" << "12a" << 150 << "列宽不是有效的整数，请重新输入！";
        QTest::newRow("negative") << "-5" << "-5" << 150 << "列宽不能小于0，请重新输入！";
        QTest::newRow("a fraction") << "2.5" << "2.5" << 150 << "列宽不是有效的整数，请重新输入！";
        QTest::newRow("a stray comma") << "1,5" << "1,5" << 150 << "列宽不是有效的整数，请重新输入！";
        QTest::newRow("too wide") << "99999999999" << "99999999999" << 150 << "列宽超出范围（须小于10000），请重新输入！";
    }
    void widthBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, width);
        QFETCH(QString, refusal);
        Boxes boxes;
        auto &d = open(QStringLiteral("测试目录"));
        QApplication::setActiveWindow(&d);
        // Focus moves between the boxes only in an active window, and the refusals depend on
        // leaving a box.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QModelIndex second = d.chosenModel()->index(1, 0);
        QTest::mouseClick(d.ListView2->viewport(), Qt::LeftButton, {}, d.ListView2->visualRect(second).center());
        // 150 is the starting width that the refused rows expect to find again.
        QCOMPARE(d.Edit1->text(), QStringLiteral("150"));
        QTest::mouseClick(d.Edit1, Qt::LeftButton);
        QTest::keyClick(d.Edit1, Qt::Key_A, Qt::ControlModifier);
        // Empties the box by itself for the row that types nothing.
        QTest::keyClick(d.Edit1, Qt::Key_Delete);
        QTest::keyClicks(d.Edit1, typed);
        // Clicking the caption box takes the focus from the width box, which sets off the check;
        // after a refusal the focus is back in the width box.
        QTest::mouseClick(d.Edit2, Qt::LeftButton);
        QCOMPARE(d.Edit1->text(), shown);
        QCOMPARE(d.chosenModel()->entry(1).colwidth, width);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.infos, QStringList());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Edit2));
            return;
        }
        QCOMPARE(boxes.infos, QStringList{refusal});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Edit1));
        // Emptied so that the next comparison proves the save button says the refusal exactly
        // once, not once for leaving the box and again for the click.
        boxes.infos.clear();
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.infos, QStringList{refusal});
        QVERIFY(d.isVisible());
        QCOMPARE(d.GridConfigSaved, 0);
        QCOMPARE(d.Edit1->text(), typed);
        // An empty layout from the server means the operator is still on the defaults.
        QCOMPARE(f->serverLayout(f->srv.demo().adminStaffId, QStringLiteral("测试目录")), ListColumnLayouts());
    }

    void captionBox()
    {
        auto &d = open(QStringLiteral("测试目录"));
        d.ListView2->selectionModel()->setCurrentIndex(d.chosenModel()->index(2, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        d.Edit2->setFocus();
        d.Edit2->selectAll();
        // insert() replaces the selection, so with everything selected the old caption is gone
        // completely.
        d.Edit2->insert(QStringLiteral("手机"));
        QCOMPARE(d.chosenModel()->entry(2).colcaption, QStringLiteral("手机"));
        // Clearing the box leaves the caption; Enter moves on to the width box.
        d.Edit2->clear();
        QCOMPARE(d.chosenModel()->entry(2).colcaption, QStringLiteral("手机"));
        // The key press and the focus check below need an active window; the steps above only look
        // at the model.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.Edit2, Qt::Key_Return);
        // Return in a dialog can press its default button; here it must only move the focus and
        // leave the dialog open.
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), d.Edit1);
    }

    // Drops land at: top visible row + (y - its top) / row height, at most the count.
    void dropPosition_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("to");
        // The test multiplies this by the measured row height, so the rows hold for any font or
        // style.
        QTest::addColumn<int>("rowsDown"); // y = rowsDown row heights + offset below the top row's top
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("chosen");
        const QString L1 = "ListView1", L2 = "ListView2";
        QTest::newRow("offered into row 1") << L1 << 4 << L2 << 1 << 10
                                            << QStringList{"tablecode", "adr", "name", "phone", "linkman"};
        QTest::newRow("offered onto the top edge") << L1 << 4 << L2 << 0 << 0
                                                   << QStringList{"adr", "tablecode", "name", "phone", "linkman"};
        // y is 2 heights less 1 pixel, which divides down to 1, so remark goes in before name and
        // not after it.
        QTest::newRow("offered at the row's last pixel") << L1 << 5 << L2 << 2 << -1
                                                         << QStringList{"tablecode", "remark", "name", "phone", "linkman"};
        // The division gives 9, which is cut to the count of 4, the place after the last row.
        QTest::newRow("offered below the rows appends") << L1 << 4 << L2 << 9 << 3
                                                        << QStringList{"tablecode", "name", "phone", "linkman", "adr"};
        QTest::newRow("chosen already: nothing") << L1 << 1 << L2 << 0 << 2
                                                 << QStringList{"tablecode", "name", "phone", "linkman"};
        // The place is counted with the dragged row still in the list: tablecode goes in front of
        // place 3, linkman, and so ends at place 2 once its old row is gone.
        QTest::newRow("chosen moved down") << L2 << 0 << L2 << 3 << 1
                                           << QStringList{"name", "phone", "tablecode", "linkman"};
        // Moving up needs no such shift: linkman lands exactly at place 1.
        QTest::newRow("chosen moved up") << L2 << 3 << L2 << 1 << 5
                                         << QStringList{"tablecode", "linkman", "name", "phone"};
        QTest::newRow("chosen dropped on itself") << L2 << 2 << L2 << 2 << 4
                                                  << QStringList{"tablecode", "name", "phone", "linkman"};
        QTest::newRow("chosen to the end") << L2 << 0 << L2 << 8 << 0
                                           << QStringList{"name", "phone", "linkman", "tablecode"};
        // Dropping a chosen column on the offered list only removes it from the chosen; the point
        // of the drop does not matter, as the offered list never changes.
        QTest::newRow("chosen back to offered") << L2 << 1 << L1 << 0 << 0
                                                << QStringList{"tablecode", "phone", "linkman"};
        QTest::newRow("offered within offered") << L1 << 4 << L1 << 1 << 0
                                                << QStringList{"tablecode", "name", "phone", "linkman"};
    }
    void dropPosition()
    {
        QFETCH(QString, from);
        QFETCH(int, row);
        QFETCH(QString, to);
        QFETCH(int, rowsDown);
        QFETCH(int, offset);
        QFETCH(QStringList, chosen);
        auto &d = open(QStringLiteral("测试目录"));
        auto *source = d.findChild<GridColumnListView *>(from);
        auto *target = d.findChild<GridColumnListView *>(to);
        // One height serves both lists, taken from a row of the chosen list.
        const int h = d.ListView2->visualRect(d.chosenModel()->index(0, 0)).height();
        QVERIFY(h > 0);
        const int top = target->visualRect(target->model()->index(0, 0)).top();
        // The drop has to be accepted in every row of the table, also in those where the chosen
        // columns stay as they were.
        QVERIFY(dropRow(source, row, target, QPoint(20, top + rowsDown * h + offset)));
        QCOMPARE(colnames(d.chosenModel()), chosen);
        QCOMPARE(d.availableModel()->rowCount(), 6);
    }

    // A scrolled list counts from its top visible row; an empty list appends.
    void dropOnScrolledAndEmptyLists()
    {
        auto &d = open(QStringLiteral("测试目录"));
        ListColumnLayouts many;
        // Forty rows are meant to overflow the view; the check on the top row below confirms that
        // it really scrolled.
        for (int i = 0; i < 40; ++i)
            many << ListColumnLayout{i, QStringLiteral("列%1").arg(i), QStringLiteral("列%1").arg(i), 60,
                                     QStringLiteral("f%1").arg(i), 0};
        d.chosenModel()->setEntries(many);
        d.ListView2->scrollToBottom();
        // Lets the view finish its pending layout and scrolling before positions are read from it.
        QCoreApplication::processEvents();
        const QModelIndex top = d.ListView2->indexAt(QPoint(0, 0));
        QVERIFY(top.row() > 5);
        const int h = d.ListView2->visualRect(top).height();
        // The middle of the second row below the top one. With a height of 20 and a top row cut
        // off at -6, y is 44, and (44 + 6) / 20 gives 2.
        const int y = d.ListView2->visualRect(top).top() + 2 * h + h / 2;
        QCOMPARE(d.ListView2->DropIndexAt(QPoint(5, y)), top.row() + 2);
        QVERIFY(dropRow(d.ListView1, 4, d.ListView2, QPoint(5, y)));
        // The row goes in below the top row, so the row number remembered in top still holds.
        QCOMPARE(d.chosenModel()->entry(top.row() + 2).colname, QStringLiteral("adr"));

        d.chosenModel()->setEntries({});
        // An empty list has no row to measure from, so any height gives place 0.
        QCOMPARE(d.ListView2->DropIndexAt(QPoint(5, 200)), 0);
        QVERIFY(dropRow(d.ListView1, 3, d.ListView2, QPoint(5, 200)));
        QCOMPARE(colnames(d.chosenModel()), QStringList{"linkman"});
    }

    void dropsOfOtherDataAreRefused()
    {
        auto &d = open(QStringLiteral("测试目录"));
        QMimeData text;
        // The text is a valid column name on purpose: plain text is refused for its format,
        // whatever it says.
        text.setText(QStringLiteral("tablecode"));
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.ListView2->viewport(), &move);
        QVERIFY(!move.isAccepted());
    }

    // Saving three columns stores them as the operator's layout and closes with 1.
    void saveThreeColumns()
    {
        Boxes boxes;
        auto &d = open(QStringLiteral("测试目录"));
        d.ListView2->selectionModel()->setCurrentIndex(d.chosenModel()->index(3, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Removes linkman, the fourth column, so that three are left to save.
        d.SpeedButton2->click();
        d.ListView2->selectionModel()->setCurrentIndex(d.chosenModel()->index(0, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The apostrophe would end a quoted SQL text; it has to come back from the server
        // unchanged.
        d.Edit2->setText(QStringLiteral("客户's号"));
        d.Edit1->setText(QStringLiteral("66"));
        d.BitBtn1->click();
        QVERIFY2(boxes.infos.isEmpty(), qPrintable(boxes.infos.join(QLatin1Char('|'))));
        QCOMPARE(d.GridConfigSaved, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const ListColumnLayouts stored = f->serverLayout(f->srv.demo().adminStaffId, QStringLiteral("测试目录"));
        QCOMPARE(ColumnLayoutFixture::colnames(stored), (QStringList{"tablecode", "name", "phone"}));
        QCOMPARE(stored[0].colcaption, QStringLiteral("客户's号"));
        QCOMPARE(stored[0].colwidth, 66);
        // Places are numbered from 0, so the third column has 2.
        QCOMPARE(stored[2].colno, 2);
        // The list rebuilt afterwards shows those three columns.
        const ListColumns cols = LoadListColumns(QStringLiteral("测试目录"), QStringLiteral("companyid"));
        QCOMPARE(cols.columns.count(), 3);
        QCOMPARE(cols.columns.at(0).colcaption, QStringLiteral("客户's号"));
    }

    void saveRefusals()
    {
        Boxes boxes;
        auto &d = open(QStringLiteral("测试目录"));
        d.chosenModel()->setEntries({});
        d.BitBtn1->click();
        QCOMPARE(boxes.infos, QStringList{QStringLiteral("已选列不能为空，请添加！")});
        QVERIFY(d.isVisible());
        QCOMPARE(d.GridConfigSaved, 0);
        // Over the server's limit: its text is shown and the dialog stays.
        ListColumnLayouts many;
        // The names f0 to f150 all differ, so the number of columns is what the server objects to.
        for (int i = 0; i < 151; ++i)
            many << ListColumnLayout{i, QStringLiteral("列"), QStringLiteral("列"), 60, QStringLiteral("f%1").arg(i), 0};
        d.chosenModel()->setEntries(many);
        d.BitBtn1->click();
        QCOMPARE(boxes.infos.size(), 2);
        QCOMPARE(boxes.infos[1], QStringLiteral("列配置的列数不正确！"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.GridConfigSaved, 0);
        // The call itself fails.
        dirty = true;
        // The dialog was opened while the server still ran; dirty is set first so that the next
        // init() builds a new fixture even if a check below fails.
        f->srv.server().stop();
        // A list that passes the earlier checks, so that the failing call alone can cause the
        // message.
        d.chosenModel()->setEntries(xh::test::customerColumns());
        d.BitBtn1->click();
        QCOMPARE(boxes.infos.last(), QStringLiteral("保存失败！"));
        QCOMPARE(d.GridConfigSaved, 0);
    }

    void restoreDefaults_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void restoreDefaults()
    {
        QFETCH(bool, yes);
        const auto cols = xh::test::customerColumns();
        // Three columns in an order unlike the defaults, so that each outcome can be told from the
        // other by the list alone.
        QCOMPARE(SaveColumnLayout(QStringLiteral("测试目录"), {cols[5], cols[4], cols[0]}), QString());
        Boxes boxes(yes);
        auto &d = open(QStringLiteral("测试目录"));
        d.SpeedButton7->click();
        QCOMPARE(boxes.questions, QStringList{QStringLiteral("是否确定恢复系统默认列配置？")});
        const int me = f->srv.demo().adminStaffId;
        if (yes) {
            QVERIFY(f->serverLayout(me, QStringLiteral("测试目录")).isEmpty());
            QCOMPARE(colnames(d.chosenModel()), (QStringList{"tablecode", "name", "phone", "linkman"}));
            QCOMPARE(d.Label1->text(), QStringLiteral("(配置状态：系统默认)"));
        } else {
            QCOMPARE(f->serverLayout(me, QStringLiteral("测试目录")).size(), 3);
            QCOMPARE(colnames(d.chosenModel()), (QStringList{"remark", "adr", "tablecode"}));
            QCOMPARE(d.Label1->text(), QStringLiteral("(配置状态：自定义)"));
        }
        QVERIFY(boxes.infos.isEmpty());
        QVERIFY(d.isVisible());
        // Restoring does not count as a save, so the flag stays 0 in both rows.
        QCOMPARE(d.GridConfigSaved, 0);
    }

    void restoreFailure()
    {
        Boxes boxes;
        auto &d = open(QStringLiteral("测试目录"));
        dirty = true;
        // Stopped only after the dialog has loaded; the question is answered yes, so the restore
        // call itself is what fails.
        f->srv.server().stop();
        d.SpeedButton7->click();
        QCOMPARE(boxes.infos, QStringList{QStringLiteral("恢复系统默认列配置失败！")});
    }

    // What the copy reports: refused on the defaults, nothing copied when the picker is
    // cancelled or nothing is ticked, and the failures per operator.
    void copyOutcomes_data()
    {
        QTest::addColumn<bool>("ownLayout");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("picked"); // -1 cancelled, else how many of [zhao, missing] are ticked
        QTest::addColumn<QStringList>("infos");
        QTest::addColumn<bool>("zhaoCopied");
        QTest::addColumn<QString>("failures"); // the failure list's text, empty when it is not shown
        // The refusal comes before the question and the picker, so neither the yes nor the 1 in
        // this row is ever used.
        QTest::newRow("defaults") << false << true << 1 << QStringList{"当前为系统默认列配置，不能复制！"} << false << QString();
        QTest::newRow("declined") << true << false << 1 << QStringList{} << false << QString();
        QTest::newRow("picker cancelled") << true << true << -1 << QStringList{"已取消，未复制列配置！"} << false << QString();
        QTest::newRow("nothing ticked") << true << true << 0 << QStringList{"未勾选任何操作员，未复制列配置！"} << false << QString();
        // The operator the server does not know comes first in the list, which shows that one
        // failure does not keep the next operator from getting the copy.
        QTest::newRow("one fails, one copied") << true << true << 2 << QStringList{} << true << QStringLiteral("无此人：目标操作员不存在！");
    }
    void copyOutcomes()
    {
        QFETCH(bool, ownLayout);
        QFETCH(bool, yes);
        QFETCH(int, picked);
        QFETCH(QStringList, infos);
        QFETCH(bool, zhaoCopied);
        QFETCH(QString, failures);
        dirty = true;
        const int zhao = f->srv.addOperator(QStringLiteral("赵操作"), QStringLiteral("pw-1"));
        if (ownLayout)
            QCOMPARE(SaveColumnLayout(QStringLiteral("测试目录"), {xh::test::customerColumns()[3]}), QString());
        Boxes boxes(yes);
        auto &d = open(QStringLiteral("测试目录"));
        bool pickerShown = false;
        d.setOperatorPicker([&](QWidget *) -> std::optional<QList<PickedStaff>> {
            pickerShown = true;
            if (picked < 0)
                return std::nullopt;
            const QList<PickedStaff> all = {{99999, "X99", "无此人"}, {zhao, "T7", "赵操作"}};
            // With 0 this is a list without entries, which differs from the empty optional of a
            // cancelled picker and has its own message.
            return all.mid(0, picked);
        });
        // The reader is armed only when a failure list is expected; otherwise its timer would go
        // on polling and catch a dialog of a later test.
        QString shownFailures;
        if (!failures.isEmpty())
            readNextFailureList(&shownFailures);
        d.SpeedButton6->click();
        QCOMPARE(boxes.infos, infos);
        QCOMPARE(shownFailures.trimmed(), failures);
        // The picker may appear only when there is an own layout to copy and the question was
        // answered yes.
        QCOMPARE(pickerShown, ownLayout && yes);
        // The saved layout has a single column, so a finished copy has size 1.
        QCOMPARE(f->serverLayout(zhao, QStringLiteral("测试目录")).size(), zhaoCopied ? 1 : 0);
    }

    void copyCallFailure()
    {
        QCOMPARE(SaveColumnLayout(QStringLiteral("测试目录"), {xh::test::customerColumns()[3]}), QString());
        Boxes boxes;
        auto &d = open(QStringLiteral("测试目录"));
        d.setOperatorPicker([this](QWidget *) -> std::optional<QList<PickedStaff>> {
            dirty = true;
            // Stopping the server inside the picker lets the dialog load and the earlier checks
            // pass, so only the copy calls fail.
            f->srv.server().stop();
            return QList<PickedStaff>{{2, "002", "张业务"}, {3, "003", "李设计"}};
        });
        QString shownFailures;
        readNextFailureList(&shownFailures);
        d.SpeedButton6->click();
        QVERIFY(boxes.infos.isEmpty());
        // Each operator has a line of its own, so the second was tried although the first had
        // failed; trimming drops line ends around the text.
        QCOMPARE(shownFailures.trimmed().split(QLatin1Char('\n')), (QStringList{QStringLiteral("张业务：复制失败！"), QStringLiteral("李设计：复制失败！")}));
    }

    // The restriction 2002002 holds back everybody but an administrator.
    void openGridConfigRestriction_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::newRow("restricted operator") << "业务员" << "0400103,2002002" << false;
        QTest::newRow("restricted administrator") << "系统管理员" << "2002002" << true;
        QTest::newRow("free operator") << "业务员" << "0400103" << true;
    }
    void openGridConfigRestriction()
    {
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        // Written over the sign-in that init() has just made, in place of an operator with these
        // rights on the server.
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;
        Boxes boxes;
        QString openedFor;
        if (opens)
            onNextModal([&](QWidget *w) {
                auto *d = qobject_cast<TForm_XT_GridConfig *>(w);
                if (!d) {
                    // A dialog of another kind is closed so that the test does not hang; openedFor
                    // then stays empty and the comparison below fails.
                    w->close();
                    return;
                }
                openedFor = d->GridName;
                // Leaves without saving. A refusal also answers 0, so openedFor and the shown
                // texts have to tell the two cases apart.
                d->BitBtn3->click();
            });
        QCOMPARE(OpenGridConfig(QStringLiteral("测试目录")), 0);
        if (opens) {
            QCOMPARE(openedFor, QStringLiteral("测试目录"));
            QVERIFY(boxes.infos.isEmpty());
        } else {
            QCOMPARE(boxes.infos, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->"
                                                             "表格列配置中取消【限制】权限！")});
        }
    }

    void openGridConfigAnswersOneAfterASave()
    {
        onNextModal([](QWidget *w) {
            if (auto *d = qobject_cast<TForm_XT_GridConfig *>(w))
                d->BitBtn1->click();
            else
                w->close();
        });
        QCOMPARE(OpenGridConfig(QStringLiteral("测试目录")), 1);
        // Saving the untouched defaults stores them as the operator's own layout, with all four
        // chosen columns.
        QCOMPARE(f->serverLayout(f->srv.demo().adminStaffId, QStringLiteral("测试目录")).size(), 4);
    }
};

QTEST_MAIN(TstGridConfig)
#include "tst_gridconfig.moc"
