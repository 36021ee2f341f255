/*
 * Builds the common parts of an import window and runs an import row by row. A subclass calls
 * buildFirstPage before placeFileBox and placeResultsAndButtons, which need its Panel1 and its
 * fixed size. importRows locks the window through setRunning, calls a step per row, gathers the
 * outcomes in the two lists and logs the rejected ones. The enabled state of BitBtn4 doubles as
 * the sign that no run is going on, and reject and closeEvent rely on it. importStocktakeLine
 * appends to ClientDataSet2, so loadEmptyStocktakeLines has to open that first.
 */
#include "client/masterdata/imports/ImportWizard.h"

#include "client/masterdata/imports/ImportCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/office/FileOpener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <exception>
#include <QTreeWidget>

namespace xh::client {

namespace {

QTreeWidget *importResultList(QWidget *parent, const char *name, const QString &title, int width)
{
    auto *l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setHeaderLabels({title});
    l->setColumnWidth(0, width);
    // The rows have no children, so no space is kept for expand arrows.
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setToolTip(QStringLiteral("单击右键导出"));
    return l;
}

// Reads the texts back from the widget in display order; the lists themselves are the record of a
// run, with no second copy kept.
QStringList importListLines(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

} // namespace

// Creates the widgets that need no page. Panel1, Panel4, Edit1 and SpeedButton1 get their values
// later, in buildFirstPage and placeFileBox, and must not be used before that.
ImportWizard::ImportWizard(QWidget *parent) : QDialog(parent)
{
    // With CustomizeWindowHint and just a title, the frame has no close button, which leaves 退出 as
    // the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    BitBtn1 = new QPushButton(QStringLiteral("上一步"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("下一步"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn4 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // Push buttons in a dialog are auto-default unless told otherwise, and the focused one would
    // then answer to Enter.
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn4})
        b->setAutoDefault(false);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *ok = new QLabel(QStringLiteral("以下成功导入的单据："), Panel3);
    auto *failed = new QLabel(QStringLiteral("以下由于错误未成功导入的单据："), Panel3);
    ListView3 = importResultList(Panel3, "ListView3", QStringLiteral("成功信息"), 215);
    ListView2 = importResultList(Panel3, "ListView2", QStringLiteral("错误信息"), 175);
    ok->setGeometry(8, 4, 220, 18);
    ListView3->setGeometry(8, 24, 225, 240);
    failed->setGeometry(240, 4, 260, 18);
    ListView2->setGeometry(240, 24, 260, 240);

    // The text is a rich-text link, so a click arrives as the label's linkActivated signal. The
    // label belongs to the window until placeFileBox moves it to Panel1.
    Label5 = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue;font-weight:bold;text-decoration:none\">导入模板</a>"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setToolTip(QStringLiteral("查看导入模板"));
    Label5->setCursor(Qt::PointingHandCursor);

    ClientDataSet2 = new xh::data::ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));

    // reject is virtual, so this connection reaches the override below and its check for a run.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *ImportWizard::placedLabel(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

void ImportWizard::buildFirstPage(const char *objectName, const QString &title, QSize size)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    setFixedSize(size);
    // The bottom row takes 55 pixels. For a size of 520 by 330, both parts are 275 high and Panel1
    // is 370 wide, starting at x 150.
    const int pageHeight = size.height() - 55;

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Panel4"));
    // A label does not paint its palette's window colour unless it fills its background.
    picture->setAutoFillBackground(true);
    QPalette pal = picture->palette();
    pal.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5));
    pal.setColor(QPalette::WindowText, Qt::white);
    picture->setPalette(pal);
    picture->setAlignment(Qt::AlignCenter);
    picture->setText(QStringLiteral("<div style=\"font-size:20px;font-weight:bold\">数据<br/>导入</div>"));
    picture->setGeometry(0, 0, 150, pageHeight);
    Panel4 = picture;
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(150, 0, size.width() - 150, pageHeight);
}

// Edit1 is 300 wide and the button starts 4 pixels after it: for x 20 the box covers 20 to 320 and
// the button begins at 324.
void ImportWizard::placeFileBox(const QString &caption, int x, int y, int templateX)
{
    placedLabel(Panel1, caption, x, y);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(x, y + 22, 300, 24);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setGeometry(x + 304, y + 22, 26, 24);
    // As a child of Panel1 the link is shown and hidden together with page 1.
    Label5->setParent(Panel1);
    Label5->move(templateX, y);
    Label5->adjustSize();
}

