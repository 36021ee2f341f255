#include "Xt_syslog.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/lists/ListExport.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "platform/transport/ServerConnection.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace xh::client {

namespace {
const QString kView = QStringLiteral("v_xt_log");
const QString kFields = QStringLiteral("opdate,opcontent,billcode,by_op,logid");
// Rows compare by this role: the text without regard to case.
constexpr int SortTextRole = Qt::UserRole + 2;
} // namespace

QString SysLogSearchFilter(const QString &keyword)
{
    const QString t = QuoteSql(keyword);
    if (t.isEmpty())
        return {};
    const QString like = QStringLiteral(" like '%") + t + QStringLiteral("%'");
    return QStringLiteral("(billcode") + like + QStringLiteral(" or opdate") + like + QStringLiteral(" or opcontent") + like
           + QStringLiteral(" or by_op") + like + QStringLiteral(" or by_opcode") + like + QStringLiteral(")");
}

TForm_XT_SysLog::TForm_XT_SysLog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm_XT_SysLog"));
    setWindowTitle(QStringLiteral("系统日志"));
    setMinimumSize(835, 500);
    const SignInState &s = signIn();
    if (s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(qMax(835, s.MainClientWidth), qMax(500, s.MainClientHeight));
    else
        resize(835, 500);

    auto named = [](QWidget *w, const char *name) { w->setObjectName(QString::fromLatin1(name)); };

    Label1 = new QLabel(QStringLiteral("请输入查询关键词："), this);
    named(Label1, "Label1");
    Edit1 = new QLineEdit(this);
    named(Edit1, "Edit1");
    SpeedButton3 = new QPushButton(QStringLiteral("查询"), this);
    named(SpeedButton3, "SpeedButton3");
    SpBtClose = new QPushButton(QStringLiteral("退出"), this);
    named(SpBtClose, "SpBtClose");
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(Label1);
    searchBar->addWidget(Edit1);
    searchBar->addWidget(SpeedButton3);
    searchBar->addStretch(1);
    searchBar->addWidget(SpBtClose);

    ListModel = new QStandardItemModel(0, ColumnCount, this);
    ListModel->setHorizontalHeaderLabels(
        {QStringLiteral("操作员"), QStringLiteral("操作时间"), QStringLiteral("单据编号"), QStringLiteral("事件")});
    ListModel->setSortRole(SortTextRole);
    ListView1 = new QTableView(this);
    named(ListView1, "ListView1");
    ListView1->setModel(ListModel);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAlternatingRowColors(true);
    {
        QPalette p = ListView1->palette();
        p.setColor(QPalette::AlternateBase, p.color(QPalette::ToolTipBase));
        ListView1->setPalette(p);
    }
    ListView1->verticalHeader()->hide();
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    const int widths[ColumnCount] = {120, 145, 145, 300};
    for (int c = 0; c < ColumnCount; ++c)
        ListView1->setColumnWidth(c, widths[c]);
    ListView1->installEventFilter(this);

    SpBtFirst = new QPushButton(QStringLiteral("首页"), this);
    named(SpBtFirst, "SpBtFirst");
    SpBtPrior = new QPushButton(QStringLiteral("上一页"), this);
    named(SpBtPrior, "SpBtPrior");
    SpBtNext = new QPushButton(QStringLiteral("下一页"), this);
    named(SpBtNext, "SpBtNext");
    SpBtLast = new QPushButton(QStringLiteral("尾页"), this);
    named(SpBtLast, "SpBtLast");
    SpBtAll = new QPushButton(QStringLiteral("全部"), this);
    named(SpBtAll, "SpBtAll");
    auto *pageBar = new QHBoxLayout;
    pageBar->addStretch(1);
    for (QPushButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast, SpBtAll})
        pageBar->addWidget(b);

    StatusBar1 = new PanelStatusBar(5, this);
    named(StatusBar1, "StatusBar1");
    StatusBar1->setPanelText(0, QStringLiteral("总记录："));
    StatusBar1->setPanelText(1, QStringLiteral("总页数："));
    StatusBar1->setPanelText(2, QStringLiteral("当前页："));
    StatusBar1->setPanelText(3, QStringLiteral("当前行："));
    StatusBar1->setPanelText(4, QStringLiteral("已勾选："));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchBar);
    layout->addWidget(ListView1, 1);
    layout->addLayout(pageBar);
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto action = [this](QAction *&a, const char *name, const QString &text) {
        a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
    };
    action(N6, "N6", QStringLiteral("刷新"));
    action(N2, "N2", QStringLiteral("全选"));
    action(N3, "N3", QStringLiteral("全清"));
    action(N13, "N13", QStringLiteral("反选"));
    PopupMenu1->addSeparator();
    action(N10, "N10", QStringLiteral("删除"));
    PopupMenu1->addSeparator();
    action(N8, "N8", QStringLiteral("导出Excel"));

    connect(SpeedButton3, &QPushButton::clicked, this, &TForm_XT_SysLog::SpeedButton3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm_XT_SysLog::SpeedButton3Click);
    connect(SpBtClose, &QPushButton::clicked, this, &TForm_XT_SysLog::SpBtCloseClick);
    connect(SpBtFirst, &QPushButton::clicked, this, &TForm_XT_SysLog::SpBtFirstClick);
    connect(SpBtPrior, &QPushButton::clicked, this, &TForm_XT_SysLog::SpBtPriorClick);
    connect(SpBtNext, &QPushButton::clicked, this, &TForm_XT_SysLog::SpBtNextClick);
    connect(SpBtLast, &QPushButton::clicked, this, &TForm_XT_SysLog::SpBtLastClick);
    connect(SpBtAll, &QPushButton::clicked, this, &TForm_XT_SysLog::SpBtAllClick);
    connect(N6, &QAction::triggered, this, &TForm_XT_SysLog::N6Click);
    connect(N2, &QAction::triggered, this, &TForm_XT_SysLog::N2Click);
    connect(N3, &QAction::triggered, this, &TForm_XT_SysLog::N3Click);
    connect(N13, &QAction::triggered, this, &TForm_XT_SysLog::N13Click);
    connect(N10, &QAction::triggered, this, &TForm_XT_SysLog::N10Click);
    connect(N8, &QAction::triggered, this, &TForm_XT_SysLog::N8Click);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TForm_XT_SysLog::sortByColumn);
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                CurrentRowNumber = current.isValid()
                                       ? current.row() + (CurrentPage - 1) * signIn().PageSize + 1
                                       : 0;
                writeRowPanels();
            });
    // Ticking by mouse or space bar, or by the menu: the count follows the tick boxes.
    connect(ListModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (loading_ || item->column() != ColByOp)
            return;
        int n = 0;
        for (int r = 0; r < ListModel->rowCount(); ++r)
            n += isTicked(r) ? 1 : 0;
        TickedCount = n;
        writeRowPanels();
    });
}

