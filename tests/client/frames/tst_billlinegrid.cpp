// The shared line grid, driven offscreen like an operator drives it: typing into cells,
// Enter walking the columns and rows, the editors of each column kind, read-only and
// button columns, rows added only by the program, the row posted whenever its cell, its
// row or the grid is left, and the look (centred titles, stripes, the current cell, grey and coloured
// text).
#include "client/frames/bill/BillLineGrid.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include "client/foundation/helpers/Dialogs.h"

#include "boxpresser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace xh::client;
using xh::data::ClientDataSet;
using xh::data::DataSetState;

namespace {

// Lines of a bill: key, product name (read-only, grey), warehouse (picked by its button),
// quantity (≥ 0), price (any sign), count (whole), kind (fixed choices), note (typed or
// picked).
xh::DataSet lineRows()
{
    xh::DataSet ds;
    ds.columns = {{"lineid", xh::ColumnType::Int},   {"by_goods", xh::ColumnType::Text}, {"by_store", xh::ColumnType::Text},
                  {"qty", xh::ColumnType::Float},    {"price", xh::ColumnType::Float},   {"pieces", xh::ColumnType::Int},
                  {"kind", xh::ColumnType::Text},    {"note", xh::ColumnType::Text}};
    ds.rows = {{qint64(1), "■■■■", "主仓库", 2.0, 15.0, qint64(1), "男", "a"},
               {qint64(2), "写真", "主仓库", 1.0, 30.0, qint64(2), "女", "b"},
               {qint64(3), "易拉宝", "材料仓", 3.0, 120.0, qint64(3), "未知", "c"}};
    return ds;
}

QList<LineColumn> lineColumns()
{
    return {
        LineColumn(QStringLiteral("by_goods"), QStringLiteral("名称"), 90, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_store"), QStringLiteral("仓库"), 90, ColumnEditMode::ReadOnlyButton).textColour(QColor(0, 0x80, 0)),
        LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 70).notNegative(),
        LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 70),
        LineColumn(QStringLiteral("pieces"), QStringLiteral("件数"), 60),
        LineColumn(QStringLiteral("kind"), QStringLiteral("类型"), 60).choices({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("未知")}),
        LineColumn(QStringLiteral("note"), QStringLiteral("备注"), 120, ColumnEditMode::EditableButton),
    };
}

// What the dialogs facade would have shown, answered at once.
struct ShownBoxes {
    QStringList shown;
    xh::client::ScopedDialogAnswerer scope{xh::client::DialogAnswerer([this](const xh::client::DialogRequest &r) {
        shown << r.text;
        return true;
    })};
};

// A window with the grid, a box, a check box, a button that takes no focus and one that does;
// and a button that takes no focus and posts the line (a save of a tool bar), on a panel that
// takes the focus on a click (as a tab's frame does).
struct GridWindow {
    QWidget window;
    ClientDataSet ds;
    BillLineGrid *grid = new BillLineGrid(&window);
    QLineEdit *other = new QLineEdit(&window);
    QCheckBox *check = new QCheckBox(QStringLiteral("打印单据"), &window);
    QToolButton *button = new QToolButton(&window);
    QPushButton *save = new QPushButton(QStringLiteral("保存"), &window);
    QWidget *panel = new QWidget(&window);
    QToolButton *poster = new QToolButton(panel);

    GridWindow()
    {
        auto *v = new QVBoxLayout(&window);
        v->addWidget(grid, 1);
        auto *h = new QHBoxLayout;
        h->addWidget(other);
        h->addWidget(check);
        h->addWidget(button);
        h->addWidget(save);
        h->addWidget(panel);
        v->addLayout(h);
        panel->setFocusPolicy(Qt::ClickFocus);
        (new QHBoxLayout(panel))->addWidget(poster);
        poster->setText(QStringLiteral("保存"));
        QObject::connect(poster, &QToolButton::clicked, grid, [this] { grid->postLine(); });
        button->setText(QStringLiteral("删除"));
        ds.open(lineRows());
        grid->setDataSet(&ds);
        grid->setLineColumns(lineColumns());
        window.resize(720, 300);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        grid->setFocus();
    }

