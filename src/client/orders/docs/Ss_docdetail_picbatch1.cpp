/*
 * Uploads a list of files one after another as documents of one order. AddFiles turns paths into
 * entries of rows_, the table shows them through the fileCell and fileRowImage overrides, and
 * BitBtn4Click locks the dialog and queues UploadPicRows, which sends the waiting rows and writes
 * the outcome into each. Sorting, starting and closing check running_, because a run walks rows_
 * by index and holds a reference into it. ServiceId must be set before files are added.
 */
#include "client/orders/docs/Ss_docdetail_picbatch1.h"

#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocStateIcons.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "common/localclock.h"
#include "common/packedfile.h"
#include "platform/transport/ServerProxy.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace xh::client {

namespace {

const QString BatchAddingText = QStringLiteral("正在导入图文中，请稍候......");

QString batchCell(const TForm_SS_Docdetail_PicBatch1::Row &r, int column)
{
    // The numbers follow the column titles given in the constructor. Sorting compares these same
    // texts.
    switch (column) {
    case 0:
        return r.state;
    case 1:
        return r.name;
    case 2:
        return r.size;
    case 3:
        return r.type;
    default:
        return r.path;
    }
}

int batchImage(const QString &state)
{
    // States are compared by their text; one that is neither uploaded nor failed gets the waiting
    // image.
    if (state == QString::fromUtf8(TForm_SS_Docdetail_PicBatch1::Uploaded))
        return 0;
    if (state == QString::fromUtf8(TForm_SS_Docdetail_PicBatch1::Failed))
        return 1;
    return 2;
}

} // namespace

