/*
 * Shows the suppliers in a modal list and returns the key of the one chosen. The category tree and
 * the keyword box each build a condition from an optional level code, where no value means no
 * category. A double click does the same as 确定, which accepts the dialog when a row is selected.
 * PickProvider() wraps the whole run: it creates the picker, runs it and reads the key before the
 * picker is destroyed.
 */
#include "client/masterdata/customers/Aa_provider_select1.h"

#include "client/masterdata/customers/Aa_provider.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/pickers/ProviderCalls.h"
#include "client/masterdata/customers/ProviderEditorOpener.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

ListFrameConfig ProviderSelect1Config()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择厂商");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_providerlist a");
    c.ownFields = QStringLiteral("companyid");
    c.keyField = QStringLiteral("companyid");
    c.orderBy = QStringLiteral("companyid asc");
    // The same condition without a category is used for the opening list and for the tree root, so
    // both list the same partners.
    c.showCondition = ProviderPickerTreeCondition(std::nullopt);
    c.checkable = false;
    c.busyHint = false;
    c.gridName = QStringLiteral("选择厂商0");
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.categoryTable = QStringLiteral("aa_providertype");
    c.categoryKey = QStringLiteral("providertypeid");
    c.rootCondition = ProviderPickerTreeCondition(std::nullopt);
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; its condition is the picker's own
    c.rememberQueryField = false;
    c.changeKind = CustomerTable;
    return c;
}

TForm_AA_Provider_Select1::TForm_AA_Provider_Select1(QWidget *parent) : ListFrame(ProviderSelect1Config(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Provider_Select1"));
    // These members name controls the frame already has, rather than new ones: Edit3 is the
    // frame's search box, and QueryCondition() reads the typed text from it.
    Label1 = Named(Label7, "Label1");
    Edit3 = Named(Edit1, "Edit3");
    Edit3->setToolTip(QStringLiteral("客户编号/客户名称/助记码/联系人/联系电话/地址"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    SpeedButton4->hide();
    ToolButton7 = AddToolButton(QStringLiteral("ToolButton7"), QStringLiteral("新增"));
    ToolButton8 = AddToolButton(QStringLiteral("ToolButton8"), QStringLiteral("修改"));
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ExportAction->setVisible(false);

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Provider_Select1::ToolButton1Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TForm_AA_Provider_Select1::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TForm_AA_Provider_Select1::ToolButton8Click);
}

// The root has to become nullopt here; passing its level code would search for a category instead
// of the whole tree.
QString TForm_AA_Provider_Select1::TreeCondition(const NODEDATA &node, bool root) const
{
    return ProviderPickerTreeCondition(root ? std::nullopt : std::optional<QString>(node.levelcode));
}

// The keyword search stays within the selected category: its level code is passed along with the
// text, and without a selection no level code is given.
std::optional<QString> TForm_AA_Provider_Select1::QueryCondition() const
{
    const std::optional<NODEDATA> node = SelectedCategory();
    return ProviderPickerSearchCondition(node ? std::optional<QString>(node->levelcode) : std::nullopt, Edit3->text());
}

// Gives 0 when no row is selected, which callers must not take for a key.
int TForm_AA_Provider_Select1::SelectedId() const
{
    const int row = selectedRow();
    return row >= 0 ? int(keyAt(row)) : 0;
}

// With no row selected the window is closed instead of accepted, so SelectedId() is not offered as
// a choice.
void TForm_AA_Provider_Select1::ToolButton1Click()
{
    if (selectedRow() >= 0)
        accept();
    else
        CloseWindow();
}

void TForm_AA_Provider_Select1::ListView1DblClick()
{
    ToolButton1Click();
}

// The right is tested before the editor opens. The selected category becomes the default of the
// new supplier; without one, id 0 and an empty name are passed.
void TForm_AA_Provider_Select1::ToolButton7Click()
{
    if (!HasRight(QStringLiteral("0100904"))) {
        ShowInfo(ProviderRightRefusal(QStringLiteral("新增")));
        return;
    }
    const std::optional<NODEDATA> category = SelectedCategory();
    OpenProviderEditor(0, 0, this, category ? category->id : 0, category ? category->name : QString());
}

void TForm_AA_Provider_Select1::ToolButton8Click()
{
    const int row = selectedRow();
    // No selection ends quietly, ahead of the right test, so the refusal appears only when there
    // is a supplier to change.
    if (row < 0)
        return;
    if (!HasRight(QStringLiteral("0100905"))) {
        ShowInfo(ProviderRightRefusal(QStringLiteral("修改")));
        return;
    }
    OpenProviderEditor(1, int(keyAt(row)), this, 0, QString());
}

// No value means nothing was picked, so callers test the optional rather than compare with 0. The
// picker is a local object, and its selected row is still readable after ExecModal() because it
// lives until the return.
std::optional<int> PickProvider(QWidget *owner)
{
    TForm_AA_Provider_Select1 picker(owner);
    picker.setWindowState(Qt::WindowMaximized);
    if (!picker.ExecModal())
        return std::nullopt;
    return picker.SelectedId();
}

} // namespace xh::client
