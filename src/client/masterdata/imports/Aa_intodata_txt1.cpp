/*
 * Reads a delimited text file into stocktaking lines for one warehouse, switching a single dialog
 * between a settings page and a results page. BitBtn2Click checks the boxes, decodes the file into
 * lines and passes them with the two column positions and the separator to ImportTextRows, which
 * splits each line and hands its fields to importStocktakeLine. The position boxes are checked
 * when left and again before the run, because leaving a box for a command button skips the first
 * check. StoreId and StoreName must be set before FormShow, which shows them in the locked
 * warehouse box.
 */
#include "client/masterdata/imports/Aa_intodata_txt1.h"

#include "client/masterdata/imports/ImportCalls.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/RowFetching.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace xh::client {

namespace {

// Why a position box names no column, in its rule's words (emptied too); empty when it names one.
QString positionRefusal(const QLineEdit *box)
{
    if (FigureIn(box).taken())
        return {};
    const QString refusal = FigureBoxRefusal(box);
    // FigureBoxRefusal may have no words although the box holds no figure, and then the caption
    // and rule supply them. BitBtn2Click takes an empty answer to mean that the box has a position
    // it can dereference.
    return refusal.isEmpty() ? NoFigureRefusal(FigureCaptionOf(box), FigureRuleOf(box)) : refusal;
}

QLineEdit *txtBox(QWidget *parent, const char *name, const QString &text, const QRect &at)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(at);
    return e;
}

} // namespace

TForm_AA_InToData_Txt1::TForm_AA_InToData_Txt1(QWidget *parent) : ImportWizard(parent)
{
    buildFirstPage("Form_AA_InToData_Txt1", QStringLiteral("从盘点机导入数据"), QSize(511, 350));
    auto *group = new QGroupBox(QStringLiteral("文件格式设置"), Panel1);
    group->setGeometry(12, 10, 336, 120);
    placedLabel(group, QStringLiteral("条码列位置："), 12, 26);
    Edit2 = txtBox(group, "Edit2", QStringLiteral("1"), QRect(100, 22, 80, 22));
    placedLabel(group, QStringLiteral("数量列位置："), 12, 56);
    Edit3 = txtBox(group, "Edit3", QStringLiteral("2"), QRect(100, 52, 80, 22));
    placedLabel(group, QStringLiteral("分隔符号："), 12, 86);
    Edit4 = txtBox(group, "Edit4", QStringLiteral(","), QRect(100, 82, 80, 22));
    placeFileBox(QStringLiteral("请选择文件："), 12, 146, 280);
    placedLabel(Panel1, QStringLiteral("请选择仓库："), 12, 208);
    ComboBox3 = new QComboBox(Panel1);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(12, 230, 330, 24);
    // Display only: the warehouse is the opener's, and the import uses StoreId rather than this
    // box.
    ComboBox3->setEnabled(false);

    placeResultsAndButtons(298);

    MakeFigureBox(Edit2, QStringLiteral("条码列位置"), ColumnPositionRule());
    MakeFigureBox(Edit3, QStringLiteral("数量列位置"), ColumnPositionRule());
    // Edit4 is no figure box, but it is watched as well so that an empty separator is noticed when
    // the box is left.
    for (QLineEdit *e : {Edit2, Edit3, Edit4})
        e->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_InToData_Txt1::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AA_InToData_Txt1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_InToData_Txt1::BitBtn2Click);
    connect(Label5, &QLabel::linkActivated, this, &TForm_AA_InToData_Txt1::Label5Click);
}

void TForm_AA_InToData_Txt1::FormShow()
{
    loadEmptyStocktakeLines();
    ComboBox3->clear();
    ComboBox3->addItem(StoreName, StoreId);
    ComboBox3->setCurrentIndex(0);
    showResults(false);
}

// True only while the dialog itself is on screen, since isVisible takes the parents into account.
bool TForm_AA_InToData_Txt1::OnResultsPage() const
{
    return Panel3->isVisible();
}

void TForm_AA_InToData_Txt1::showResults(bool results)
{
    Panel1->setVisible(!results);
    Panel4->setVisible(!results);
    Panel3->setVisible(results);
    BitBtn1->setEnabled(results);
    // Only the way back to the settings enables the button; on the results page its state is left
    // alone, and BitBtn2Click returns at once there.
    if (!results)
        BitBtn2->setEnabled(true);
    ProgressBar1->setVisible(false);
}

bool TForm_AA_InToData_Txt1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit2)
            Edit2Exit();
        else if (watched == Edit3)
            Edit3Exit();
        else if (watched == Edit4)
            Edit4Exit();
    }
    // The event is passed on after the check, so the box still handles its own loss of focus.
    return ImportWizard::eventFilter(watched, event);
}