    QString text(int row, const QString &field) const
    {
        return xh::data::valueToText(ds.valueAt(row, ds.fieldIndex(field)), ds.fieldDef(ds.fieldIndex(field)).type);
    }
    bool editorOpen() const { return grid->isEditing(); }
    QPoint cellCentre(int row, const QString &field) const
    {
        return grid->visualRect(grid->lineModel()->index(row, grid->columnOf(field))).center();
    }
};

// Keys as the window system delivers them: each to the widget that has the focus then.
void type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

QColor darkest(const QImage &image, const QRect &rect)
{
    QColor best = Qt::white;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qGray(c.rgb()) < qGray(best.rgb()))
                best = c;
        }
    return best;
}

} // namespace

class TstBillLineGrid : public QObject {
    Q_OBJECT

private slots:
    void editModesOfALayout_data();
    void editModesOfALayout();
    void look();
    void typingAndEnterWalkColumnsThenRows();
    void onlyTheProgramAddsRows();
    void numberEditors_data();
    void numberEditors();
    void heldFiguresAreRefusedByTheirColumn();
    void aColumnsRuleIsBuiltInAnyOrder_data();
    void aColumnsRuleIsBuiltInAnyOrder();
    void pickList();
    void readOnlyCellsTakeNoTyping();
    void ellipsisButton();
    void doubleClick();
    void leavingPostsTheRow_data();
    void leavingPostsTheRow();
    void refusedPostKeepsTheRow();
    void deleteDropsTheOpenCell();
    void reopenKeepsColumns();
    void anEditorOpenedByAClickSelectsItsText_data();
    void anEditorOpenedByAClickSelectsItsText();
};

void TstBillLineGrid::editModesOfALayout_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("button");
    QTest::newRow("0 editable") << 0 << int(ColumnEditMode::Editable) << false << false;
    QTest::newRow("1 grey") << 1 << int(ColumnEditMode::ReadOnlyGrey) << true << false;
    QTest::newRow("2 editable, button") << 2 << int(ColumnEditMode::EditableButton) << false << true;
    QTest::newRow("3 read-only, button") << 3 << int(ColumnEditMode::ReadOnlyButton) << true << true;
    QTest::newRow("4 read-only") << 4 << int(ColumnEditMode::ReadOnly) << true << false;
    QTest::newRow("7 as editable") << 7 << int(ColumnEditMode::Editable) << false << false;
}

void TstBillLineGrid::editModesOfALayout()
{
    QFETCH(int, alignment);
    QFETCH(int, mode);
    QFETCH(bool, readOnly);
    QFETCH(bool, button);
    const QList<LineColumn> cols = LineColumnsOfLayout({{3, "数量", "件数", 65, "qty", alignment}});
    QCOMPARE(cols.size(), 1);
    QCOMPARE(cols[0].field, QStringLiteral("qty"));
    QCOMPARE(cols[0].title, QStringLiteral("件数"));
    QCOMPARE(cols[0].width, 65);
    QCOMPARE(int(cols[0].mode), mode);
    QCOMPARE(cols[0].readOnly(), readOnly);
    QCOMPARE(cols[0].hasButton(), button);

    // The grid takes it: typing opens no editor on a read-only column.
    GridWindow w;
    w.grid->setLineColumns(cols);
    QCOMPARE(bool(w.grid->lineModel()->flags(w.grid->lineModel()->index(0, 0)) & Qt::ItemIsEditable), !readOnly);
    w.grid->selectCell(0, QStringLiteral("qty"));
    type(QStringLiteral("5"));
    QCOMPARE(w.editorOpen(), !readOnly);
}

