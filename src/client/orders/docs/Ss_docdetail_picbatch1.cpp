#include "client/orders/docs/Ss_docdetail_picbatch1.h"

#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocStateIcons.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "common/packedfile.h"
#include "platform/transport/ServerProxy.h"

#include <QAction>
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
#include <QVBoxLayout>
#include <algorithm>

namespace xh::client {

namespace {

const QString BatchAddingText = QStringLiteral("正在导入图文中，请稍候......");

QString batchCell(const TForm_SS_Docdetail_PicBatch1::Row &r, int column)
{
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
    if (state == QString::fromUtf8(TForm_SS_Docdetail_PicBatch1::Uploaded))
        return 0;
    if (state == QString::fromUtf8(TForm_SS_Docdetail_PicBatch1::Failed))
        return 1;
    return 2;
}

} // namespace

TForm_SS_Docdetail_PicBatch1::TForm_SS_Docdetail_PicBatch1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_SS_Docdetail_PicBatch1"));
    setWindowTitle(QStringLiteral("批量新增图文"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(501, 476);

    SpBtAdd = new QToolButton(this);
    SpBtAdd->setObjectName(QStringLiteral("SpBtAdd"));
    SpBtAdd->setText(QStringLiteral("选择图文"));
    SpBtAdd->setAutoRaise(true);
    SpBtAdd->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SpBtAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    model_ = new QStandardItemModel(0, 5, this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("上传状态"), QStringLiteral("图文名称"), QStringLiteral("图文大小"), QStringLiteral("图文类型"), QStringLiteral("原始路径")});
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->verticalHeader()->hide();
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->setStyleSheet(QStringLiteral("QTableView { selection-background-color: aqua; selection-color: black; }"));
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    const int widths[] = {80, 120, 60, 60, 160};
    for (int c = 0; c < 5; ++c)
        ListView1->setColumnWidth(c, widths[c]);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("删除当前行"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("清空全部数据"));
    N2->setObjectName(QStringLiteral("N2"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    Label2 = new QLabel(QStringLiteral("图文数量：0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    BitBtn4 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("上传(&O)"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出(&C)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton *b : {BitBtn4, BitBtn1})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(SpBtAdd);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch();
    bottom->addWidget(BitBtn4);
    bottom->addWidget(BitBtn1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(ListView1, 1);
    all->addLayout(bottom);

    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_SS_Docdetail_PicBatch1::SpBtAddClick);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_SS_Docdetail_PicBatch1::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(N1, &QAction::triggered, this, &TForm_SS_Docdetail_PicBatch1::N1Click);
    connect(N2, &QAction::triggered, this, &TForm_SS_Docdetail_PicBatch1::N2Click);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TForm_SS_Docdetail_PicBatch1::ListView1ColumnClick);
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
        ProgressRun progress(int(paths.size()), BatchAddingText);
        for (const QString &path : paths) {
            QFile f(path);
            const qint64 size = f.open(QIODevice::ReadOnly) ? f.size() : 0;
            rows_ << Row{QString::fromUtf8(Waiting), QFileInfo(path).fileName(), DocSizeText(size), DocFileType(path), path,
                         QString::fromUtf8(BatchRemark), NewDocStoredName(), QString::number(ServiceId), QString()};
            progress.step();
        }
    }
    showRows();
}

void TForm_SS_Docdetail_PicBatch1::showRows()
{
    model_->removeRows(0, model_->rowCount());
    const QBrush odd = palette().brush(QPalette::ToolTipBase);
    for (int i = 0; i < rows_.size(); ++i) {
        const Row &r = rows_[i];
        QList<QStandardItem *> items;
        for (int c = 0; c < 5; ++c) {
            auto *item = new QStandardItem(batchCell(r, c));
            if (i % 2 == 1)
                item->setBackground(odd);
            if (!r.failure.isEmpty())
                item->setToolTip(r.failure);
            items << item;
        }
        items[0]->setIcon(DocStateIcon(batchImage(r.state)));
        model_->appendRow(items);
    }
    Label2->setText(QStringLiteral("图文数量：") + QString::number(rows_.size()));
}

int TForm_SS_Docdetail_PicBatch1::selectedRow() const
{
    const QModelIndexList sel = ListView1->selectionModel()->selectedRows();
    return sel.isEmpty() ? -1 : sel.first().row();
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
    QTimer::singleShot(0, this, &TForm_SS_Docdetail_PicBatch1::UploadPicRows);
}

void TForm_SS_Docdetail_PicBatch1::setIdle(bool idle)
{
    for (QWidget *w : {static_cast<QWidget *>(SpBtAdd), static_cast<QWidget *>(BitBtn4), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(ListView1)})
        w->setEnabled(idle);
}

void TForm_SS_Docdetail_PicBatch1::UploadPicRows()
{
    running_ = true;
    setIdle(false);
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
    for (int i = 0; i < n && i < rows_.size(); ++i) {
        QCoreApplication::processEvents();
        Row &r = rows_[i];
        const QFileInfo info(r.path);
        if (r.state == QString::fromUtf8(Waiting) && info.exists() && info.isFile()) {
            try {
                if (!ShareDM1 || !ShareDM1->hasProxy())
                    throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
                QFile f(r.path);
                if (!f.open(QIODevice::ReadOnly))
                    throw std::runtime_error("图文文件不能读取");
                const DocRecord rec{r.serviceId.toLongLong(), opId, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    r.storedName, r.type, r.size, r.path, r.remark, r.name};
                const QByteArray bytes = xh::PackFileStream(f.readAll());
                // A proxy of its own on the shared connection for each file.
                xh::transport::TServerMethods1Client proxy(&ShareDM1->ShareConn());
                const QJsonArray ReplyArray = proxy.AA_Doc(DocBatchHeader(rec), bytes, QByteArray());
                const QString error = xh::transport::replyText(ReplyArray, 0);
                (void)xh::transport::replyInteger(ReplyArray, 1); // a reply without its id is a failure
                r.state = QString::fromUtf8(error.isEmpty() ? Uploaded : Failed);
                r.failure = error;
            } catch (const std::exception &e) {
                r.state = QString::fromUtf8(Failed);
                r.failure = CallFailureText(e);
                logCallFailure(QStringLiteral("上传图文失败！"), e);
            }
        }
        ProgressBar1->setValue(i + 1);
    }
}

void TForm_SS_Docdetail_PicBatch1::N1Click()
{
    const int row = selectedRow();
    if (row < 0 || running_)
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除数据？")))
        return;
    rows_.removeAt(row);
    showRows();
}

void TForm_SS_Docdetail_PicBatch1::N2Click()
{
    if (running_ || !AskQuestion(QStringLiteral("是否确定清空全部数据？")))
        return;
    rows_.clear();
    showRows();
}

void TForm_SS_Docdetail_PicBatch1::ListView1ColumnClick(int column)
{
    if (running_)
        return;
    sortColumn_ = column;
    sortDirection_ = sortDirection_ == 1 ? 0 : 1;
    const int col = sortColumn_;
    const bool reversed = sortDirection_ == 1;
    std::stable_sort(rows_.begin(), rows_.end(), [col, reversed](const Row &a, const Row &b) {
        int c = -QString::compare(batchCell(a, col), batchCell(b, col), Qt::CaseInsensitive);
        if (reversed)
            c = -c;
        return c < 0;
    });
    showRows();
}

void TForm_SS_Docdetail_PicBatch1::closeEvent(QCloseEvent *event)
{
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm_SS_Docdetail_PicBatch1::reject()
{
    if (!running_)
        QDialog::reject();
}

} // namespace xh::client
