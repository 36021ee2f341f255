/*
 * Offers a set of flags to pick from, each with a yes/no result, and turns the picks into a
 * SetList for the opener. UpdateMode has to be set before the dialog is shown, because the show
 * event builds the rows from it. From then on FlagRows holds the whole state: column 0 has the
 * tick and the field name, column 1 the result. Item changes come back through itemChanged to
 * recolour the rows, and 确定 reads the model, checks it and closes.
 */
#include "Aa_updateflag1.h"

#include "client/foundation/helpers/Dialogs.h"

#include <QApplication>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace xh::client {

namespace {
// The result cell holds this text or nothing, and its state is read back by comparing with it, so
// writers and readers must share the constant.
const QString Tick = QStringLiteral("√");
// Keeps the field name on the caption item, so what is written doesn't depend on the text shown.
constexpr int FieldRole = Qt::UserRole + 1;
} // namespace

// The row order is also the order in which ticked flags enter FlagSetList. An unknown mode gives
// no rows, and 确定 then always ends in the "nothing ticked" message.
QList<UpdateFlagRow> UpdateFlag1Rows(int mode)
{
    auto row = [](const char *caption, const char *field) { return UpdateFlagRow{QString::fromUtf8(caption), QString::fromLatin1(field)}; };
    switch (mode) {
    case 0:
        return {row("同为厂商标志", "provider"), row("同为外协厂商标志", "outflag"), row("停用标志", "useflag")};
    case 1:
        return {row("厂商/供应商", "provider"), row("外协厂商", "outflag"), row("同为客户标志", "customer"), row("停用标志", "useflag")};
    case 2:
        return {row("自加工标志", "myprocess"),     row("设计员提成标志", "dispatch_ds"), row("制作员提成标志", "dispatch_wk"),
                row("送货员提成标志", "dispatch_ex"), row("安装员提成标志", "dispatch_is"), row("允许负库存标志", "losestock"),
                row("停用标志", "useflag")};
    default:
        return {};
    }
}

TForm_AA_UpdateFlag1::TForm_AA_UpdateFlag1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_UpdateFlag1"));
    setWindowTitle(QStringLiteral("更新标志"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(460, 300);
    auto *root = new QVBoxLayout(this);
    FlagRows = new QStandardItemModel(0, 2, this);
    FlagRows->setHorizontalHeaderLabels({QStringLiteral("标志名称"), QStringLiteral("更新结果")});
    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(FlagRows);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    // Without this a double click could open an editor on the cell instead of just toggling the
    // result. The check boxes still work.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setToolTip(QStringLiteral("双击改变更新结果"));
    ListView1->setUniformRowHeights(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->setColumnWidth(0, 300);
    ListView1->setColumnWidth(1, 120);
    root->addWidget(ListView1, 1);
    Label1 = new QLabel(QStringLiteral("提示：双击改变更新结果"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: gray"));
    root->addWidget(Label1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn4 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn1);
    root->addLayout(buttons);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_AA_UpdateFlag1::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView1, &QTreeView::doubleClicked, this, &TForm_AA_UpdateFlag1::ListView1DblClick);
    // A tick made by the user reaches the colours only through this signal; setFlag and the double
    // click use the same path.
    connect(FlagRows, &QStandardItemModel::itemChanged, this, &TForm_AA_UpdateFlag1::paintRows);
}

void TForm_AA_UpdateFlag1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Rebuilding the rows then would throw away the user's ticks.
    if (!event->spontaneous())
        FormShow();
}

// Rebuilds the rows from UpdateMode with nothing ticked and every result blank, so each showing by
// the program starts afresh. Values given through setFlag must therefore come after the show.
void TForm_AA_UpdateFlag1::FormShow()
{
    FlagRows->removeRows(0, FlagRows->rowCount());
    for (const UpdateFlagRow &f : UpdateFlag1Rows(UpdateMode)) {
        auto *caption = new QStandardItem(f.caption);
        caption->setCheckable(true);
        caption->setCheckState(Qt::Unchecked);
        caption->setData(f.field, FieldRole);
        auto *result = new QStandardItem;
        result->setTextAlignment(Qt::AlignCenter);
        // The model takes ownership of both items here, so the next removeRows deletes them.
        FlagRows->appendRow({caption, result});
    }
    paintRows();
}

// A row outside the model is ignored, which includes every row before the first FormShow. Tick and
// result are independent: a result on an unticked row is shown but not written.
void TForm_AA_UpdateFlag1::setFlag(int row, bool ticked, bool result)
{
    if (row < 0 || row >= FlagRows->rowCount())
        return;
    FlagRows->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    FlagRows->item(row, 1)->setText(result ? Tick : QString());
}

void TForm_AA_UpdateFlag1::paintRows()
{
    // Odd rows on the tooltip colour, ticked rows on aqua.
    const QSignalBlocker block(FlagRows);
    for (int r = 0; r < FlagRows->rowCount(); ++r) {
        // A row that is neither ticked nor odd gets this default brush, which removes the aqua
        // left from an earlier tick.
        QBrush brush;
        if (FlagRows->item(r, 0)->checkState() == Qt::Checked)
            brush = QColor(0x00, 0xFF, 0xFF);
        else if (r % 2 == 1)
            brush = QApplication::palette().color(QPalette::ToolTipBase);
        for (int c = 0; c < 2; ++c)
            FlagRows->item(r, c)->setBackground(brush);
    }
    // The blocker also kept the model's change signals from the view, so the repaint has to be
    // asked for.
    ListView1->viewport()->update();
}

// Works on the selected row, whichever column was clicked, and leaves the tick alone.
void TForm_AA_UpdateFlag1::ListView1DblClick()
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QStandardItem *result = FlagRows->item(rows.first().row(), 1);
    result->setText(result->text() == Tick ? QString() : Tick);
}

void TForm_AA_UpdateFlag1::BitBtn4Click()
{
    // Starts from an empty list on each press, so flags gathered in a refused attempt don't
    // linger.
    FlagSetList = SetList();
    QSet<QString> cleared;
    for (int r = 0; r < FlagRows->rowCount(); ++r) {
        if (FlagRows->item(r, 0)->checkState() != Qt::Checked)
            continue;
        const QString field = FlagRows->item(r, 0)->data(FieldRole).toString();
        // With outflag ticked and blank and useflag ticked with "√", the loop adds outflag as
        // false and useflag as true.
        const bool on = FlagRows->item(r, 1)->text() == Tick;
        FlagSetList.flag(field, on);
        if (!on)
            cleared.insert(field);
    }
    if (FlagSetList.isEmpty()) {
        ShowInfo(QStringLiteral("请勾选需更新的标志名称，请选择！"));
        return;
    }
    // Only ticked rows with a blank result count as cleared, so clearing one of the two passes.
    // FlagSetList is already filled when this refuses; it is meant to be read only after
    // acceptance.
    if (cleared.contains(QStringLiteral("provider")) && cleared.contains(QStringLiteral("outflag"))) {
        ShowInfo(QStringLiteral("厂商/供应商、外协厂商标志不能同时取消！"));
        return;
    }
    // Set before accept(), which emits its signals at once, so a connected handler already sees
    // it.
    Accepted = true;
    accept();
}

} // namespace xh::client