void ImportWizard::placeResultsAndButtons(int progressTop)
{
    Panel3->setParent(this);
    Panel3->setGeometry(0, 0, width(), height() - 55);
    ProgressBar1->setGeometry(8, progressTop, width() - 16, 12);
    // Positions are counted from the right edge. For a width of 520 the buttons start at 244, 334
    // and 424, and the last one ends 16 pixels before the edge.
    const int buttonsTop = height() - 35;
    BitBtn1->setGeometry(width() - 276, buttonsTop, 80, 28);
    BitBtn2->setGeometry(width() - 186, buttonsTop, 80, 28);
    BitBtn4->setGeometry(width() - 96, buttonsTop, 80, 28);
}

void ImportWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is restored. The
    // flag is set before FormShow runs, so a further show event during it does not start it again.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
}

QString ImportWizard::chooseFile(const QString &filter)
{
    FileRequest r;
    r.filter = filter;
    return ChooseFile(this, r);
}

QString ImportWizard::chooseFileIntoBox(const QString &filter)
{
    const QString path = chooseFile(filter);
    if (path.isEmpty() || !fileExists(path))
        return QString();
    // The box shows the path with the platform's separators, while the caller gets the form Qt
    // uses; checkedBoxFile converts the text back.
    Edit1->setText(QDir::toNativeSeparators(path));
    return path;
}

QString ImportWizard::checkedBoxFile()
{
    // The path is read from the box again, since it can be typed by hand, and the file may have
    // gone since it was chosen.
    const QString path = QDir::fromNativeSeparators(Edit1->text().trimmed());
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("请选择您要导入的文件！"));
        Edit1->setFocus();
        return QString();
    }
    return fileExists(path) ? path : QString();
}

bool ImportWizard::fileExists(const QString &path)
{
    // isFile is false for a folder, so an existing folder is refused as well.
    if (QFileInfo(path).isFile())
        return true;
    ShowInfo(QStringLiteral("您要导入的文件不存在，请重新选择！"));
    Edit1->setFocus();
    return false;
}

QStringList ImportWizard::SuccessLines() const
{
    return importListLines(ListView3);
}

QStringList ImportWizard::ErrorLines() const
{
    return importListLines(ListView2);
}

void ImportWizard::loadEmptyStocktakeLines()
{
    // A failed load is not shown to the operator. If it leaves the dataset inactive,
    // appendStocktakeLine throws for each row that gets that far, and importRows lists those rows
    // as rejected.
    ReadPacked(*ClientDataSet2, QStringLiteral("读取盘点明细失败！"),
               [](auto &proxy) { proxy.AA_GetPackData(EmptyStocktakeRequest()); }, CallFailureTold::Logged);
}

QString ImportWizard::importStocktakeLine(const QString &code, const QString &quantityText, int row, bool byBarcode, int storeId)
{
    double qty = 0;
    // These checks need no server, so a bad line costs no lookup.
    if (const auto bad = StocktakeLineError(code, quantityText, row, byBarcode, &qty))
        return *bad;
    std::optional<FetchFailure> failure;
    const auto stock = FetchDataSet(0, QStringLiteral("v_st_partstock"), QStringLiteral("*"), QStringLiteral("partstoreid asc"), 1,
                                    byBarcode ? StockByBarcodeCondition(code, storeId) : StockByCodeCondition(code, storeId),
                                    &failure);
    // No dataset means that the call itself failed, and the reason is added to the text. An empty
    // dataset means that the call worked and the warehouse has no such product, which gets its own
    // message.
    if (!stock)
        return ImportRowFailed(row) + (failure ? failure->text : QString());
    if (stock->rowCount() == 0)
        return StockNotFound(row, byBarcode);
    // Row 0 of the stock is used, the first by partstoreid if several match. The null text passed
    // for a product code makes appendStocktakeLine leave the barcode field alone.
    appendStocktakeLine(*stock, qty, byBarcode ? code : QString(), byBarcode);
    // Success is listed here, after the line was posted; the empty return value just tells
    // importRows that there is no error to list.
    addResult(true, ImportRowSucceeded(row));
    return QString();
}

void ImportWizard::appendStocktakeLine(const xh::DataSet &stock, double quantity, const QString &barcode, bool withAmounts)
{
    // The exceptions of this method are meant for importRows, which turns them into the row's
    // error text.
    if (!ClientDataSet2->isActive())
        throw std::runtime_error("盘点明细未打开");
    const auto at = [&](const char *field) { return stock.value(0, QString::fromLatin1(field)); };
    ClientDataSet2->append();
    // This tests for a null text, not an empty one: null means that the import did not work by
    // barcode.
    if (!barcode.isNull())
        ClientDataSet2->setValue(QStringLiteral("by_goodsbarcode"), barcode);
    for (const char *f : {"goodsid", "by_goodsno", "by_goodsname", "by_goodsmodal", "by_goodsunit"})
        ClientDataSet2->setValue(QString::fromLatin1(f), at(f));
    ClientDataSet2->setValue(QStringLiteral("price"), at("by_costprice"));
    ClientDataSet2->setValue(QStringLiteral("accqty"), at("stock"));
    ClientDataSet2->setValue(QStringLiteral("qty"), quantity);
    if (withAmounts) {
        ClientDataSet2->setValue(QStringLiteral("accamt"), at("amt"));
        ClientDataSet2->setValue(QStringLiteral("amt"), at("amt"));
    }
    if (!ClientDataSet2->post())
        throw std::runtime_error("盘点明细未能保存");
}

