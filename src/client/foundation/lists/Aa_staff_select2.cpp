/*
 * Lets the user tick staff in a modal list and hands the ticked rows back as plain values.
 * PickStaff sets the mode before running the dialog, because the first show event uses it to
 * choose the caption and the filter for the fetch. The confirm button records whether there was
 * anything to choose from, and the ticked rows are read from the model afterwards, while the
 * dialog still exists.
 */
#include "client/foundation/lists/Aa_staff_select2.h"

#include "client/foundation/lists/ListRowsModel.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString kStaffView = QStringLiteral("v_aa_staff_select1");

ListColumnSlots staffColumns()
{
    ListColumnSlots columnSlots;
    columnSlots.append({QStringLiteral("tablecode"), QStringLiteral("工号"), 80, 0});
    columnSlots.append({QStringLiteral("name"), QStringLiteral("姓名"), 80, 0});
    columnSlots.append({QStringLiteral("by_department"), QStringLiteral("部门"), 80, 0});
    columnSlots.append({QStringLiteral("namecode"), QStringLiteral("助记码"), 80, 0});
    return columnSlots;
}

} // namespace

TForm_AA_Staff_Select2::TForm_AA_Staff_Select2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff_Select2"));
    setWindowTitle(QStringLiteral("选择员工"));
    resize(472, 466);

    auto *toolBar = new QToolBar(this);
    ToolButton1 = new QToolButton(toolBar);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("确定"));
    ToolButton4 = new QToolButton(toolBar);
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton4->setText(QStringLiteral("    退出    "));
    toolBar->addWidget(ToolButton1);
    toolBar->addWidget(ToolButton4);

    model_ = new ListRowsModel(this);
    model_->setCheckable(true);
    model_->setColumns(staffColumns());
    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的员工"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setModel(model_);
    ApplyListColumns(ListView1, model_->columns());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(ListView1);

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Staff_Select2::ToolButton1Click);
    connect(ToolButton4, &QToolButton::clicked, this, &QDialog::reject);
}

void TForm_AA_Staff_Select2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later show events do not fetch again, so the list stays as first loaded for the life of the
    // dialog.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_AA_Staff_Select2::FormShow()
{
    // In other modes the filter stays empty and the constructor's caption remains.
    QString where;
    if (SelectMode == OperatorsMode) {
        setWindowTitle(QStringLiteral("选择操作员"));
        where = QStringLiteral("loginflag=1 and staffid<>") + SqlNumber(qint64(signIn().CurrentOperatorId));
    }
    // staffid is fetched without being a column of the list, because CheckedStaff reads it from
    // the model by field name.
    const auto rows = FetchDataSet(0, kStaffView, QStringLiteral("tablecode,name,by_department,namecode,staffid"),
                                   QStringLiteral("tablecode asc"), 1, where);
    // A fetch without a result shows an empty list, which ToolButton1Click then does not count as
    // accepted.
    model_->setRows(rows ? *rows : xh::DataSet{});
}

void TForm_AA_Staff_Select2::ToolButton1Click()
{
    // This flag, not the dialog's result code, decides what PickStaff returns. Confirming with
    // rows but no ticks gives an empty list; confirming an empty list gives nullopt, as cancelling
    // does.
    Accepted = model_->rowCount() > 0;
    accept();
}

QList<PickedStaff> TForm_AA_Staff_Select2::CheckedStaff() const
{
    QList<PickedStaff> out;
    // The fields are copied out, so the result does not depend on the model once the dialog is
    // gone.
    for (int r : model_->checkedRows())
        out << PickedStaff{model_->value(r, QStringLiteral("staffid")).toInt(), model_->text(r, QStringLiteral("tablecode")),
                           model_->text(r, QStringLiteral("name"))};
    return out;
}

std::optional<QList<PickedStaff>> PickStaff(QWidget *owner, int mode)
{
    TForm_AA_Staff_Select2 picker(owner);
    picker.SelectMode = mode;
    picker.exec();
    if (!picker.Accepted)
        return std::nullopt;
    return picker.CheckedStaff();
}

} // namespace xh::client