void TstBillLineGrid::look()
{
    GridWindow w;
    QCOMPARE(w.grid->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    QCOMPARE(w.grid->lineModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("单价"));
    QCOMPARE(w.grid->columnWidth(0), 90);
    QCOMPARE(w.grid->columnWidth(6), 120);
    w.grid->selectCell(1, QStringLiteral("price"));
    w.grid->viewport()->update();
    QApplication::processEvents();
    const QImage image = w.grid->viewport()->grab().toImage();
    auto background = [&](int row, const QString &field) {
        const QRect cell = w.grid->visualRect(w.grid->lineModel()->index(row, w.grid->columnOf(field)));
        return image.pixelColor(cell.left() + 2, cell.top() + 2);
    };
    const QPalette pal = QApplication::palette();
    // Every second row on the tooltip colour, the current cell aqua.
    QCOMPARE(background(0, QStringLiteral("qty")), pal.color(QPalette::Base));
    QCOMPARE(background(1, QStringLiteral("qty")), pal.color(QPalette::ToolTipBase));
    QCOMPARE(background(2, QStringLiteral("qty")), pal.color(QPalette::Base));
    const QColor current = background(1, QStringLiteral("price"));
    QVERIFY2(current.red() < 40 && current.green() > 215 && current.blue() > 215, qPrintable(current.name())); // aqua
    // Grey text in the grey column ("■■■■"), the normal text elsewhere ("男").
    const QRect grey = w.grid->visualRect(w.grid->lineModel()->index(0, 0));
    QCOMPARE(darkest(image, grey), QColor(Qt::gray));
    // A column given its own colour ("主仓库" in green).
    const QRect green = w.grid->visualRect(w.grid->lineModel()->index(0, w.grid->columnOf(QStringLiteral("by_store"))));
    QCOMPARE(darkest(image, green), QColor(0, 0x80, 0));
    const QRect kind = w.grid->visualRect(w.grid->lineModel()->index(0, w.grid->columnOf(QStringLiteral("kind"))));
    QVERIFY(qGray(darkest(image, kind).rgb()) < 40);
}

void TstBillLineGrid::typingAndEnterWalkColumnsThenRows()
{
    GridWindow w;
    w.grid->selectCell(0, QStringLiteral("note"));
    type(QStringLiteral("xyz"));
    QVERIFY(w.editorOpen());
    QCOMPARE(w.text(0, QStringLiteral("note")), QStringLiteral("a")); // still in the cell
    press(Qt::Key_Return);
    // The last column: the next row's first column; the row left is posted.
    QVERIFY(!w.editorOpen());
    QCOMPARE(w.text(0, QStringLiteral("note")), QStringLiteral("xyz"));
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.ds.changeCount(), 1);
    QCOMPARE(w.grid->currentIndex().row(), 1);
    QCOMPARE(w.grid->currentField(), QStringLiteral("by_goods"));
    QCOMPARE(w.ds.currentRow(), 1);

    // Enter without an editor walks as well, through every column.
    QStringList walked;
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Enter);
        walked << QStringLiteral("%1:%2").arg(w.grid->currentIndex().row()).arg(w.grid->currentField());
    }
    QCOMPARE(walked, (QStringList{"1:by_store", "1:qty", "1:price", "1:pieces", "1:kind", "1:note", "2:by_goods"}));

    // In the last row the last column goes back to the first column of that row.
    w.grid->selectCell(2, QStringLiteral("note"));
    press(Qt::Key_Return);
    QCOMPARE(w.grid->currentIndex().row(), 2);
    QCOMPARE(w.grid->currentField(), QStringLiteral("by_goods"));
    QCOMPARE(w.ds.recordCount(), 3);

    // A value typed and Enter: posted as the column is left.
    w.grid->selectCell(2, QStringLiteral("price"));
    type(QStringLiteral("99"));
    press(Qt::Key_Return);
    QCOMPARE(w.text(2, QStringLiteral("price")), QStringLiteral("99"));
    QCOMPARE(w.grid->currentField(), QStringLiteral("pieces"));
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.ds.changeCount(), 2);
}

