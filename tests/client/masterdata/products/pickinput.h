// A bill of products filled as its user fills it: a name typed into a header box and the box
// left; 新增 clicked, and in the product picker that opens (选择配件和材料, or the picker of one
// warehouse) the product's code typed into the keyword box and searched with Enter, its row
// double-clicked into the basket, a quantity typed over the basket row's 数量 and Enter, then
// 确定 clicked; a figure typed into a cell of the lines. And what such tests read and set: the
// figures a line holds, the account set's places of amounts, the rows of a bill saved and
// audited.
#pragma once

#include "guiinput.h"
#include "modal.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/pickers/ProductPicker.h"
#include "platform/dataset/ClientDataSet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace xh::test {

// A name (a warehouse, a supplier, a type) typed into a header box clicked into, and the box
// left with Tab.
inline void typeNameAndLeave(QComboBox *box, const QString &name)
{
    QApplication::setActiveWindow(box->window());
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    clickInto(box);
    enterText(box, name, false);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->currentText(), name);
}

// The centre of a cell of a line grid, as the user clicks it.
inline QPoint lineCellCentre(const client::BillLineGrid *grid, int row, const QString &field)
{
    return grid->visualRect(grid->model()->index(row, grid->columnOf(field))).center();
}

// A value typed into a cell of a line grid: the cell clicked, the text typed (which opens its
// editor), Enter (the column is left and the line posted). The cell the cursor is in already
// (Enter walked there) is typed into without the click, as its user does: a click on the
// current cell opens its editor only once the double-click interval is over, and the keys typed
// before then would be lost.
inline void typeIntoLineCell(client::BillLineGrid *grid, int row, const QString &field, const QString &text)
{
    // The click brings its window to the front, as the window system does.
    QApplication::setActiveWindow(grid->window());
    QVERIFY(QTest::qWaitForWindowActive(grid->window()));
    const QModelIndex cell = grid->model()->index(row, grid->columnOf(field));
    QVERIFY2(cell.isValid(), qPrintable(field));
    if (!grid->hasFocus() || grid->currentIndex() != cell)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, lineCellCentre(grid, row, field));
    QTRY_VERIFY(grid->hasFocus());
    // Each key to the widget that has the focus then: the first opens the cell's editor.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The open cell editor that has the focus typed over as its user does it: Ctrl+A, the text key
// by key, Enter (the cell is left and its line posted, or its text refused where it is).
inline void typeOverOpenCell(const QString &text)
{
    QWidget *cell = QApplication::focusWidget();
    QVERIFY(cell);
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(cell, char(c.unicode()));
    QTest::keyClick(cell, Qt::Key_Return);
}

// In an open product picker: code typed into the keyword box and searched (Enter), its row
// double-clicked into the basket (a product already there raises its quantity by 1).
inline void doubleClickProduct(client::ProductPicker &picker, const QString &code)
{
    typeOver(picker.Edit3, code, false);
    QTest::keyClick(picker.Edit3, Qt::Key_Return);
    int row = -1;
    for (int r = 0; r < picker.listRowCount(); ++r)
        if (picker.fieldText(r, QStringLiteral("tablecode")) == code || picker.fieldText(r, QStringLiteral("by_goodsno")) == code)
            row = r;
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("产品%1不在列表中").arg(code)));
    int column = 0;
    while (column < picker.shownModel()->columnCount() - 1 && picker.ListView1->isColumnHidden(column))
        ++column;
    const QRect cell = picker.ListView1->visualRect(picker.shownModel()->index(row, column));
    doubleClick(picker.ListView1->viewport(), cell.center());
    QCOMPARE(picker.PageControl2->currentWidget(), picker.TabSheet2);
}

// The basket row of the product of that code, -1 for none.
inline int basketLineOf(const client::ProductPicker &picker, const QString &code)
{
    const xh::data::ClientDataSet &basket = *picker.ClientDataSet2;
    for (int r = 0; r < basket.recordCount(); ++r)
        if (basket.valueAt(r, basket.fieldIndex(QStringLiteral("tablecode"))).toString() == code)
            return r;
    return -1;
}

// In an open product picker: the product chosen (doubleClickProduct), qty typed over its basket
// row's quantity (none: it stays 1), 确定.
inline void chooseProductInPicker(client::ProductPicker &picker, const QString &code, const QString &qty)
{
    doubleClickProduct(picker, code);
    const int line = basketLineOf(picker, code);
    QVERIFY2(line >= 0, qPrintable(QStringLiteral("产品%1不在已选择中").arg(code)));
    if (!qty.isEmpty())
        typeIntoLineCell(picker.DBGridEh2, line, QStringLiteral("qty"), qty);
    QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
}

// Figures of a row of a line set as it holds them, each the shortest text that reads back as
// its double (14.4, where the double next to it is 14.399999999999999; a blank is 0), joined
// by spaces.
inline QString lineFigures(const xh::data::ClientDataSet &lines, int row, const QStringList &fields)
{
    QStringList out;
    for (const QString &field : fields)
        out << QString::number(lines.valueAt(row, lines.fieldIndex(field)).toDouble(), 'g', QLocale::FloatingPointShortest);
    return out.join(QLatin1Char(' '));
}

// The account set's places of amounts as a sign-in reads them (the server checks every line's
// amount by them), for as long as this lives; then as they were.
class AmountPlaces {
public:
    explicit AmountPlaces(int places) : before_(client::signIn().AmtPoint) { client::signIn().AmtPoint = places; }
    ~AmountPlaces() { client::signIn().AmtPoint = before_; }
    AmountPlaces(const AmountPlaces &) = delete;
    AmountPlaces &operator=(const AmountPlaces &) = delete;

private:
    int before_;
};

// The rows of a test data table of a bill saved (保存新增) and of it audited (审核): column
// audit.
inline void addSavedAndAuditedRows()
{
    QTest::addColumn<bool>("audit");
    QTest::newRow("保存新增") << false;
    QTest::newRow("审核") << true;
}

// The bill's 新增 clicked and the product chosen in the picker of type Picker that opens (see
// chooseProductInPicker); false when no such picker opened.
template <class Picker>
bool pickProductWithQuantity(QAbstractButton *addButton, const QString &code, const QString &qty)
{
    bool seen = false;
    whenModalOpens<Picker>([code, qty](Picker *picker) { chooseProductInPicker(*picker, code, qty); }, &seen);
    QTest::mouseClick(addButton, Qt::LeftButton);
    return seen;
}

// A button clicked with the mouse, no box shown meanwhile (Recorder records the boxes).
template <class Recorder>
void clickWithNoBox(QAbstractButton *button)
{
    Recorder boxes;
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('/'))));
}

// The product of that code picked twice into the bill (0.1, then 0.2) and the bill saved
// (保存新增, BitBtn1) or audited (审核, BitBtn2) with a click, with no box shown (Recorder records
// the boxes): the picks make one line; totals is the bar's 总数量/总金额 before the press.
template <class Picker, class Recorder, class Form>
void pickTwiceAndPress(Form &form, const QString &code, bool audit, QString *totals)
{
    for (const char *qty : {"0.1", "0.2"})
        QVERIFY(pickProductWithQuantity<Picker>(form.SpeedButton1, code, QString::fromLatin1(qty)));
    QCOMPARE(form.ClientDataSet2->recordCount(), 1);
    *totals = form.LB_Qty->text() + QLatin1Char('/') + form.LB_Amt->text();
    clickWithNoBox<Recorder>(audit ? form.BitBtn2 : form.BitBtn1);
}

} // namespace xh::test
