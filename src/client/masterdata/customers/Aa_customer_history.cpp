#include "Aa_customer_history.h"

#include "PagedListFrame.h"

#include "client/foundation/lists/ListExport.h"
#include "client/foundation/lists/ListRowsModel.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/lists/Xt_gridconfig.h"
#include "client/foundation/forms/Xt_myhint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

TForm_AA_Customer_History::OrderViewer &orderViewer()
{
    static TForm_AA_Customer_History::OrderViewer viewer;
    return viewer;
}

const QColor Aqua(0x00, 0xFF, 0xFF);

// Ticked and selected rows on aqua, every second row on the tooltip colour, the text in
// the colour of the row's stage.
class HistoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool ticked = index.sibling(index.row(), 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const bool selected = option->state & QStyle::State_Selected;
        if (ticked || selected)
            option->backgroundBrush = Aqua;
        else if (index.row() % 2 == 1)
            option->backgroundBrush = option->palette.brush(QPalette::ToolTipBase);
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

// Sorts the rows as the master-data lists do (one direction flag for every column) and
// gives each row the text colour of its order's stage.
class CustomerHistorySortModel : public QSortFilterProxyModel {
public:
    CustomerHistorySortModel(TForm_AA_Customer_History *form, ListRowsModel *rows) : QSortFilterProxyModel(form), form_(form), rows_(rows)
    {
        setSourceModel(rows);
        setDynamicSortFilter(false);
    }

    void resort()
    {
        invalidate();
        sort(form_->SortColumn, Qt::AscendingOrder);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            const QModelIndex s = mapToSource(index);
            const QVariant state = rows_->value(s.row(), QStringLiteral("billstate"));
            const QColor c = state.isNull() ? QColor() : TForm_AA_Customer_History::StageColor(state.toInt());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        int r = CompareListCells(a.data().toString(), b.data().toString(), form_->SortAsText);
        if (form_->SortFlip == 1)
            r = -r;
        return r < 0;
    }

private:
    TForm_AA_Customer_History *form_;
    ListRowsModel *rows_;
};

TForm_AA_Customer_History::TForm_AA_Customer_History(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_History"));
    setWindowTitle(QStringLiteral("客户历史业务"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(835, 500);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("请输入查询关键词："));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto tool = [](const char *name, const QString &text) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        return b;
    };
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("查询"));
    SpeedButton4 = tool("SpeedButton4", QStringLiteral("确定"));
    SpeedButton1 = tool("SpeedButton1", QStringLiteral("单据"));
    SpeedButton2 = tool("SpeedButton2", QStringLiteral("导出"));
    SpBtClose = tool("SpBtClose", QStringLiteral("退出"));
    top->addWidget(Label1);
    top->addWidget(Edit1, 1);
    top->addWidget(SpeedButton3);
    top->addStretch(1);
    for (QToolButton *b : {SpeedButton4, SpeedButton1, SpeedButton2, SpBtClose})
        top->addWidget(b);
    v->addLayout(top);

    model_ = new ListRowsModel(this);
    model_->setCheckable(true);
    sorter_ = new CustomerHistorySortModel(this, model_);
    ListView1 = new QTableView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(sorter_);
    ListView1->setItemDelegate(new HistoryRowDelegate(ListView1));
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->installEventFilter(this);
    v->addWidget(ListView1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto entry = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    N1 = entry("N1", QStringLiteral("全选"));
    N2 = entry("N2", QStringLiteral("全清"));
    N3 = entry("N3", QStringLiteral("反选"));
    PopupMenu1->addSeparator();
    N7 = entry("N7", QStringLiteral("表格列配置"));

    StatusBar1 = new PanelStatusBar(3);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(StatusBar1);

    SpeedButton1->setEnabled(bool(orderViewer()));

    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpeedButton3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm_AA_Customer_History::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpeedButton4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpeedButton2Click);
    connect(SpBtClose, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpBtCloseClick);
    connect(N1, &QAction::triggered, this, &TForm_AA_Customer_History::N1Click);
    connect(N2, &QAction::triggered, this, &TForm_AA_Customer_History::N2Click);
    connect(N3, &QAction::triggered, this, &TForm_AA_Customer_History::N3Click);
    connect(N7, &QAction::triggered, this, &TForm_AA_Customer_History::N7Click);
    connect(ListView1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(p)); });
    connect(ListView1, &QTableView::doubleClicked, this, [this] { SpeedButton1Click(); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TForm_AA_Customer_History::ListView1ColumnClick);
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updatePanels(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { updatePanels(); });

    LoadListColumns();
}

void TForm_AA_Customer_History::SetOrderViewer(OrderViewer viewer)
{
    orderViewer() = std::move(viewer);
}

QColor TForm_AA_Customer_History::StageColor(int billstate)
{
    switch (billstate) {
    case 0:
        return QColor(234, 30, 13);   // 业务确认
    case 1:
        return QColor(128, 0, 255);   // 设计样图
    case 2:
        return QColor(244, 157, 11);  // 加工制作
    case 3:
        return QColor(0, 128, 255);   // 送货安装
    case 4:
        return QColor(31, 190, 90);   // 业务结算
    case 5:
        return QColor(211, 37, 207);  // 业务审核
    default:
        return {};                    // 业务结束
    }
}

