/*
 * Lets the user tick permission groups in a modal list built on ListFrame. groupPickerConfig
 * describes the list, ShowCondition hands the frame the row filter, and PickPermissionGroups runs
 * the dialog and collects the ticks. The caller must tell an empty list (confirmed, nothing
 * ticked) from no value (not confirmed).
 */
#include "Xt_authority_select1.h"

#include "client/foundation/helpers/Rights.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

// The built-in group that holds every right.
constexpr qint64 EveryRightGroup = 1;

ListFrameConfig groupPickerConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择权限组");
    c.minimumSize = QSize(353, 500);
    c.dialog = true;
    c.paged = false;
    c.checkable = true;
    c.view = QStringLiteral("xt_authority");
    // 说明: what the group is, by its id.
    c.ownFields = QStringLiteral("authorityid,case when authorityid=1 then '拥有所有权限' else '自定义权限' end as by_describe");
    c.keyField = QStringLiteral("authorityid");
    c.codeField = QStringLiteral("name");
    c.orderBy = QStringLiteral("authorityid asc");
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.rememberQueryField = false;
    c.fixedColumns = {FixedListColumn("name", "权限组", 200), FixedListColumn("by_describe", "说明", 120)};
    // Other rows get an invalid QColor, which names no colour of its own.
    c.rowTextColour = [](const ListRowsModel &rows, int row) {
        return rows.value(row, QStringLiteral("authorityid")).toLongLong() == EveryRightGroup ? QColor(Qt::red) : QColor();
    };
    return c;
}

} // namespace

TForm_XT_Authority_Select1::TForm_XT_Authority_Select1(QWidget *parent) : ListFrame(groupPickerConfig(), parent)
{
    setObjectName(QStringLiteral("TForm_XT_Authority_Select1"));
    resize(config().minimumSize);
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的权限组"));
    BitBtn1 = AddToolButton(QStringLiteral("BitBtn1"), QStringLiteral("确定"));
    BitBtn2 = AddToolButton(QStringLiteral("BitBtn2"), QStringLiteral("刷新"));
    // This is the frame's own close button under a second name, so no click is connected for it
    // here.
    BitBtn3 = Named(SpBtClose, "BitBtn3");
    // The pop-up: 刷新 and the ticks.
    ExportAction->setVisible(false);
    GridConfigAction->setVisible(false);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm_XT_Authority_Select1::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &TForm_XT_Authority_Select1::BitBtn2Click);
}

QString TForm_XT_Authority_Select1::GroupFilter()
{
    // Leaves out EveryRightGroup: ids from 2 up pass, 1 does not.
    return IsAdministrator() ? QString() : QStringLiteral("authorityid>1");
}

QString TForm_XT_Authority_Select1::ShowCondition() const
{
    return GroupFilter();
}

QList<PickedRecord> TForm_XT_Authority_Select1::TickedGroups() const
{
    // The name goes in the third field of the record; the second stays empty.
    QList<PickedRecord> groups;
    for (int row : tickedRows())
        groups.append({keyAt(row), QString(), fieldText(row, QStringLiteral("name"))});
    return groups;
}

void TForm_XT_Authority_Select1::BitBtn1Click()
{
    // With no rows there is nothing to pick, so 确定 ends like a cancel.
    if (listRowCount() > 0)
        accept();
    else
        reject();
}

void TForm_XT_Authority_Select1::BitBtn2Click()
{
    LoadListPage();
}

std::optional<QList<PickedRecord>> PickPermissionGroups(QWidget *owner)
{
    TForm_XT_Authority_Select1 picker(owner);
    // The picker lives on the stack, so its ticks have to be copied out before this function
    // returns.
    if (!picker.ExecModal() || !picker.Accepted)
        return std::nullopt;
    return picker.TickedGroups();
}

} // namespace xh::client
