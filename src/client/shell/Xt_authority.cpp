#include "Xt_authority.h"

#include "AuthorityCalls.h"
#include "Xt_authority_edit1.h"
#include "Xt_authority_edit2.h"

#include "PermissionCatalogue.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/sqltext.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace xh::client {

namespace {
constexpr int kGroups = 21, kActions = 22, kFunctions = 100;
const QString kTick = QStringLiteral("√");
const QString kChooseGroup = QStringLiteral("请先选择权限组！");
} // namespace

// ---- RightsMatrix ----

RightsMatrix::RightsMatrix()
    : tick_(kGroups * kActions * kFunctions, 0), saved_(tick_), mark_(tick_)
{
}

int RightsMatrix::index(int group, int function, int action)
{
    return (group * kActions + action) * kFunctions + function;
}

bool RightsMatrix::inCatalogue(int group, int function, int action)
{
    return group >= 1 && group <= CatalogueGroupCount && function >= 1 && function <= FunctionCount(group)
           && action >= FirstActionNumber && action <= LastActionNumber && action < FirstActionNumber + ActionCount(group);
}

void RightsMatrix::reset()
{
    std::fill(tick_.begin(), tick_.end(), 0);
    std::fill(saved_.begin(), saved_.end(), 0);
    std::fill(mark_.begin(), mark_.end(), 0);
}

void RightsMatrix::load(const QStringList &codes)
{
    for (const QString &code : codes) {
        const auto p = ReadRightCode(code.trimmed());
        if (!p || !inCatalogue(p->group, p->function, p->action))
            continue;
        const int i = index(p->group, p->function, p->action);
        tick_[size_t(i)] = saved_[size_t(i)] = 1;
        mark_[size_t(i)] = 0;
    }
}

bool RightsMatrix::ticked(int group, int function, int action) const
{
    return inCatalogue(group, function, action) && tick_[size_t(index(group, function, action))];
}

bool RightsMatrix::marked(int group, int function, int action) const
{
    return inCatalogue(group, function, action) && mark_[size_t(index(group, function, action))];
}

void RightsMatrix::setTick(int group, int function, int action, bool on)
{
    if (!inCatalogue(group, function, action))
        return;
    const size_t i = size_t(index(group, function, action));
    tick_[i] = on;
    mark_[i] = tick_[i] != saved_[i];
}

void RightsMatrix::setAll(int group, bool on)
{
    for (int f = 1; f <= FunctionCount(group); ++f)
        setRow(group, f, on);
}

void RightsMatrix::setRow(int group, int function, bool on)
{
    for (int a = FirstActionNumber + 1; a < FirstActionNumber + ActionCount(group); ++a)
        setTick(group, function, a, on);
}

void RightsMatrix::setColumn(int group, int action, bool on)
{
    for (int f = 1; f <= FunctionCount(group); ++f)
        setTick(group, f, action, on);
}

QStringList RightsMatrix::grantedCodes() const
{
    QStringList out;
    for (int g = 1; g <= CatalogueGroupCount; ++g)
        for (int f = 1; f <= FunctionCount(g); ++f)
            for (int a = FirstActionNumber; a <= LastActionNumber; ++a)
                if (marked(g, f, a) && ticked(g, f, a))
                    out << MakeRightCode(g, f, a);
    return out;
}

QStringList RightsMatrix::revokedCodes() const
{
    QStringList out;
    for (int g = 1; g <= CatalogueGroupCount; ++g)
        for (int f = 1; f <= FunctionCount(g); ++f)
            for (int a = FirstActionNumber; a <= LastActionNumber; ++a)
                if (marked(g, f, a) && !ticked(g, f, a))
                    out << MakeRightCode(g, f, a);
    return out;
}

void RightsMatrix::commit()
{
    saved_ = tick_;
    std::fill(mark_.begin(), mark_.end(), 0);
}

QJsonArray RightsMatrix::saveHeader(int groupId, int operatorId) const
{
    return xh::transport::textArray({QString::number(groupId), QString::number(grantedCodes().size()),
                                     QString::number(revokedCodes().size()), QString::number(operatorId)});
}

// ---- the editor ----

