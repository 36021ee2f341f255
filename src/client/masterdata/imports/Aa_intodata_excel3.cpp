/*
 * Takes one workbook sheet through three pages and turns its rows into server calls or stocktaking
 * lines. The data passes from reader_ to sheet_, whose header fills the mapping boxes in
 * fillMapping; MappedColumns reads the boxes back, and ImportExcelRows uses them to pick cells out
 * of each row. The page is not stored but read from which panel is visible, so showPage decides
 * what BitBtn1Click and BitBtn2Click do next. ImportType chooses the key list, the way a row is
 * handled and the template, so the opener sets it, and StoreId for a stocktaking, before FormShow
 * runs.
 */
#include "client/masterdata/imports/Aa_intodata_excel3.h"

#include "client/masterdata/imports/ImportCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/office/FileOpener.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace xh::client {

TForm_AA_InToData_Excel3::TForm_AA_InToData_Excel3(QWidget *parent) : ImportWizard(parent)
{
    buildFirstPage("Form_AA_InToData_Excel3", QStringLiteral("数据导入"), QSize(526, 365));
    placedLabel(Panel1, QStringLiteral("1、请选择导入类别："), 16, 24);
    ComboBox3 = new QComboBox(Panel1);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(16, 46, 330, 24);
    placeFileBox(QStringLiteral("2、请选择文件："), 16, 90, 290);
    placedLabel(Panel1, QStringLiteral("3、请选择工作表："), 16, 156);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 178, 330, 24);
    ComboBox1->setMaxVisibleItems(20);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, 526, 310);
    placedLabel(Panel2, QStringLiteral("请选择系统和文件字段进行匹配："), 8, 6);
    auto *hint = placedLabel(Panel2, QStringLiteral("(带*号的为必选字段)"), 220, 6);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    hint->setPalette(grey);
    ValueListEditor1 = new QTableWidget(0, 2, Panel2);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("系统字段"), QStringLiteral("文件字段")});
    ValueListEditor1->setGeometry(8, 28, 510, 278);
    ValueListEditor1->setColumnWidth(0, 120);
    ValueListEditor1->setColumnWidth(1, 350);
    ValueListEditor1->verticalHeader()->setVisible(false);
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(20);
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is watched as well as the boxes inside it, so that Backspace and Delete also work
    // while the table itself has the focus.
    ValueListEditor1->installEventFilter(this);

    placeResultsAndButtons(314);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("导出成功信息(Txt)"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("导出错误信息(Txt)"));
    N2->setObjectName(QStringLiteral("N2"));
    // Both result lists open the same menu, so N1 and N2 export their own list whichever of the
    // two was clicked.
    for (QTreeWidget *l : {ListView3, ListView2}) {
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in viewport coordinates, hence the viewport and not the tree widget
        // does the mapping to the screen.
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint &at) { PopupMenu1->popup(l->viewport()->mapToGlobal(at)); });
    }

    // The activated signal comes from the operator's choice alone, so filling the box in FormShow
    // does not run ComboBox3Change.
    connect(ComboBox3, &QComboBox::activated, this, &TForm_AA_InToData_Excel3::ComboBox3Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_InToData_Excel3::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AA_InToData_Excel3::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_InToData_Excel3::BitBtn2Click);
    connect(N1, &QAction::triggered, this, &TForm_AA_InToData_Excel3::N1Click);
    connect(N2, &QAction::triggered, this, &TForm_AA_InToData_Excel3::N2Click);
    connect(Label5, &QLabel::linkActivated, this, &TForm_AA_InToData_Excel3::Label5Click);
}

TForm_AA_InToData_Excel3::~TForm_AA_InToData_Excel3() = default;

void TForm_AA_InToData_Excel3::FormShow()
{
    ComboBox3->clear();
    for (const ImportTypeChoice &c : ImportTypesOffered(ImportType))
        ComboBox3->addItem(c.caption, c.type);
    // findData gives -1 for a type that is not on offer; the max turns that into 0, the first
    // entry.
    ComboBox3->setCurrentIndex(std::max(0, ComboBox3->findData(ImportType)));
    // Read back from the box so that ImportType agrees with what is shown after such a fallback.
    ImportType = ComboBox3->currentData().toInt();
    if (ImportType == StocktakeImport)
        loadEmptyStocktakeLines();
    showPage(1);
}

// Works out the page from the panels. isVisible also needs the dialog itself to be on screen:
// while it is hidden the answer is 1, even after showPage(2).
int TForm_AA_InToData_Excel3::Page() const
{
    return Panel3->isVisible() ? 3 : Panel2->isVisible() ? 2 : 1;
}

void TForm_AA_InToData_Excel3::showPage(int page)
{
    Panel1->setVisible(page == 1);
    Panel4->setVisible(page == 1);
    Panel2->setVisible(page == 2);
    Panel3->setVisible(page == 3);
    BitBtn1->setEnabled(page != 1);
    // Enabled on page 3 too, where BitBtn2Click matches neither of its branches and does nothing.
    BitBtn2->setEnabled(true);
    ProgressBar1->setVisible(false);
}

