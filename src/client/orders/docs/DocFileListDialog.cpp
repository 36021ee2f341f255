/*
 * Shows rows that a derived class keeps, in a read-only table. The model is only a picture of
 * them: showRows throws it away and rebuilds it from the derived class's row functions. Changes go
 * into the derived class's rows first, through removeFileRow or clearFileRows, and showRows
 * follows. As these functions are pure virtual, the base constructor leaves the table empty, and
 * the derived class calls showRows once its rows exist.
 */
#include "client/orders/docs/DocFileListDialog.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/orders/docs/DocStateIcons.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

DocFileListDialog::DocFileListDialog(QWidget *parent, const QString &objectName, const QString &title, const QStringList &captions,
                                     const QList<int> &widths, int rightFrom, const QString &actionCaption, const QIcon &actionIcon,
                                     const QIcon &exitIcon)
    : QDialog(parent), columns_(int(captions.size())), rightFrom_(rightFrom)
{
    setObjectName(objectName);
    setWindowTitle(title);

    SpBtAdd = fileButton("SpBtAdd", QStringLiteral("选择图文"));

    model_ = new QStandardItemModel(0, columns_, this);
    model_->setHorizontalHeaderLabels(captions);
    // The labels have to be set first, since a column without a header item gives null here. With
    // 5 columns and rightFrom 3, columns 3 and 4 are right-aligned; a rightFrom of 5 aligns none.
    for (int c = rightFrom_; c < columns_; ++c)
        model_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->verticalHeader()->hide();
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->setStyleSheet(QStringLiteral("QTableView { selection-background-color: aqua; selection-color: black; }"));
    // Needs the model set, as the header has no sections to size before that. Surplus widths are
    // ignored, and columns without one keep the default.
    for (int c = 0; c < columns_ && c < widths.size(); ++c)
        ListView1->setColumnWidth(c, widths[c]);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("删除当前行"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("清空全部数据"));
    N2->setObjectName(QStringLiteral("N2"));

    BitBtn4 = new QPushButton(actionIcon, actionCaption, this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(exitIcon, QStringLiteral("退出(&C)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton *b : {BitBtn4, BitBtn1})
        b->setAutoDefault(false);

    connect(SpBtAdd, &QToolButton::clicked, this, &DocFileListDialog::SpBtAddClick);
    connect(BitBtn4, &QPushButton::clicked, this, &DocFileListDialog::BitBtn4Click);
    connect(N1, &QAction::triggered, this, &DocFileListDialog::N1Click);
    connect(N2, &QAction::triggered, this, &DocFileListDialog::N2Click);
    // The position is relative to the viewport; mapping it through the view itself would shift the
    // menu by the header's height.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    // The view's own sorting stays off. The derived class has to reorder its rows and show them
    // again, because sorting the model alone would make row numbers point at the wrong files.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &DocFileListDialog::ListView1ColumnClick);
}

QToolButton *DocFileListDialog::fileButton(const char *name, const QString &caption)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(true);
    b->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// Rebuilding everything keeps model row i equal to the derived class's row i, which N1Click
// depends on. The selection goes with the removed rows.
void DocFileListDialog::showRows()
{
    // Unlike clear(), this keeps the header labels and their alignment.
    model_->removeRows(0, model_->rowCount());
    const QBrush odd = palette().brush(QPalette::ToolTipBase);
    const int n = fileRowCount();
    for (int i = 0; i < n; ++i) {
        const QString tip = fileRowTip(i);
        QList<QStandardItem *> items;
        for (int c = 0; c < columns_; ++c) {
            auto *item = new QStandardItem(fileCell(i, c));
            if (c >= rightFrom_)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Rows count from 0, so rows 1, 3 and 5 are tinted.
            if (i % 2 == 1)
                item->setBackground(odd);
            if (!tip.isEmpty())
                item->setToolTip(tip);
            items << item;
        }
        if (const int image = fileRowImage(i); image >= 0)
            items[0]->setIcon(DocStateIcon(image));
        // The model takes ownership of the items and deletes them when their row is removed.
        model_->appendRow(items);
    }
    rowsShown();
}

// No proxy model lies between view and model, so this number can be handed straight to
// removeFileRow.
int DocFileListDialog::selectedRow() const
{
    const QModelIndexList sel = ListView1->selectionModel()->selectedRows();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void DocFileListDialog::N1Click()
{
    const int row = selectedRow();
    // Without a selection, or during a run, the click ends here before the question is asked.
    if (row < 0 || rowsBusy() || !AskQuestion(QStringLiteral("是否确定删除数据？")))
        return;
    removeFileRow(row);
    showRows();
}

void DocFileListDialog::N2Click()
{
    // Needs no selection, so the question also comes when the list is already empty.
    if (rowsBusy() || !AskQuestion(QStringLiteral("是否确定清空全部数据？")))
        return;
    clearFileRows();
    showRows();
}

// The caller fills both bars first: what bottom already holds stands left of the two buttons, and
// SpBtAdd is not placed here, so it belongs in one of the bars. The bars must not have a parent
// layout yet, as the dialog's layout takes them over.
void DocFileListDialog::placeListAndBars(QHBoxLayout *top, QHBoxLayout *bottom)
{
    bottom->addWidget(BitBtn4);
    bottom->addWidget(BitBtn1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(ListView1, 1);
    all->addLayout(bottom);
}

} // namespace xh::client