TForm_XT_Authority::TForm_XT_Authority(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Authority"));
    setWindowTitle(QStringLiteral("权限组"));
    setMinimumSize(835, 500);
    // Opens maximised, so that the 删除 and 导出 columns are in view.
    setWindowState(windowState() | Qt::WindowMaximized);

    auto *bar = new QToolBar(this);
    auto makeButton = [&](QToolButton *&b, const char *name, const QString &text) {
        b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
    };
    makeButton(ToolButton1, "ToolButton1", QStringLiteral("      组编辑       "));
    makeButton(ToolButton4, "ToolButton4", QStringLiteral("保存权限"));
    makeButton(ToolButton2, "ToolButton2", QStringLiteral("批量处理"));
    makeButton(ToolButton9, "ToolButton9", QStringLiteral("退出"));

    PopupMenu1 = new QMenu(QStringLiteral("组编辑"), this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n1 = PopupMenu1->addAction(QStringLiteral("新增"), QKeySequence(QStringLiteral("Ctrl+N")), this, &TForm_XT_Authority::N1Click);
    n1->setObjectName(QStringLiteral("N1"));
    QAction *n2 = PopupMenu1->addAction(QStringLiteral("修改"), QKeySequence(QStringLiteral("Ctrl+E")), this, &TForm_XT_Authority::N2Click);
    n2->setObjectName(QStringLiteral("N2"));
    QAction *n3 = PopupMenu1->addAction(QStringLiteral("删除"), QKeySequence(QStringLiteral("Ctrl+D")), this, &TForm_XT_Authority::N3Click);
    n3->setObjectName(QStringLiteral("N3"));
    QAction *n15 = PopupMenu1->addAction(QStringLiteral("复制权限"), this, &TForm_XT_Authority::N15Click);
    n15->setObjectName(QStringLiteral("N15"));
    ToolButton1->setMenu(PopupMenu1);
    ToolButton1->setPopupMode(QToolButton::InstantPopup);

    PopupMenu2 = new QMenu(QStringLiteral("批量处理"), this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    auto addItem = [&](const char *name, const QString &text, void (TForm_XT_Authority::*slot)()) {
        QAction *a = PopupMenu2->addAction(text, this, slot);
        a->setObjectName(QString::fromLatin1(name));
    };
    addItem("N12", QStringLiteral("保存权限"), &TForm_XT_Authority::N12Click);
    addItem("N4", QStringLiteral("添加所有权限"), &TForm_XT_Authority::N4Click);
    addItem("N5", QStringLiteral("清除所有权限"), &TForm_XT_Authority::N5Click);
    addItem("N6", QStringLiteral("添加本行所有权限"), &TForm_XT_Authority::N6Click);
    addItem("N7", QStringLiteral("清除本行所有权限"), &TForm_XT_Authority::N7Click);
    addItem("N8", QStringLiteral("添加本列所有权限"), &TForm_XT_Authority::N8Click);
    addItem("N9", QStringLiteral("清除本列所有权限"), &TForm_XT_Authority::N9Click);
    ToolButton2->setMenu(PopupMenu2);
    ToolButton2->setPopupMode(QToolButton::InstantPopup);
    connect(ToolButton4, &QToolButton::clicked, this, &TForm_XT_Authority::N12Click);
    connect(ToolButton9, &QToolButton::clicked, this, &QDialog::close);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderLabel(QStringLiteral("权限组"));
    TreeView1->setToolTip(QStringLiteral("单击右键可操作"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(p)); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TForm_XT_Authority::TreeView1Click);

    TreeView2 = new QTreeWidget(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    for (const CatalogueGroup &g : PermissionCatalogue())
        TreeView2->addTopLevelItem(new QTreeWidgetItem(QStringList{g.caption}));
    connect(TreeView2, &QTreeWidget::itemClicked, this, &TForm_XT_Authority::TreeView2Click);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setToolTip(QStringLiteral("单击右键批量处理"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(StringGrid1->viewport()->mapToGlobal(p)); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { StringGrid1SelectCell(row, column); });
    // Only a left press on a body cell toggles it; the right button opens the batch menu
    // and a press on a heading sorts nothing and ticks nothing.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        StringGrid1SelectCell(row, column);
        ToggleCurrentCell();
    });

    auto *body = new QHBoxLayout;
    body->addWidget(TreeView1, 2);
    body->addWidget(TreeView2, 2);
    body->addWidget(StringGrid1, 7);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addLayout(body, 1);

    FormCreate();
}

int TForm_XT_Authority::selectedGroupId() const
{
    const QTreeWidgetItem *it = TreeView1->currentItem();
    return it && it->isSelected() ? it->data(0, Qt::UserRole).toInt() : 0;
}

void TForm_XT_Authority::FormCreate()
{
    TreeView1->clear();
    const auto rows = FetchDataSet(0, QStringLiteral("xt_authority"), QStringLiteral("*"), QStringLiteral("name asc"), 1,
                                   QStringLiteral("authorityid>1"));
    if (!rows)
        return;
    for (int r = 0; r < rows->rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(QStringList{rows->value(r, QStringLiteral("name")).toString()});
        item->setData(0, Qt::UserRole, rows->value(r, QStringLiteral("authorityid")).toInt());
        TreeView1->addTopLevelItem(item);
    }
    TreeView1->expandAll();
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
}

void TForm_XT_Authority::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        ResetRightsGrid();
}

void TForm_XT_Authority::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
}