// Nothing on the mapping page has to be rebuilt here: the box is on page 1, and leaving that page
// runs fillMapping with the new type.
void TForm_AA_InToData_Excel3::ComboBox3Change()
{
    ImportType = ComboBox3->currentData().toInt();
}

void TForm_AA_InToData_Excel3::SpeedButton1Click()
{
    const QString path = chooseFileIntoBox(QStringLiteral("Excel文件(*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    if (!OpenWorkbook(path)) {
        ShowInfo(unreadableFileText());
        Edit1->setFocus();
        return;
    }
    ComboBox1->setFocus();
}

// Drops the old reader and sheet names first, so after a failure reader_ is null and the sheet box
// empty. ExcelConnection is set before the attempt and therefore names the file even when it could
// not be read; BitBtn2Click tests reader_ along with the path for that reason.
bool TForm_AA_InToData_Excel3::OpenWorkbook(const QString &path)
{
    reader_.reset();
    ComboBox1->clear();
    ExcelConnection = path;
    try {
        reader_ = std::make_unique<xh::office::SheetReader>(path);
    } catch (const xh::office::SheetError &) {
        return false;
    }
    ComboBox1->addItems(reader_->sheetNames());
    return true;
}

// A file the sheet reader refused; without the reader itself, that is what the operator learns.
QString TForm_AA_InToData_Excel3::unreadableFileText()
{
    if (xh::office::SheetReaderProgram().isEmpty())
        return QStringLiteral("找不到表格读取程序 xh_sheetreader，无法读取文件！");
    return QStringLiteral("您要导入的文件错误，请重新选择！");
}

// Null when the row has no box, which includes row -1, the table's answer when no row is current.
QComboBox *TForm_AA_InToData_Excel3::mappingBox(int row) const
{
    return qobject_cast<QComboBox *>(ValueListEditor1->cellWidget(row, 1));
}

void TForm_AA_InToData_Excel3::fillMapping()
{
    const QStringList keys = ImportKeys(ImportType);
    // Going to 0 rows first removes the old items and boxes, so each move from page 1 to page 2
    // starts a new mapping and drops choices made by hand.
    ValueListEditor1->setRowCount(0);
    ValueListEditor1->setRowCount(int(keys.size()));
    // The blank entry in front shifts every sheet column by one: box index 0 means no column, and
    // sheet column 2 stands at index 3. MappedColumns and the preselection below both depend on
    // this shift.
    QStringList choices{QString()};
    choices << sheet_.header;
    for (int r = 0; r < keys.size(); ++r) {
        auto *item = new QTableWidgetItem(keys[r]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ValueListEditor1->setItem(r, 0, item);
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("Mapping_%1").arg(r));
        box->addItems(choices);
        box->setMaxVisibleItems(20);
        box->setCurrentIndex(PreselectedColumn(keys[r], sheet_.header) + 1);
        // A key press goes to the focused box and not to the table around it, so each box needs
        // the filter itself.
        box->installEventFilter(this);
        ValueListEditor1->setCellWidget(r, 1, box);
    }
}

// One entry per row in the order of ImportKeys, so entry r belongs to key r. With boxes at 3, 0
// and 1 the result is 2, -1, 0.
QList<int> TForm_AA_InToData_Excel3::MappedColumns() const
{
    QList<int> out;
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        const QComboBox *box = mappingBox(r);
        out << (box ? box->currentIndex() - 1 : -1);
    }
    return out;
}

// Sets the box as if the operator had chosen the column. The name must match exactly, case
// included, and of several columns with one name the first is taken.
void TForm_AA_InToData_Excel3::MapKey(const QString &key, const QString &column)
{
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r)
        if (ValueListEditor1->item(r, 0)->text() == key)
            mappingBox(r)->setCurrentIndex(column.isEmpty() ? 0 : mappingBox(r)->findText(column));
}

// Backspace or Delete empties the mapping of the current row.
bool TForm_AA_InToData_Excel3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            QComboBox *box = qobject_cast<QComboBox *>(watched);
            // Without a current row mappingBox gives null, and the key goes on to the base class.
            if (!box && watched == ValueListEditor1)
                box = mappingBox(ValueListEditor1->currentRow());
            if (box) {
                box->setCurrentIndex(0);
                // Swallows the key, so neither the box nor the table handles it a second time.
                return true;
            }
        }
    }
    return ImportWizard::eventFilter(watched, event);
}

// Goes one page back. From page 3 the mapping is still there and can be corrected for another run;
// from page 2 it is rebuilt on the way forward.
void TForm_AA_InToData_Excel3::BitBtn1Click()
{
    if (Page() == 3)
        showPage(2);
    else
        showPage(1);
}