QString TForm_AA_Customer_History::KeywordCondition(int customerId, const QString &typed)
{
    const QString base = QStringLiteral("customerid=") + SqlNumber(qint64(customerId));
    const QString t = QuoteSql(typed);
    if (t.isEmpty())
        return base;
    return base + QStringLiteral(" and (by_goodsno like '%") + t + QStringLiteral("%' or by_goodsname like '%") + t
           + QStringLiteral("%' or by_goodsmodal like '%") + t + QStringLiteral("%' or by_billcode like '%") + t
           + QStringLiteral("%' or by_billstate like '%") + t + QStringLiteral("%')");
}

int TForm_AA_Customer_History::TickedCount() const
{
    return int(model_->checkedRows().size());
}

QList<int> TForm_AA_Customer_History::TickedDetailIds() const
{
    QList<int> ids;
    for (int r = 0; r < sorter_->rowCount(); ++r) {
        const int s = sorter_->mapToSource(sorter_->index(r, 0)).row();
        if (model_->isChecked(s))
            ids << model_->value(s, QStringLiteral("servicedetailid")).toInt();
    }
    return ids;
}

int TForm_AA_Customer_History::serviceIdAt(int row) const
{
    if (row < 0 || row >= sorter_->rowCount())
        return 0;
    const int s = sorter_->mapToSource(sorter_->index(row, 0)).row();
    return model_->value(s, QStringLiteral("serviceid")).toInt();
}

int TForm_AA_Customer_History::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TForm_AA_Customer_History::selectRow(int row)
{
    if (row < 0 || row >= sorter_->rowCount()) {
        ListView1->selectionModel()->clearSelection();
        return;
    }
    ListView1->selectRow(row);
    ListView1->setCurrentIndex(sorter_->index(row, 0));
}

void TForm_AA_Customer_History::updatePanels()
{
    const int row = selectedRow();
    CurrentRow = row < 0 ? 0 : row + 1;
    StatusBar1->setPanelText(0, QStringLiteral("总记录：") + QString::number(sorter_->rowCount()));
    StatusBar1->setPanelText(1, QStringLiteral("当前行：") + QString::number(CurrentRow));
    StatusBar1->setPanelText(2, QStringLiteral("已勾选：") + QString::number(TickedCount()));
}

void TForm_AA_Customer_History::LoadListColumns()
{
    const ListColumns cols = xh::client::LoadListColumns(GridName, QStringLiteral("serviceid,servicedetailid,billstate"));
    ColumnSlots = cols.columns;
    ListFieldList = cols.fieldList;
    model_->setColumns(ColumnSlots);
    ApplyListColumns(ListView1, ColumnSlots);
}

void TForm_AA_Customer_History::LoadListPage()
{
    {
        BusyHint hint;
        if (const auto rows = FetchDataSet(0, QStringLiteral("v_aa_customerhistory a"), ListFieldList,
                                           QStringLiteral("serviceid desc,servicedetailid asc"), 1, ListCondition)) {
            SortColumn = -1;
            sorter_->sort(-1);
            model_->setRows(*rows);
            selectRow(0);
        }
    }
    updatePanels();
}

void TForm_AA_Customer_History::FormShow()
{
    ListCondition = KeywordCondition(CustomerId, QString());
    LoadListPage();
}

void TForm_AA_Customer_History::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TForm_AA_Customer_History::SpeedButton3Click()
{
    ListCondition = KeywordCondition(CustomerId, Edit1->text());
    LoadListPage();
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->end(false);
}

void TForm_AA_Customer_History::SpeedButton1Click()
{
    if (!orderViewer())
        return;
    const int id = serviceIdAt(selectedRow());
    if (id != 0)
        orderViewer()(this, id);
}

void TForm_AA_Customer_History::SpeedButton2Click()
{
    ExportList(*sorter_, ExportColumnsOf(ListView1));
}

void TForm_AA_Customer_History::SpeedButton4Click()
{
    Accepted = sorter_->rowCount() > 0;
    close();
}

void TForm_AA_Customer_History::SpBtCloseClick()
{
    close();
}

void TForm_AA_Customer_History::N1Click()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->setChecked(r, true);
    updatePanels();
}

void TForm_AA_Customer_History::N2Click()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->setChecked(r, false);
    updatePanels();
}

void TForm_AA_Customer_History::N3Click()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->setChecked(r, !model_->isChecked(r));
    updatePanels();
}

void TForm_AA_Customer_History::N7Click()
{
    if (OpenGridConfig(GridName) != 0) {
        LoadListColumns();
        LoadListPage();
    }
}

void TForm_AA_Customer_History::ListView1ColumnClick(int column)
{
    if (column < 0 || column >= ColumnSlots.count())
        return;
    SortAsText = column == 0 || ColumnSlots.at(column).alignment == 0;
    SortColumn = column;
    SortFlip = 1 - SortFlip;
    const int selected = selectedRow();
    const QModelIndex keep = selected >= 0 ? sorter_->mapToSource(sorter_->index(selected, 0)) : QModelIndex();
    sorter_->resort();
    if (keep.isValid())
        selectRow(sorter_->mapFromSource(keep).row());
    updatePanels();
}

void TForm_AA_Customer_History::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm_AA_Customer_History::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListView1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const int row = selectedRow();
        if (row >= 0) {
            const int s = sorter_->mapToSource(sorter_->index(row, 0)).row();
            model_->setChecked(s, !model_->isChecked(s));
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowCustomerHistory(QWidget *owner, int customerId)
{
    TForm_AA_Customer_History form(owner);
    form.CustomerId = customerId;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace xh::client