void TstBillLineGrid::onlyTheProgramAddsRows()
{
    GridWindow w;
    w.grid->selectCell(2, QStringLiteral("qty"));
    press(Qt::Key_Down);
    press(Qt::Key_Insert);
    QCOMPARE(w.ds.recordCount(), 3);
    QCOMPARE(w.grid->currentIndex().row(), 2);
    QVERIFY(!w.ds.append()); // the dataset itself refuses a row the program did not add
    QCOMPARE(w.ds.recordCount(), 3);

    // 新增: a blank line being inserted, its first column current.
    QVERIFY(w.grid->appendLine());
    QCOMPARE(w.ds.recordCount(), 4);
    QCOMPARE(w.ds.state(), DataSetState::Insert);
    QCOMPARE(w.grid->currentIndex().row(), 3);
    QCOMPARE(w.grid->currentIndex().column(), 0);
    QCOMPARE(QApplication::focusWidget(), w.grid);
    w.grid->selectCell(3, QStringLiteral("note"));
    type(QStringLiteral("new"));
    press(Qt::Key_Return);
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.ds.changeLog().size(), 1);
    QCOMPARE(w.ds.changeLog().first().kind, xh::data::ChangeKind::Inserted);
    QCOMPARE(w.text(3, QStringLiteral("note")), QStringLiteral("new"));
    press(Qt::Key_Down);
    QCOMPARE(w.ds.recordCount(), 4);

    // A line the program fills and posts at once.
    QVERIFY(w.grid->appendLine([](ClientDataSet &ds) { ds.setValue(QStringLiteral("by_goods"), QStringLiteral("名片")); }, true));
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.text(4, QStringLiteral("by_goods")), QStringLiteral("名片"));
    QCOMPARE(w.ds.changeLog().size(), 2);
}

void TstBillLineGrid::numberEditors_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // what the line then holds; empty when refused
    QTest::addColumn<QString>("refusal"); // in the column's title; empty when taken
    QTest::newRow("quantity 0.1") << "qty" << "0.1" << "0.1" << "";
    QTest::newRow("quantity 2.675") << "qty" << "2.675" << "2.675" << "";
    QTest::newRow("quantity 1,000") << "qty" << "1,000" << "1000" << "";
    QTest::newRow("quantity 99999999999") << "qty" << "99999999999" << "99999999999" << "";
    QTest::newRow("price, a sign") << "price" << "-2.5" << "-2.5" << "";
    QTest::newRow("whole number 1,000") << "pieces" << "1,000" << "1000" << "";
    QTest::newRow("quantity, no sign") << "qty" << "-5" << "" << "数量不能小于0，请重新输入！";
    QTest::newRow("quantity 1,5") << "qty" << "1,5" << "" << "数量不是有效的数字，请重新输入！";
    QTest::newRow("price 95%") << "price" << "95%" << "" << "单价不是有效的数字，请重新输入！";
    QTest::newRow("quantity 1e3") << "qty" << "1e3" << "" << "数量不是有效的数字，请重新输入！";
    QTest::newRow("quantity 1.23456") << "qty" << "1.23456" << "" << "数量最多保留4位小数，请重新输入！";
    QTest::newRow("price beyond the bound") << "price" << "-100000000000" << "" << "单价超出范围（绝对值须小于100000000000），请重新输入！";
    QTest::newRow("a lone sign") << "price" << "-" << "" << "单价不是有效的数字，请重新输入！";
    QTest::newRow("a lone point") << "qty" << "." << "" << "数量不是有效的数字，请重新输入！";
    QTest::newRow("a fraction of a whole number") << "pieces" << "1.5" << "" << "件数不是有效的整数，请重新输入！";
    QTest::newRow("letters and digits") << "pieces" << "1.2a3" << "" << "件数不是有效的整数，请重新输入！";
}