TForm_SS_Docdetail_PicBatch1::TForm_SS_Docdetail_PicBatch1(QWidget *parent)
    : DocFileListDialog(parent, QStringLiteral("Form_SS_Docdetail_PicBatch1"), QStringLiteral("批量新增图文"),
                        {QStringLiteral("上传状态"), QStringLiteral("图文名称"), QStringLiteral("图文大小"), QStringLiteral("图文类型"),
                         QStringLiteral("原始路径")},
                        {80, 120, 60, 60, 160}, 5, QStringLiteral("上传(&O)"), QApplication::style()->standardIcon(QStyle::SP_ArrowUp),
                        QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton))
{
    // With these flags the title bar has no close button; BitBtn1 is connected to close instead.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(501, 476);
    ListView1->setShowGrid(true);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->horizontalHeader()->setSectionsClickable(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    Label2 = new QLabel(QStringLiteral("图文数量：0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *top = new QHBoxLayout;
    top->addWidget(SpBtAdd);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch();
    placeListAndBars(top, bottom);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void TForm_SS_Docdetail_PicBatch1::SpBtAddClick()
{
    const QStringList files = chooseDocFiles(this, true, QString());
    if (!files.isEmpty())
        AddFiles(files);
}

void TForm_SS_Docdetail_PicBatch1::AddFiles(const QStringList &paths)
{
    {
        // The inner block ends the progress display before the table is filled again.
        ProgressRun progress(int(paths.size()), BatchAddingText);
        for (const QString &path : paths) {
            QFile f(path);
            // A file that cannot be opened is listed all the same, with 0K; the upload tries to
            // open it again.
            const qint64 size = f.open(QIODevice::ReadOnly) ? f.size() : 0;
            // Filled by position in Row's member order. Stored name and order are fixed here, so
            // setting ServiceId later does not reach rows already listed.
            rows_ << Row{QString::fromUtf8(Waiting), QFileInfo(path).fileName(), DocSizeText(size), DocFileType(path), path,
                         QString::fromUtf8(BatchRemark), NewDocStoredName(), QString::number(ServiceId), QString()};
            progress.step();
        }
    }
    showRows();
}

QString TForm_SS_Docdetail_PicBatch1::fileCell(int row, int column) const
{
    return batchCell(rows_[row], column);
}

int TForm_SS_Docdetail_PicBatch1::fileRowImage(int row) const
{
    return batchImage(rows_[row].state);
}

void TForm_SS_Docdetail_PicBatch1::rowsShown()
{
    Label2->setText(QStringLiteral("图文数量：") + QString::number(rows_.size()));
}

void TForm_SS_Docdetail_PicBatch1::BitBtn4Click()
{
    if (running_)
        return;
    if (rows_.isEmpty()) {
        ShowInfo(QStringLiteral("请先选择图文！"));
        return;
    }
    // Nothing may close the dialog or change the list from here to the run's end.
    running_ = true;
    setIdle(false);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The zero timer lets this click handler return first, so the upload starts from the event
    // loop. With this dialog as its context, the call is dropped if the dialog is destroyed
    // before.
    QTimer::singleShot(0, this, &TForm_SS_Docdetail_PicBatch1::UploadPicRows);
}

void TForm_SS_Docdetail_PicBatch1::setIdle(bool idle)
{
    // The table is disabled with the buttons, so its headers cannot be clicked to sort during a
    // run.
    for (QWidget *w : {static_cast<QWidget *>(SpBtAdd), static_cast<QWidget *>(BitBtn4), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(ListView1)})
        w->setEnabled(idle);
}

void TForm_SS_Docdetail_PicBatch1::UploadPicRows()
{
    // Set again so that a run not started through BitBtn4Click is locked as well.
    running_ = true;
    setIdle(false);
    // The destructor unlocks the dialog on every way out, an exception included. It also refreshes
    // the table, which the loop does not do: during the run only the bar is moved.
    struct EndOfRun {
        TForm_SS_Docdetail_PicBatch1 *d;
        ~EndOfRun()
        {
            d->setIdle(true);
            d->ProgressBar1->hide();
            d->running_ = false;
            d->showRows();
        }
    } endOfRun{this};

    const int n = int(rows_.size());
    ProgressBar1->setRange(0, n);
    ProgressBar1->setValue(0);
    const int opId = signIn().CurrentOperatorId;
    // The bar keeps the count from the start, while the live size is tested each round because
    // events are handled in between.
    for (int i = 0; i < n && i < rows_.size(); ++i) {
        // Keeps the window painting between files. It has to run before the reference r is taken,
        // since a handler that changed rows_ could leave such a reference dangling.
        QCoreApplication::processEvents();
        Row &r = rows_[i];
        const QFileInfo info(r.path);
        // Rows already uploaded or failed are passed over in a later run. A waiting row whose file
        // is gone is passed over too and stays waiting, with no failure text.
        if (r.state == QString::fromUtf8(Waiting) && info.exists() && info.isFile()) {
            try {
                // Thrown into the catch below, so a missing connection fails this row and the loop
                // goes on to the next.
                if (!ShareDM1 || !ShareDM1->hasProxy())
                    throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
                QFile f(r.path);
                if (!f.open(QIODevice::ReadOnly))
                    throw std::runtime_error("图文文件不能读取");
                // The time is taken for each file, not once for the run. The displayed name,
                // r.name, comes last and ends up in the column username.
                const DocRecord rec{r.serviceId.toLongLong(), opId, xh::localNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    r.storedName, r.type, r.size, r.path, r.remark, r.name};
                // The whole file is read and packed in memory before it is sent.
                const QByteArray bytes = xh::PackFileStream(f.readAll());
                // A proxy of its own on the shared connection for each file.
                xh::transport::TServerMethods1Client proxy(&ShareDM1->ShareConn());
                const QJsonArray ReplyArray = proxy.AA_Doc(DocBatchHeader(rec), bytes, QByteArray());
                const QString error = xh::transport::replyText(ReplyArray, 0);
                (void)xh::transport::replyInteger(ReplyArray, 1); // a reply without its id is a failure
                // An empty first text in the reply means success; otherwise that text is kept as
                // the row's failure.
                r.state = QString::fromUtf8(error.isEmpty() ? Uploaded : Failed);
                r.failure = error;
            } catch (const std::exception &e) {
                // The try covers a single file, so one failure does not stop the rest of the
                // batch.
                r.state = QString::fromUtf8(Failed);
                r.failure = CallFailureText(e);
                logCallFailure(QStringLiteral("上传图文失败！"), e);
            }
        }
        // Rows passed over count too, so the bar always reaches its end.
        ProgressBar1->setValue(i + 1);
    }
}

void TForm_SS_Docdetail_PicBatch1::ListView1ColumnClick(int column)
{
    if (running_)
        return;
    sortColumn_ = column;
    // The direction flips with every click, also when another column is clicked.
    sortDirection_ = sortDirection_ == 1 ? 0 : 1;
    const int col = sortColumn_;
    const bool reversed = sortDirection_ == 1;
    std::stable_sort(rows_.begin(), rows_.end(), [col, reversed](const Row &a, const Row &b) {
        // The comparison is negated, so direction 0 sorts descending and 1 ascending. Sizes are
        // compared as text: ascending, 10K comes before 9K. Rows that compare equal keep their
        // order, as the sort is stable.
        int c = -QString::compare(batchCell(a, col), batchCell(b, col), Qt::CaseInsensitive);
        if (reversed)
            c = -c;
        return c < 0;
    });
    showRows();
}

void TForm_SS_Docdetail_PicBatch1::closeEvent(QCloseEvent *event)
{
    // Closing is refused during a run because UploadPicRows still uses the dialog and its rows.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm_SS_Docdetail_PicBatch1::reject()
{
    // Escape reaches a dialog through reject, not through closeEvent, so the same check is needed
    // here.
    if (!running_)
        QDialog::reject();
}

} // namespace xh::client
