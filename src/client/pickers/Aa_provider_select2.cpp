#include "client/pickers/Aa_provider_select2.h"

#include "client/pickers/ProviderCalls.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

ListFrameConfig ProviderSelect2Config()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择外协厂商");
    c.minimumSize = QSize(480, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_providerlist");
    c.ownFields = QStringLiteral("companyid");
    c.keyField = QStringLiteral("companyid");
    c.codeField = QStringLiteral("tablecode");
    c.orderBy = QStringLiteral("tablecode asc");
    c.showCondition = OutsourcerFirstCondition();
    c.paged = false;
    c.checkable = true;
    c.busyHint = false;
    c.fixedColumns = {{0, QStringLiteral("编号"), QStringLiteral("编号"), 120, QStringLiteral("tablecode"), 0},
                      {1, QStringLiteral("外协厂商"), QStringLiteral("外协厂商"), 200, QStringLiteral("name"), 0},
                      {2, QStringLiteral("联系电话"), QStringLiteral("联系电话"), 120, QStringLiteral("phone"), 0}};
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; its condition is the picker's own
    c.rememberQueryField = false;
    return c;
}

TForm_AA_Provider_Select2::TForm_AA_Provider_Select2(QWidget *parent) : ListFrame(ProviderSelect2Config(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Provider_Select2"));
    Label1 = Named(Label7, "Label1");
    Edit3 = Named(Edit1, "Edit3");
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的厂商"));
    // One list, no pages and no status panels.
    Panel4->hide();
    RefreshAction->setVisible(false);
    ExportAction->setVisible(false);
    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Provider_Select2::ToolButton1Click);
}

std::optional<QString> TForm_AA_Provider_Select2::QueryCondition() const
{
    return OutsourcerSearchCondition(Edit3->text());
}

QList<TickedProvider> TForm_AA_Provider_Select2::TickedRows() const
{
    QList<TickedProvider> out;
    for (int r : tickedRows())
        out << TickedProvider{int(keyAt(r)), fieldText(r, QStringLiteral("tablecode")), fieldText(r, QStringLiteral("name"))};
    return out;
}

void TForm_AA_Provider_Select2::ToolButton1Click()
{
    if (listRowCount() > 0)
        accept();
    else
        CloseWindow();
}

} // namespace xh::client