// Whatever is typed into a number cell stays in its editor as typed; leaving the cell (Enter,
// Tab, Shift+Tab, Down, a click on another cell, on another box, on a check box, on a button that
// takes no focus and posts the line) takes a figure its column takes exactly as typed, and
// refuses any other text in the column's title, once, in a real message box answered by a key
// and by a click: the editor kept open with the text and the focus in it, the line unchanged. A
// button that acts (删除 taking no focus, 保存 taking it) leaves the editor open with its text and
// says nothing: what it does decides.
void TstBillLineGrid::numberEditors()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const QStringList ways{QStringLiteral("Enter"),       QStringLiteral("Tab"),         QStringLiteral("Shift+Tab"),
                           QStringLiteral("Down"),        QStringLiteral("another cell"), QStringLiteral("another box"),
                           QStringLiteral("a check box"), QStringLiteral("a button that takes no focus and posts")};
    QList<std::pair<xh::test::AnsweredBy, QString>> cases;
    for (const xh::test::AnsweredBy by : {xh::test::AnsweredBy::Key, xh::test::AnsweredBy::Click})
        for (const QString &way : ways)
            cases.append({by, way});
    for (const auto &[by, way] : std::as_const(cases)) {
        const xh::test::AnswerBoxesBy answering(by);
        const QString how = way + (by == xh::test::AnsweredBy::Key ? QStringLiteral(", answered by a key") : QStringLiteral(", answered by a click"));
        GridWindow w;
        ShownBoxes boxes;
        const QString before = w.text(0, field);
        w.grid->selectCell(0, field);
        press(Qt::Key_F2);
        QVERIFY(w.editorOpen());
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        type(typed);
        QCOMPARE(edit->text(), typed);
        if (!refusal.isEmpty()) {
            // A button that acts: nothing said, the editor open with the text.
            QTest::mouseClick(w.button, Qt::LeftButton);
            QTest::mouseClick(w.save, Qt::LeftButton);
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(how + QLatin1Char(' ') + boxes.shown.join(QLatin1Char('|'))));
            QVERIFY(w.editorOpen());
            QCOMPARE(edit->text(), typed);
            edit->setFocus(Qt::MouseFocusReason);
        }
        if (way == QLatin1String("Enter"))
            press(Qt::Key_Return);
        else if (way == QLatin1String("Tab"))
            press(Qt::Key_Tab);
        else if (way == QLatin1String("Shift+Tab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else if (way == QLatin1String("Down"))
            press(Qt::Key_Down);
        else if (way == QLatin1String("another cell"))
            QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(2, QStringLiteral("note")));
        else if (way == QLatin1String("another box"))
            QTest::mouseClick(w.other, Qt::LeftButton);
        else if (way == QLatin1String("a check box"))
            QTest::mouseClick(w.check, Qt::LeftButton);
        else
            QTest::mouseClick(w.poster, Qt::LeftButton);
        if (refusal.isEmpty()) {
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(how));
            // Tab goes on to edit the next cell.
            QVERIFY2(!w.editorOpen() || w.grid->currentField() != field, qPrintable(how));
            QCOMPARE(w.text(0, field), stored);
            QCOMPARE(w.ds.state(), DataSetState::Browse);
            continue;
        }
        QVERIFY2(boxes.shown == QStringList{refusal}, qPrintable(how + QLatin1Char(' ') + boxes.shown.join(QLatin1Char('|'))));
        QVERIFY2(w.editorOpen(), qPrintable(how));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        QCOMPARE(edit->text(), typed);
        QCOMPARE(w.grid->currentIndex().row(), 0);
        QCOMPARE(w.grid->currentField(), field);
        QCOMPARE(w.text(0, field), before);
        QVERIFY(!w.check->isChecked() || way == QLatin1String("a check box"));
        // The form's post refuses it in the same words; the line stays as it was.
        QVERIFY(!w.grid->postLine());
        QCOMPARE(boxes.shown, (QStringList{refusal, refusal}));
        QVERIFY(w.editorOpen());
        QCOMPARE(w.text(0, field), before);
    }

    // An emptied cell holds no number.
    GridWindow w;
    w.grid->selectCell(0, field);
    press(Qt::Key_F2);
    qobject_cast<QLineEdit *>(QApplication::focusWidget())->clear();
    press(Qt::Key_Return);
    QVERIFY(w.ds.valueAt(0, w.ds.fieldIndex(field)).isNull());
}