void TForm_AA_InToData_Excel3::BitBtn2Click()
{
    if (Page() == 1) {
        const QString path = checkedBoxFile();
        if (path.isEmpty())
            return;
        if (ComboBox1->currentText().isEmpty()) {
            ShowInfo(QStringLiteral("请选择您要导入的工作表！"));
            ComboBox1->setFocus();
            return;
        }
        // A sheet that cannot be read leaves page 1 with the wizard's own words.
        try {
            // The reader opened by SpeedButton1Click is used again while the box still names its
            // file; a failed opening or another path in the box gets a new reader.
            if (!reader_ || ExcelConnection != path)
                reader_ = std::make_unique<xh::office::SheetReader>(path);
            sheet_ = reader_->readSheet(ComboBox1->currentText());
        } catch (const xh::office::SheetError &) {
            ShowInfo(unreadableFileText());
            Edit1->setFocus();
            return;
        }
        fillMapping();
        showPage(2);
        return;
    }
    if (Page() == 2) {
        // The mapping is checked before anything is cleared, so a refusal leaves page 2 and the
        // earlier results as they were.
        if (const auto missing = MissingRequiredKey(ImportKeys(ImportType), MappedColumns())) {
            ShowInfo(*missing);
            return;
        }
        // Repeated here although FormShow did it, because page 3 leads back to page 2 and a second
        // run would otherwise add to the lines of the first.
        if (ImportType == StocktakeImport)
            loadEmptyStocktakeLines();
        clearResults();
        ProgressBar1->setValue(0);
        // showPage hides the progress bar, so it comes before the run and not during it.
        showPage(3);
        ImportExcelRows();
    }
}

// Hands importRows a function that deals with one row and returns the reason it was rejected, or
// an empty text. Keys and columns go together by position: key i is read from cells[columns[i]].
void TForm_AA_InToData_Excel3::ImportExcelRows()
{
    const QStringList keys = ImportKeys(ImportType);
    const QList<int> columns = MappedColumns();
    // -1 when the type's key list has no such key; only the stocktaking branch uses these two
    // positions.
    const int goodsAt = int(keys.indexOf(QStringLiteral("*编号")));
    const int qtyAt = int(keys.indexOf(QStringLiteral("*数量")));
    // The sheet's first row holds the captions: its data rows are numbered from 2.
    importRows(
        int(sheet_.rows.size()), 2,
        [&](int index, int row) -> QString {
            const QStringList &cells = sheet_.rows[index];
            if (ImportType == StocktakeImport) {
                // The defaults of value() cover every gap: an unmapped key gives column -1, and
                // that, like a row shorter than the mapped column, gives an empty text. With
                // column 4 mapped and a row of three cells, goodsNo is empty.
                const QString goodsNo = cells.value(columns.value(goodsAt, -1)).trimmed();
                const QString qtyText = cells.value(columns.value(qtyAt, -1)).trimmed();
                return importStocktakeLine(goodsNo, qtyText, row, false, StoreId);
            }
            const InputDataRequest r = InputDataRow(ImportType, signIn().CurrentOperatorId, row, keys, columns, cells);
            QJsonArray reply;
            try {
                reply = ShareDM1->ServerProxy().AA_InputData(r.header, r.captions, r.values);
            } catch (const std::exception &e) {
                // The row is rejected with what failed; the run goes on.
                return ImportRowFailed(row) + CallFailureText(e);
            }
            // The first element of the reply is the server's objection; an empty one means the row
            // was accepted.
            const QString refusal = xh::transport::replyText(reply, 0);
            if (!refusal.isEmpty())
                return ImportRowFailed(row) + refusal;
            // Success is listed here by the function itself, while a rejection is only returned as
            // text for importRows.
            addResult(true, ImportRowSucceeded(row));
            return QString();
        },
        QString::number(ImportType), ValueListEditor1);
}

// Writes the lines under a fixed name in the program's folder and opens the file, so each export
// replaces the one before. An empty list writes nothing.
void TForm_AA_InToData_Excel3::exportLines(const QStringList &lines, const QString &fileName)
{
    if (lines.isEmpty())
        return;
    const QString path = QDir(signIn().AppDir).filePath(fileName);
    QSaveFile f(path);
    // QSaveFile puts the new content in place only at commit, so a failed export leaves the
    // previous file whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(ImportResultFileBytes(lines)) < 0 || !f.commit()) {
        ShowInfo(QStringLiteral("导出失败！"), f.errorString());
        return;
    }
    xh::office::fileOpener().openFile(path);
}

void TForm_AA_InToData_Excel3::N1Click()
{
    exportLines(SuccessLines(), QStringLiteral("InDataSuccess.txt"));
}

void TForm_AA_InToData_Excel3::N2Click()
{
    exportLines(ErrorLines(), QStringLiteral("InDataError.txt"));
}

void TForm_AA_InToData_Excel3::Label5Click()
{
    openTemplate(ImportTemplateName(ImportType));
}

} // namespace xh::client