void TForm_XT_Authority::ResetRightsGrid()
{
    Rights.reset();
    ShownCatalogueGroup = 0;
    StringGrid1->clear();
    StringGrid1->setColumnCount(2);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("序"), QStringLiteral("模块名称")});
    StringGrid1->setColumnWidth(0, 25);
    StringGrid1->setColumnWidth(1, 165);
    int total = 0;
    for (const CatalogueGroup &g : PermissionCatalogue())
        total += int(g.functions.size());
    StringGrid1->setRowCount(total);
    int r = 0;
    for (const CatalogueGroup &g : PermissionCatalogue())
        for (const QString &f : g.functions) {
            StringGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            StringGrid1->setItem(r, 1, new QTableWidgetItem(f));
            ++r;
        }
    CurrentGridCol = CurrentGridRow = 0;
}

void TForm_XT_Authority::selectGroupItem(int groupId)
{
    const QSignalBlocker block(TreeView1);
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        if (TreeView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == groupId) {
            TreeView1->setCurrentItem(TreeView1->topLevelItem(i));
            return;
        }
}

void TForm_XT_Authority::TreeView1Click()
{
    const int id = selectedGroupId();
    if (id == 0)
        return;
    if (Rights.hasPending() && AskQuestion(QStringLiteral("您对权限已做了修改，是否保存？"))) {
        if (!SaveGroupRights()) {
            // Stay on the group whose ticks are still held, so that the tree, the grid and
            // the next save all mean the same group.
            selectGroupItem(EditedGroupId);
            return;
        }
    }
    ResetRightsGrid();
    QStringList codes;
    xh::data::ClientDataSet ds;
    if (ReadPacked(ds, ReadFailedText, [&](auto &proxy) { proxy.AA_GetPackData(GroupRightsRequest(id)); }))
        for (ds.first(); !ds.eof(); ds.next())
            codes << ds.asString(QStringLiteral("tablecode"));
    Rights.load(codes);
    EditedGroupId = id;
}

bool TForm_XT_Authority::needGroup()
{
    if (selectedGroupId() != 0)
        return true;
    ShowInfo(kChooseGroup);
    return false;
}

void TForm_XT_Authority::TreeView2Click()
{
    if (!needGroup())
        return;
    QTreeWidgetItem *it = TreeView2->currentItem();
    if (!it)
        return;
    ShownCatalogueGroup = TreeView2->indexOfTopLevelItem(it) + 1;
    const int g = ShownCatalogueGroup;
    StringGrid1->clear();
    StringGrid1->setColumnCount(ActionCount(g) + 2);
    StringGrid1->setRowCount(FunctionCount(g));
    QStringList heads{QStringLiteral("序"), QStringLiteral("模块名称")};
    for (int a = 0; a < ActionCount(g); ++a)
        heads << ActionCaption(g, a + FirstActionNumber);
    StringGrid1->setHorizontalHeaderLabels(heads);
    StringGrid1->setColumnWidth(0, 25);
    StringGrid1->setColumnWidth(1, 165);
    for (int c = 2; c < StringGrid1->columnCount(); ++c)
        StringGrid1->setColumnWidth(c, 80);
    for (int f = 1; f <= FunctionCount(g); ++f) {
        StringGrid1->setItem(f - 1, 0, new QTableWidgetItem(QString::number(f)));
        StringGrid1->setItem(f - 1, 1, new QTableWidgetItem(FunctionCaption(g, f)));
    }
    showGridCells();
}