// A figure the program put into a line (added up, reckoned by a ratio) that its column does not
// take is refused before a save in the column's title, its cell made current.
void TstBillLineGrid::heldFiguresAreRefusedByTheirColumn()
{
    GridWindow w;
    ShownBoxes boxes;
    QVERIFY(w.grid->linesHoldFigures());
    QVERIFY(w.ds.moveTo(2));
    QVERIFY(w.ds.edit());
    w.ds.setValue(QStringLiteral("qty"), 0.1 + 0.2);
    QVERIFY(w.ds.post());
    w.grid->selectCell(0, QStringLiteral("note"));
    QVERIFY(!w.grid->linesHoldFigures());
    QCOMPARE(boxes.shown, QStringList{QStringLiteral("数量最多保留4位小数，请重新输入！")});
    QCOMPARE(w.grid->currentIndex().row(), 2);
    QCOMPARE(w.grid->currentField(), QStringLiteral("qty"));
    QVERIFY(w.ds.edit());
    w.ds.setValue(QStringLiteral("qty"), -1.0);
    QVERIFY(w.ds.post());
    QCOMPARE(w.grid->refusedLineFigure(), QStringLiteral("数量不能小于0，请重新输入！"));
}

// A column's rule made of its parts in any order: notNegative() before or after below() or
// keeping() takes no sign, each part kept.
void TstBillLineGrid::aColumnsRuleIsBuiltInAnyOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("places");
    QTest::addColumn<qint64>("bound"); // whole units
    QTest::newRow("notNegative, below") << 0 << 4 << qint64(1000000);
    QTest::newRow("below, notNegative") << 1 << 4 << qint64(1000000);
    QTest::newRow("keeping, notNegative") << 2 << 2 << qint64(100000000000);
    QTest::newRow("notNegative, keeping, below") << 3 << 2 << qint64(50000);
}
void TstBillLineGrid::aColumnsRuleIsBuiltInAnyOrder()
{
    QFETCH(int, order);
    QFETCH(int, places);
    QFETCH(qint64, bound);
    const xh::Money limit = xh::Money::whole(bound);
    LineColumn column(QStringLiteral("qty"), QStringLiteral("数量"), 70);
    switch (order) {
    case 0:
        column.notNegative().below(limit);
        break;
    case 1:
        column.below(limit).notNegative();
        break;
    case 2:
        column.keeping(places).notNegative();
        break;
    default:
        column.notNegative().keeping(places).below(limit);
        break;
    }
    ClientDataSet ds;
    ds.open(lineRows());
    BillLineGrid grid;
    grid.setDataSet(&ds);
    grid.setLineColumns({column});
    const FigureRule rule = grid.FigureRuleOfColumn(0);
    QVERIFY(!rule.sign);
    QCOMPARE(rule.places, places);
    QCOMPARE(rule.bound, limit);
    QCOMPARE(TypedFigureRefusal(QStringLiteral("数量"), QStringLiteral("-5"), rule), QStringLiteral("数量不能小于0，请重新输入！"));
}

void TstBillLineGrid::pickList()
{
    GridWindow w;
    w.grid->selectCell(1, QStringLiteral("kind"));
    press(Qt::Key_F2);
    auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, (QStringList{"男", "女", "未知"}));
    QCOMPARE(box->currentText(), QStringLiteral("女"));
    box->setCurrentIndex(2);
    press(Qt::Key_Return);
    QCOMPARE(w.text(1, QStringLiteral("kind")), QStringLiteral("未知"));
    QCOMPARE(w.grid->currentField(), QStringLiteral("note"));
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.ds.changeCount(), 1);
}

void TstBillLineGrid::readOnlyCellsTakeNoTyping()
{
    GridWindow w;
    for (const QString &field : {QStringLiteral("by_goods"), QStringLiteral("by_store")}) {
        w.grid->selectCell(0, field);
        type(QStringLiteral("x"));
        press(Qt::Key_F2);
        QVERIFY(!w.editorOpen());
    }
    QCOMPARE(w.ds.changeCount(), 0);
    QCOMPARE(w.ds.state(), DataSetState::Browse);
}