// What a position box holds once left: a text that is no whole number above 0 is refused as
// every figure box refuses it, in its rule's words; two boxes naming one column name it twice:
// refused in the wizard's words, the text kept and the focus back in the box (never put back to
// a default).
void TForm_AA_InToData_Txt1::leavePosition(QLineEdit *box)
{
    // By the time FocusOut is delivered Qt already names the widget that receives the focus; null
    // means the focus left the application.
    QWidget *next = QApplication::focusWidget();
    // No duplicate check when the box holds no figure, when the focus leaves this dialog, or when
    // it goes to a command button, so that BitBtn1 or the file button can be used without being
    // stopped by a message.
    if (!FigureIn(box).taken() || !next || IsCommandButton(next) || !isAncestorOf(next))
        return;
    // An empty partner box is no duplicate: 1 against no position differs, 2 against 2 is refused.
    if (ColumnPosition(FigureIn(Edit2)) == ColumnPosition(FigureIn(Edit3)))
        RefuseAt(QStringLiteral("条码列位置与数量列位置重复，请重新输入！"), box);
}

void TForm_AA_InToData_Txt1::Edit2Exit()
{
    leavePosition(Edit2);
}

void TForm_AA_InToData_Txt1::Edit3Exit()
{
    leavePosition(Edit3);
}

void TForm_AA_InToData_Txt1::Edit4Exit()
{
    // Only an empty text is refused. It is not trimmed, so a single space counts as a separator.
    if (Edit4->text().isEmpty()) {
        ShowInfo(QStringLiteral("分隔符号不能为空，请重新输入！"));
        Edit4->setFocus();
    }
}

void TForm_AA_InToData_Txt1::SpeedButton1Click()
{
    if (!chooseFileIntoBox(QStringLiteral("文本文件(*.txt)")).isEmpty())
        BitBtn2->setFocus();
}

// The result lists stay filled behind the settings page; BitBtn2Click clears them when the next
// run starts.
void TForm_AA_InToData_Txt1::BitBtn1Click()
{
    showResults(false);
}

// 下一步: the boxes and the file are checked first; what is wrong is said, and page 1 stays.
void TForm_AA_InToData_Txt1::BitBtn2Click()
{
    if (OnResultsPage())
        return;
    const QString path = checkedBoxFile();
    if (path.isEmpty())
        return;
    // The barcode box comes first, so with both wrong the operator is told about that one and the
    // focus goes there.
    for (QLineEdit *box : {Edit2, Edit3})
        if (const QString refusal = positionRefusal(box); !refusal.isEmpty()) {
            RefuseAt(refusal, box);
            return;
        }
    // The dereferences rely on the loop above, which has returned if either box holds no position.
    const int barcodeAt = *ColumnPosition(FigureIn(Edit2));
    const int quantityAt = *ColumnPosition(FigureIn(Edit3));
    // Needed besides leavePosition: typing 2 into the barcode box and pressing this button at once
    // moves the focus to a command button, and the check on leaving is skipped.
    if (barcodeAt == quantityAt) {
        ShowInfo(QStringLiteral("条码列位置与数量列位置重复，请重新输入！"));
        Edit2->setFocus();
        return;
    }
    if (Edit4->text().isEmpty()) {
        ShowInfo(QStringLiteral("分隔符号不能为空，请重新输入！"));
        Edit4->setFocus();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo(QStringLiteral("您要导入的文件无法读取，请重新选择！"), file.errorString());
        Edit1->setFocus();
        return;
    }
    // The file is read before the old lines and results are cleared, so one that cannot be opened
    // leaves them untouched.
    const QStringList lines = StocktakeLines(DecodeStocktakeText(file.readAll()));
    loadEmptyStocktakeLines();
    clearResults();
    ProgressBar1->setValue(0);
    showResults(true);
    ImportTextRows(lines, barcodeAt, quantityAt, Edit4->text());
}

// Rows are numbered from 1 because the first line is already data: lines[0] is reported as row 1.
// The positions must be those ColumnPosition gave, and the separator must not be empty;
// BitBtn2Click sees to both.
void TForm_AA_InToData_Txt1::ImportTextRows(const QStringList &lines, int barcodeAt, int quantityAt, const QString &separator)
{
    importRows(
        int(lines.size()), 1,
        [&](int index, int row) {
            const StocktakeFields f = SplitStocktakeLine(lines[index], separator, barcodeAt, quantityAt);
            // The answer goes straight back to importRows, as in the stocktaking branch of the
            // workbook import.
            return importStocktakeLine(f.barcode, f.quantity, row, true, StoreId);
        },
        QStringLiteral("从盘点机导入数据"));
}

void TForm_AA_InToData_Txt1::Label5Click()
{
    openTemplate(QStringLiteral("盘点明细导入模板.txt"));
}

} // namespace xh::client