void TForm_XT_Authority::showGridCells()
{
    const int g = ShownCatalogueGroup;
    if (g == 0)
        return;
    for (int f = 1; f <= FunctionCount(g); ++f)
        for (int a = FirstActionNumber; a < FirstActionNumber + ActionCount(g); ++a) {
            auto *item = new QTableWidgetItem(Rights.ticked(g, f, a) ? kTick : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(Qt::red);
            StringGrid1->setItem(f - 1, a, item);
        }
}

void TForm_XT_Authority::StringGrid1SelectCell(int row, int column)
{
    // Grid rows are functions from 1; the table widget counts from 0 below its header.
    CurrentGridRow = row + 1;
    CurrentGridCol = column;
}

void TForm_XT_Authority::ToggleCurrentCell()
{
    if (CurrentGridCol < 2)
        return;
    if (!needGroup())
        return;
    if (ShownCatalogueGroup == 0)
        return;
    Rights.toggle(ShownCatalogueGroup, CurrentGridRow, CurrentGridCol);
    showGridCells();
}

void TForm_XT_Authority::batch(int kind, bool on)
{
    if (!needGroup())
        return;
    const int g = ShownCatalogueGroup;
    if (g == 0)
        return;
    if (kind == 0)
        Rights.setAll(g, on);
    else if (kind == 1 && CurrentGridRow >= 1)
        Rights.setRow(g, CurrentGridRow, on);
    else if (kind == 2 && CurrentGridCol >= 2)
        Rights.setColumn(g, CurrentGridCol, on);
    showGridCells();
}

void TForm_XT_Authority::N4Click() { batch(0, true); }
void TForm_XT_Authority::N5Click() { batch(0, false); }
void TForm_XT_Authority::N6Click() { batch(1, true); }
void TForm_XT_Authority::N7Click() { batch(1, false); }
void TForm_XT_Authority::N8Click() { batch(2, true); }
void TForm_XT_Authority::N9Click() { batch(2, false); }

bool TForm_XT_Authority::SaveGroupRights()
{
    const QJsonArray ArgArray4 = Rights.saveHeader(EditedGroupId, signIn().CurrentOperatorId);
    const QJsonArray ArgArray7 = xh::transport::textArray(Rights.grantedCodes());
    const QJsonArray ArgArray11 = xh::transport::textArray(Rights.revokedCodes());
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            return proxy.XT_Authority2(ArgArray4, ArgArray7, ArgArray11);
        }))
        return false;
    Rights.commit();
    return true;
}

void TForm_XT_Authority::N12Click()
{
    if (!needGroup())
        return;
    if (Rights.hasPending() && SaveGroupRights())
        ShowInfo(QStringLiteral("保存成功！"));
}

void TForm_XT_Authority::N1Click()
{
    TForm_XT_Authority_Edit1 dialog(QString(), 0, 0, this);
    dialog.exec();
    if (!dialog.Accepted)
        return;
    auto *item = new QTreeWidgetItem(QStringList{dialog.Edit1->text()});
    item->setData(0, Qt::UserRole, dialog.GroupId);
    TreeView1->addTopLevelItem(item);
    // The new group is the one edited from now on, as if clicked: unsaved ticks of the group
    // before are asked about first, then the grid shows the new group's own (no) rights, and
    // the next save writes to it.
    TreeView1->setCurrentItem(item);
    TreeView1Click();
}

void TForm_XT_Authority::N2Click()
{
    QTreeWidgetItem *it = TreeView1->currentItem();
    if (!it || !it->isSelected()) {
        ShowInfo(QStringLiteral("请选择您要修改的权限组名称！"));
        return;
    }
    TForm_XT_Authority_Edit1 dialog(it->text(0), it->data(0, Qt::UserRole).toInt(), 1, this);
    dialog.exec();
    if (dialog.Accepted)
        it->setText(0, dialog.Edit1->text());
}

void TForm_XT_Authority::N15Click()
{
    TForm_XT_Authority_Edit2 dialog(this);
    dialog.exec();
}

void TForm_XT_Authority::N3Click()
{
    QTreeWidgetItem *it = TreeView1->currentItem();
    if (!it || !it->isSelected()) {
        ShowInfo(QStringLiteral("请选择您要删除的权限组名称！"));
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    if (!CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(GroupDeleteRequest(id)); }))
        return;
    delete it;
    if (TreeView1->topLevelItemCount() == 0) {
        EditedGroupId = 0;
        ResetRightsGrid();
    } else if (selectedGroupId() != 0) {
        Rights.reset(); // the deleted group's ticks are gone with it
        TreeView1Click();
    }
}

void TForm_XT_Authority::closeEvent(QCloseEvent *e)
{
    if (selectedGroupId() != 0 && Rights.hasPending() && AskQuestion(QStringLiteral("您对权限已做了修改，是否保存？"))
        && !SaveGroupRights()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace xh::client