void TstBillLineGrid::ellipsisButton()
{
    GridWindow w;
    QSignalSpy clicked(w.grid, &BillLineGrid::ellipsisClicked);
    QToolButton *button = w.grid->ellipsisButton();
    w.grid->selectCell(0, QStringLiteral("qty"));
    QVERIFY(!button->isVisible());

    // A read-only column with a button: the button sits in the current cell.
    w.grid->selectCell(1, QStringLiteral("by_store"));
    QVERIFY(button->isVisible());
    const QRect cell = w.grid->visualRect(w.grid->lineModel()->index(1, 1));
    QVERIFY(cell.contains(button->geometry()));
    QCOMPARE(button->geometry().right(), cell.right());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("by_store"));
    QCOMPARE(clicked.at(0).at(1).toInt(), 1);

    // An editable column with a button: what is typed is in the row when the form is called.
    w.grid->selectCell(2, QStringLiteral("note"));
    type(QStringLiteral("abc"));
    QVERIFY(w.editorOpen());
    QVERIFY(button->isVisible());
    QVERIFY(!button->geometry().intersects(QApplication::focusWidget()->geometry())); // beside the editor
    QString seen;
    connect(w.grid, &BillLineGrid::ellipsisClicked, this, [&] { seen = w.text(2, QStringLiteral("note")); });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.at(1).at(0).toString(), QStringLiteral("note"));
    QCOMPARE(seen, QStringLiteral("abc"));
    QVERIFY(!w.editorOpen());

    // No rows: no button.
    while (!w.ds.isEmpty())
        w.ds.deleteRecord();
    QVERIFY(!button->isVisible());
}

void TstBillLineGrid::doubleClick()
{
    GridWindow w;
    QSignalSpy spy(w.grid, &BillLineGrid::lineDoubleClicked);
    const QPoint at = w.cellCentre(2, QStringLiteral("by_goods"));
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("by_goods"));
    QCOMPARE(spy.at(0).at(1).toInt(), 2);
    QVERIFY(!w.editorOpen()); // a read-only cell
}

void TstBillLineGrid::leavingPostsTheRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("focus to another box") << "focus";
    QTest::newRow("click on a button that takes no focus") << "button";
    QTest::newRow("click on another row") << "row";
    QTest::newRow("click on another column") << "column";
    QTest::newRow("the form posts") << "post";
}

void TstBillLineGrid::leavingPostsTheRow()
{
    QFETCH(QString, how);
    GridWindow w;
    w.grid->selectCell(0, QStringLiteral("note"));
    type(QStringLiteral("Zhang"));
    QVERIFY(w.editorOpen());
    if (how == QLatin1String("focus")) {
        QTest::mouseClick(w.other, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.other);
    } else if (how == QLatin1String("button")) {
        QCOMPARE(w.button->focusPolicy(), Qt::TabFocus);
        bool postedFirst = false;
        connect(w.button, &QToolButton::clicked, this, [&] { postedFirst = w.ds.state() == DataSetState::Browse; });
        QTest::mouseClick(w.button, Qt::LeftButton);
        QVERIFY(postedFirst);
    } else if (how == QLatin1String("row")) {
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(2, QStringLiteral("qty")));
        QCOMPARE(w.ds.currentRow(), 2);
    } else if (how == QLatin1String("column")) {
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(0, QStringLiteral("qty")));
        QCOMPARE(w.ds.currentRow(), 0);
    } else {
        QVERIFY(w.grid->postLine());
    }
    QVERIFY(!w.editorOpen());
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.text(0, QStringLiteral("note")), QStringLiteral("Zhang"));
    QCOMPARE(w.ds.changeCount(), 1);
}

void TstBillLineGrid::refusedPostKeepsTheRow()
{
    GridWindow w;
    // A form's line rule: a line needs a quantity.
    w.ds.events.beforePost = [](ClientDataSet &ds) {
        if (ds.isNull(QStringLiteral("qty")))
            throw xh::data::AbortAction();
    };
    w.grid->selectCell(1, QStringLiteral("qty"));
    press(Qt::Key_F2);
    qobject_cast<QLineEdit *>(QApplication::focusWidget())->clear();
    press(Qt::Key_Return); // the column is left, the post refused
    QCOMPARE(w.ds.state(), DataSetState::Edit);
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(2, QStringLiteral("qty")));
    QCOMPARE(w.ds.currentRow(), 1);
    QCOMPARE(w.grid->currentIndex().row(), 1);
    QVERIFY(!w.grid->postLine());
    w.grid->selectCell(1, QStringLiteral("qty"));
    type(QStringLiteral("4"));
    press(Qt::Key_Return);
    QCOMPARE(w.ds.state(), DataSetState::Browse);
    QCOMPARE(w.text(1, QStringLiteral("qty")), QStringLiteral("4"));
}