qint64 TForm_XT_SysLog::logIdAt(int row) const
{
    const QStandardItem *item = ListModel->item(row, ColByOp);
    return item ? item->data(LogIdRole).toLongLong() : 0;
}

bool TForm_XT_SysLog::isTicked(int row) const
{
    const QStandardItem *item = ListModel->item(row, ColByOp);
    return item && item->checkState() == Qt::Checked;
}

void TForm_XT_SysLog::setTicked(int row, bool ticked)
{
    if (QStandardItem *item = ListModel->item(row, ColByOp))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TForm_XT_SysLog::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm_XT_SysLog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        SpBtCloseClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TForm_XT_SysLog::eventFilter(QObject *watched, QEvent *event)
{
    // The space bar ticks or unticks the selected row.
    if (watched == ListView1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const QModelIndex current = ListView1->currentIndex();
        if (current.isValid())
            setTicked(current.row(), !isTicked(current.row()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_XT_SysLog::FormShow()
{
    CurrentPage = 1;
    PagingOn = 1;
    SearchFilter.clear();
    LoadSysLogPage();
    Edit1->setFocus();
}

void TForm_XT_SysLog::LoadSysLogPage()
{
    const std::optional<xh::DataSet> rows =
        FetchDataSet(PagingOn, kView, kFields, QStringLiteral("logid desc"), CurrentPage, SearchFilter);
    if (rows) {
        loading_ = true;
        ListModel->removeRows(0, ListModel->rowCount());
        for (int r = 0; r < rows->rowCount(); ++r) {
            QList<QStandardItem *> items;
            for (const char *field : {"by_op", "opdate", "billcode", "opcontent"}) {
                const QString text = rows->value(r, QString::fromLatin1(field)).toString();
                auto *item = new QStandardItem(text);
                item->setData(text.toLower(), SortTextRole);
                items << item;
            }
            items[ColByOp]->setCheckable(true);
            items[ColByOp]->setCheckState(Qt::Unchecked);
            items[ColByOp]->setData(rows->value(r, QStringLiteral("logid")).toLongLong(), LogIdRole);
            ListModel->appendRow(items);
        }
        loading_ = false;
        TickedCount = 0;
        if (ListModel->rowCount() > 0)
            selectRow(0);
        else
            CurrentRowNumber = 0;
    }
    PageCount = PagingOn == 1 ? FetchPageInfo(2, kView, QStringLiteral("*"), QStringLiteral("logid asc"), CurrentPage,
                                              SearchFilter, *StatusBar1)
                              : 0;
    if (CurrentPage == 1) {
        const bool more = PageCount > 1;
        SpBtNext->setEnabled(more);
        SpBtLast->setEnabled(more);
        SpBtAll->setEnabled(more);
        SpBtFirst->setEnabled(false);
        SpBtPrior->setEnabled(false);
    }
    writeRowPanels();
}

void TForm_XT_SysLog::selectRow(int row)
{
    const QModelIndex index = ListModel->index(row, ColByOp);
    ListView1->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CurrentRowNumber = row + (CurrentPage - 1) * signIn().PageSize + 1;
}

void TForm_XT_SysLog::writeRowPanels()
{
    StatusBar1->setPanelText(3, QStringLiteral("当前行：") + QString::number(CurrentRowNumber));
    StatusBar1->setPanelText(4, QStringLiteral("已勾选：") + QString::number(TickedCount));
}

void TForm_XT_SysLog::setPageButtons(bool first, bool prior, bool next, bool last)
{
    SpBtFirst->setEnabled(first);
    SpBtPrior->setEnabled(prior);
    SpBtNext->setEnabled(next);
    SpBtLast->setEnabled(last);
}

void TForm_XT_SysLog::SpeedButton3Click()
{
    SearchFilter = SysLogSearchFilter(Edit1->text());
    CurrentPage = 1;
    PagingOn = 1;
    LoadSysLogPage();
    Edit1->setFocus();
    Edit1->end(false);
}

void TForm_XT_SysLog::SpBtFirstClick()
{
    PagingOn = 1;
    CurrentPage = 1;
    const bool more = 1 < PageCount;
    setPageButtons(false, false, more, more);
    LoadSysLogPage();
}

void TForm_XT_SysLog::SpBtPriorClick()
{
    PagingOn = 1;
    --CurrentPage;
    if (CurrentPage <= 1) {
        SpBtFirst->setEnabled(false);
        SpBtPrior->setEnabled(false);
    }
    if (CurrentPage < 1) {
        CurrentPage = 1;
        return;
    }
    const bool more = CurrentPage < PageCount;
    SpBtNext->setEnabled(more);
    SpBtLast->setEnabled(more);
    LoadSysLogPage();
}

void TForm_XT_SysLog::SpBtNextClick()
{
    PagingOn = 1;
    ++CurrentPage;
    if (CurrentPage >= PageCount) {
        SpBtNext->setEnabled(false);
        SpBtLast->setEnabled(false);
    }
    if (CurrentPage > PageCount) {
        CurrentPage = qMax(1, PageCount);
        return;
    }
    const bool back = CurrentPage > 1;
    SpBtFirst->setEnabled(back);
    SpBtPrior->setEnabled(back);
    LoadSysLogPage();
}

void TForm_XT_SysLog::SpBtLastClick()
{
    PagingOn = 1;
    CurrentPage = qMax(1, PageCount);
    const bool back = CurrentPage > 1;
    setPageButtons(back, back, false, false);
    LoadSysLogPage();
}

void TForm_XT_SysLog::SpBtAllClick()
{
    CurrentPage = 1;
    PagingOn = 0;
    LoadSysLogPage();
    setPageButtons(false, false, false, false);
    SpBtAll->setEnabled(false);
}

void TForm_XT_SysLog::N6Click()
{
    LoadSysLogPage();
    if (PagingOn == 0) {
        setPageButtons(false, false, false, false);
        SpBtAll->setEnabled(false);
    }
}

void TForm_XT_SysLog::N2Click()
{
    for (int r = 0; r < ListModel->rowCount(); ++r)
        setTicked(r, true);
}

void TForm_XT_SysLog::N3Click()
{
    for (int r = 0; r < ListModel->rowCount(); ++r)
        setTicked(r, false);
}

void TForm_XT_SysLog::N13Click()
{
    for (int r = 0; r < ListModel->rowCount(); ++r)
        setTicked(r, !isTicked(r));
}

void TForm_XT_SysLog::N10Click()
{
    // The ticked rows, else the selected one; walked from the bottom of the list up.
    QList<int> chosen;
    if (TickedCount > 0) {
        for (int r = ListModel->rowCount() - 1; r >= 0; --r)
            if (isTicked(r))
                chosen << r;
    } else {
        const QModelIndex current = ListView1->currentIndex();
        if (!current.isValid() || !ListView1->selectionModel()->isRowSelected(current.row(), {}))
            return;
        chosen << current.row();
    }
    if (chosen.isEmpty() || !AskQuestion(QStringLiteral("是否确定删除？")))
        return;

    QList<BatchRow> rows;
    for (int r : chosen)
        rows << BatchRow{logIdAt(r), ListModel->item(r, ColBillCode)->text()};
    const auto deleteOne = [](const BatchRow &row) {
        QString error;
        try {
            const QJsonArray reply = ShareDM1->ServerProxy().AA_Delete1(
                xh::transport::textArray({QStringLiteral("xt_log"), QStringLiteral("logid=") + QString::number(row.id)}));
            error = reply.at(0).toString();
        } catch (const xh::transport::CallError &e) {
            // A refusal the server words itself (no right, ...) is listed in its words.
            if (e.kind() != xh::transport::CallError::Kind::Server || e.text().isEmpty())
                throw;
            error = e.text();
        }
        return error;
    };
    RunBillBatch(
        rows,
        [&](const BatchRow &row) {
            const QString error = deleteOne(row);
            if (error.isEmpty()) {
                for (int r = ListModel->rowCount() - 1; r >= 0; --r)
                    if (logIdAt(r) == row.id) {
                        ListModel->removeRow(r);
                        break;
                    }
            }
            return error;
        },
        QStringLiteral("删除失败！"), this);
    int ticked = 0;
    for (int r = 0; r < ListModel->rowCount(); ++r)
        ticked += isTicked(r) ? 1 : 0;
    TickedCount = ticked;
    if (ListModel->rowCount() > 0) {
        selectRow(0);
    } else {
        CurrentRowNumber = 0;
        TickedCount = 0;
    }
    writeRowPanels();
}

void TForm_XT_SysLog::N8Click()
{
    QList<xh::office::ExportColumn> columns;
    for (int c = 0; c < ColumnCount; ++c)
        columns << xh::office::ExportColumn{c, ListModel->headerData(c, Qt::Horizontal).toString(),
                                            ListView1->columnWidth(c)};
    ExportList(*ListModel, columns);
}

void TForm_XT_SysLog::sortByColumn(int column)
{
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    ListModel->sort(column, sortOrder_);
}

void TForm_XT_SysLog::SpBtCloseClick()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace xh::client
