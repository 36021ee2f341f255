/*
 * Lets the operator choose one supplier or outsourcer from a category tree or by keyword, holding
 * to one partner kind throughout. The kind given at construction goes into the frame's starting
 * settings and, through kind_, into each later tree and search condition. PickProvider wraps the
 * whole run: it builds the picker, shows it modally and returns the chosen id.
 */
#include "client/pickers/Aa_provider_select1.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/pickers/ProviderCalls.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/pickers/PartnerPickerEditing.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

namespace {

QString supplierPickerRefusal(const QString &action)
{
    return PartnerRefusal(QStringLiteral("厂商目录"), action);
}

} // namespace

ListFrameConfig ProviderSelect1Config(ProviderPickerKind kind)
{
    // The root's condition is built without a level code both here and for rootCondition below;
    // TreeCondition gives the same one for the root node, and the three must stay alike.
    ListFrameConfig c = PartnerPickerConfig(QStringLiteral("选择厂商"), QStringLiteral("v_aa_providerlist a"),
                                            QStringLiteral("选择厂商0"), ProviderPickerTreeCondition(std::nullopt, kind));
    c.categoryTable = QStringLiteral("aa_providertype");
    c.categoryKey = QStringLiteral("providertypeid");
    c.rootCondition = ProviderPickerTreeCondition(std::nullopt, kind);
    return c;
}

// The base class is built before kind_ exists, so its arguments use the parameter kind; the kind
// also picks the wording for a keyword that finds nothing.
TForm_AA_Provider_Select1::TForm_AA_Provider_Select1(QWidget *parent, ProviderPickerKind kind)
    : PartnerPicker(ProviderSelect1Config(kind),
                    {rights::right("厂商目录", "新增").text(), rights::right("厂商目录", "修改").text(), supplierPickerRefusal,
                     Openable::Supplier},
                    QStringLiteral("客户编号/客户名称/助记码/联系人/联系电话/地址"),
                    kind == ProviderPickerKind::Outsourcers ? QStringLiteral("该外协厂商不存在，请重新选择！")
                                                            : QStringLiteral("该厂商不存在，请重新选择！"),
                    parent),
      kind_(kind)
{
    setObjectName(QStringLiteral("Form_AA_Provider_Select1"));
    Label1 = Named(Label7, "Label1");
    // 选择厂商 has no combined conditions.
    SpeedButton4->hide();
}

QString TForm_AA_Provider_Select1::TreeCondition(const NODEDATA &node, bool root) const
{
    // The root passes no level code at all, any other node its own, which narrows the list to that
    // category.
    return ProviderPickerTreeCondition(root ? std::nullopt : std::optional<QString>(node.levelcode), kind_);
}

std::optional<QString> TForm_AA_Provider_Select1::QueryCondition() const
{
    // The keyword is combined with the category selected in the tree and with the kind, so a
    // search cannot offer a partner of another kind.
    return ProviderPickerSearchCondition(selectedLevelCode(), Edit3->text(), kind_);
}

int TForm_AA_Provider_Select1::SelectedId() const
{
    return selectedPartner();
}

std::optional<int> PickProvider(QWidget *owner, ProviderPickerKind kind)
{
    // The picker lives on the stack and is gone at the return, so its id is read while it still
    // exists.
    TForm_AA_Provider_Select1 picker(owner, kind);
    picker.setWindowState(Qt::WindowMaximized);
    // Closing without a choice gives nullopt, which callers can tell apart from an id.
    if (!picker.ExecModal())
        return std::nullopt;
    return picker.SelectedId();
}

} // namespace xh::client