void TstBillLineGrid::deleteDropsTheOpenCell()
{
    GridWindow w;
    w.grid->selectCell(1, QStringLiteral("note"));
    type(QStringLiteral("gone"));
    QVERIFY(w.grid->deleteLine());
    QVERIFY(!w.editorOpen());
    QCOMPARE(w.ds.recordCount(), 2);
    QCOMPARE(w.ds.changeLog().size(), 1);
    QCOMPARE(w.ds.changeLog().first().kind, xh::data::ChangeKind::Deleted);
    QCOMPARE(w.ds.changeLog().first().original.value(0).toLongLong(), qint64(2));
    QCOMPARE(w.text(1, QStringLiteral("note")), QStringLiteral("c"));
}

void TstBillLineGrid::reopenKeepsColumns()
{
    GridWindow w;
    w.grid->selectCell(2, QStringLiteral("qty"));
    xh::DataSet empty = lineRows();
    empty.rows.clear();
    w.ds.open(empty);
    QCOMPARE(w.grid->lineModel()->columnCount(), 7);
    QCOMPARE(w.grid->columnWidth(6), 120);
    QVERIFY(!w.grid->ellipsisButton()->isVisible());
    w.ds.open(lineRows());
    QCOMPARE(w.grid->columnWidth(0), 90);
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(w.ds.currentRow(), 0);
}

void TstBillLineGrid::anEditorOpenedByAClickSelectsItsText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held"); // what the line then holds
    for (const char *how : {"a click on the current cell", "a double click", "a click into the editor a click opened"}) {
        QTest::addRow("数量, %s", how) << "qty" << how << "80" << "80";
        QTest::addRow("件数, %s", how) << "pieces" << how << "80" << "80";
    }
    for (const char *how : {"a click on the current cell", "a double click"})
        QTest::addRow("备注, %s", how) << "note" << how << "门头" << "门头";
    // Opened by F2, a click into it puts the caret where it falls, before the figure.
    QTest::newRow("数量, F2 then a click into it") << "qty" << "F2 then a click into it" << "8" << "82";
    QTest::newRow("件数, F2 then a click into it") << "pieces" << "F2 then a click into it" << "8" << "81";
}

// An editor opened by the mouse (a click on the cell that is current, a double click) opens with
// its whole text selected, wherever the click fell, and a figure's stays so at the next click
// into it where the cell was clicked: what is typed replaces what the cell held.
void TstBillLineGrid::anEditorOpenedByAClickSelectsItsText()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, held);
    GridWindow w;
    const QRect cell = w.grid->visualRect(w.grid->lineModel()->index(0, w.grid->columnOf(field)));
    // Where an operator clicks: the cell's left part, before the figure shown at its right.
    const QPoint at(cell.left() + 4, cell.center().y());
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(1, QStringLiteral("by_goods")));
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.grid->currentField(), field);
    QVERIFY(!w.editorOpen());
    if (how == QLatin1String("F2 then a click into it")) {
        press(Qt::Key_F2);
        QVERIFY(w.editorOpen());
        auto *opened = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(opened);
        QTest::mouseClick(opened, Qt::LeftButton, {}, opened->mapFrom(w.grid->viewport(), at));
        QCOMPARE(opened->selectedText(), QString());
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, opened, Qt::Key_unknown, QString(c), Qt::NoModifier);
        press(Qt::Key_Return);
        QCOMPARE(w.text(0, field), held);
        return;
    }
    if (how == QLatin1String("a double click")) {
        QTest::mousePress(w.grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(w.grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(w.grid->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(w.editorOpen());
    } else {
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(w.editorOpen());
    }
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    // The operator clicks again where he clicked, now into the editor that opened there.
    if (how == QLatin1String("a click into the editor a click opened"))
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->mapFrom(w.grid->viewport(), at));
    QCOMPARE(edit->selectedText(), edit->text());
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(edit->text(), typed);
    press(Qt::Key_Return);
    QCOMPARE(w.text(0, field), held);
}

QTEST_MAIN(TstBillLineGrid)
#include "tst_billlinegrid.moc"
