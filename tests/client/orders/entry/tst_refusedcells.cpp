// A cell of 业务开单's lines in the way of what the operator does next, against the real server,
// the message boxes shown and answered on the box as he answers them: Escape in a cell's editor
// (宽, 单价 with its "…" button, 备注) cancels that edit and leaves the window open; 删除 of the
// line whose cell holds a text its column refuses asks its question with the editor open and the
// text in it (answered No, both stay; Yes, the line goes without a word of the text), answered by
// a key and by a click.
#include "orderentryfixture.h"

#include "boxpresser.h"
#include "modal.h"

#include "client/frames/bill/BillLineGrid.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::data::ClientDataSet;

namespace {

// Two lines of 写真 (its price 30 and its sizes as the window keeps them).
void twoLines(TForm_SS_Reg2 *form)
{
    for (int i = 0; i < 2; ++i)
        QVERIFY(form->AppendPostedLine([](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), 7);
            ds.setValue(QStringLiteral("calctype"), 1);
            ds.setValue(QStringLiteral("width"), 2.0);
            ds.setValue(QStringLiteral("height"), 1.5);
            ds.setValue(QStringLiteral("number"), 1.0);
            ds.setValue(QStringLiteral("qty"), 3.0);
            ds.setValue(QStringLiteral("price"), 30.0);
            ds.setValue(QStringLiteral("remark"), QStringLiteral("挂墙"));
        }));
}

// The editor of the cell opened as the operator opens it: the cell clicked, then F2. nullptr when
// none opened.
QLineEdit *openCell(BillLineGrid *grid, int row, const QString &field)
{
    const QModelIndex index = grid->lineModel()->index(row, grid->columnOf(field));
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    if (!grid->isEditing())
        QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return grid->isEditing() && editor && grid->isAncestorOf(editor) && grid->currentIndex() == index ? editor : nullptr;
}

QVariant held(TForm_SS_Reg2 *form, int row, const QString &field)
{
    const ClientDataSet *ds = form->ClientDataSet2;
    return ds->valueAt(row, ds->fieldIndex(field));
}

} // namespace

class TstRefusedCells : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::OrderEntryFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<xh::test::OrderEntryFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void escapeCancelsTheEdit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("宽, a figure") << "width" << "3";
        QTest::newRow("宽, refused") << "width" << "1,5";
        QTest::newRow("单价 with its button, a figure") << "price" << "45";
        QTest::newRow("单价 with its button, refused") << "price" << "1,5";
        QTest::newRow("备注") << "remark" << "门头";
    }

    // Escape in a cell's editor cancels that edit: the editor closes, the line holds what it
    // held, nothing is said, and the window stays open; a second Escape, with no editor open,
    // closes the window.
    void escapeCancelsTheEdit()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        auto form = f->openForm();
        twoLines(form.get());
        xh::test::Boxes boxes;
        const QVariant before = held(form.get(), 1, field);
        BillLineGrid *grid = form->DBGridEh2;
        QPointer<QLineEdit> editor = openCell(grid, 1, field);
        QVERIFY(editor);
        QCOMPARE(grid->ellipsisButton()->isVisible(), field == QLatin1String("price"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(editor, typed);
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY2(form->isVisible(), "Escape in the cell's editor closed the window");
        QVERIFY(!grid->isEditing());
        QCOMPARE(held(form.get(), 1, field), before);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(!form->isVisible());
    }

    void deletingTheLineOfARefusedCell_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("click");
        QTest::newRow("No, by a key") << false << false;
        QTest::newRow("No, by a click") << false << true;
        QTest::newRow("Yes, by a key") << true << false;
        QTest::newRow("Yes, by a click") << true << true;
    }

    // 删除 (a button that takes no focus) with "1,5" in 宽's editor: its question, and nothing
    // else, is asked with the editor open. No: the editor stays with the text and the focus, both
    // lines as they were. Yes: that line goes, the text with it, without a word.
    void deletingTheLineOfARefusedCell()
    {
        QFETCH(bool, yes);
        QFETCH(bool, click);
        const xh::test::AnswerBoxesBy by(click ? xh::test::AnsweredBy::Click : xh::test::AnsweredBy::Key);
        auto form = f->openForm();
        twoLines(form.get());
        BillLineGrid *grid = form->DBGridEh2;
        QPointer<QLineEdit> editor = openCell(grid, 1, QStringLiteral("width"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(editor, QStringLiteral("1,5"));
        QStringList shown;
        bool openAtTheQuestion = false;
        const int answered = xh::test::BoxesAnswered();
        ScopedDialogAnswerer look(DialogChoiceAnswerer([&](const DialogRequest &r) {
            shown << r.text;
            openAtTheQuestion = editor && grid->isEditing() && editor->text() == QStringLiteral("1,5");
            return yes ? DialogAnswer::Yes : DialogAnswer::No;
        }));
        QCOMPARE(form->SpBtDelete->focusPolicy() & Qt::ClickFocus, 0);
        QTest::mouseClick(form->SpBtDelete, Qt::LeftButton);
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(shown, QStringList{QStringLiteral("是否确定删除数据？")});
        QCOMPARE(xh::test::BoxesAnswered(), answered + 1);
        QVERIFY(openAtTheQuestion);
        QVERIFY(form->isVisible());
        if (yes) {
            QCOMPARE(form->ClientDataSet2->recordCount(), 1);
            QVERIFY(!grid->isEditing());
            return;
        }
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QVERIFY(editor && grid->isEditing());
        QCOMPARE(editor->text(), QStringLiteral("1,5"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor.data()));
        QCOMPARE(held(form.get(), 1, QStringLiteral("width")).toDouble(), 2.0);
    }
};

QTEST_MAIN(TstRefusedCells)
#include "tst_refusedcells.moc"