// Rows are numbered for the operator from firstRow: a count of 3 with firstRow 2 calls the step
// with indexes 0 to 2 and rows 2 to 4. The run logs whatever stands in the error list at its end,
// so errors still listed from an earlier run would be logged again unless clearResults was called
// first.
void ImportWizard::importRows(int count, int firstRow, const std::function<QString(int index, int row)> &step,
                              const QString &source, QWidget *alsoDisabled)
{
    setRunning(true, alsoDisabled);
    ProgressBar1->setRange(0, count);
    ProgressBar1->setValue(0);
    for (int i = 0; i < count; ++i) {
        const int row = firstRow + i;
        QString error;
        try {
            error = step(i, row);
        } catch (const std::exception &e) {
            // A throwing step rejects its own row and the loop goes on. If the post fails in row
            // 4, the text is "导入失败！行(4)盘点明细未能保存".
            error = ImportRowFailed(row) + QString::fromUtf8(e.what());
        }
        if (!error.isEmpty())
            addResult(false, error);
        stepProgress();
    }
    setRunning(false, alsoDisabled);
    logRejectedRows(source);
}

void ImportWizard::setRunning(bool running, QWidget *alsoDisabled)
{
    // An invalid clock makes the first stepProgress of the run paint at once instead of waiting
    // for the interval.
    paintClock_.invalidate();
    BitBtn1->setEnabled(!running);
    BitBtn4->setEnabled(!running);
    // 下一步 is switched off here and never on again; going on after a run is up to the subclass.
    if (running)
        BitBtn2->setEnabled(false);
    ListView2->setEnabled(!running);
    ListView3->setEnabled(!running);
    if (alsoDisabled)
        alsoDisabled->setEnabled(!running);
    ProgressBar1->setVisible(running);
}

void ImportWizard::stepProgress()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    // The window is painted a few times a second; the operator's input waits for the end of
    // the run.
    if (!paintClock_.isValid() || paintClock_.elapsed() >= 40) {
        // User input is held back, not thrown away, and is delivered afterwards. Other events,
        // such as timers, are still handled here, so their handlers can run in the middle of an
        // import.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The clock restarts after painting, so the 40 milliseconds do not include the time the
        // painting took.
        paintClock_.start();
    }
}

void ImportWizard::addResult(bool ok, const QString &text)
{
    auto *item = new QTreeWidgetItem(ok ? ListView3 : ListView2);
    item->setText(0, text);
}

void ImportWizard::clearResults()
{
    ListView2->clear();
    ListView3->clear();
}

void ImportWizard::logRejectedRows(const QString &source)
{
    const QStringList errors = ErrorLines();
    // A run without rejected rows leaves no log entry.
    if (!errors.isEmpty())
        WriteErrorLog(FormatImportErrorLogEntry(xh::localNow(), source, errors));
}

void ImportWizard::openTemplate(const QString &name)
{
    // ImportTemplateName gives an empty name for a type without a sample; without this test the
    // folder itself would be opened.
    if (name.isEmpty())
        return;
    const QString folder = QDir(signIn().AppDir).filePath(QStringLiteral("Template"));
    const QString path = QDir(folder).filePath(name);
    // The sample is copied just when it is missing, so a copy the operator has changed is kept.
    if (!QFile::exists(path)) {
        QDir().mkpath(folder);
        QFile::copy(QStringLiteral(":/Template/") + name, path);
        // A file copied out of Qt's resources is read-only, so the owner's write permission is
        // added.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    }
    xh::office::fileOpener().openFile(path);
}

void ImportWizard::reject()
{
    // Escape and 退出 both end up here. During a run the button is disabled and the request is
    // dropped, which keeps the window alive while importRows is still using it.
    if (BitBtn4->isEnabled())
        QDialog::reject();
}

void ImportWizard::closeEvent(QCloseEvent *event)
{
    // This covers closing through the window system, such as Alt+F4. An ignored event leaves the
    // window open.
    if (!BitBtn4->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImportWizard::keyPressEvent(QKeyEvent *event)
{
    // Enter does not press a button the operator did not choose.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace xh::client
