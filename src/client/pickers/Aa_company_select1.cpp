/*
 * Sets up the list frame as a picker of trading partners, with a keyword box, a confirm button and
 * two buttons that open an editor for a new partner. QueryCondition turns the keyword into the
 * list's condition. Confirming and double-clicking both end in takeSelected, which goes by the
 * selected row alone. Adding needs a registered editor and the operator's right, checked in that
 * order.
 */
#include "client/pickers/Aa_company_select1.h"
#include "common/rightcodes.h"

#include "client/pickers/CustomerPickerCalls.h"
#include "client/pickers/PartnerPickerEditing.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

namespace {

ListFrameConfig companyPickerConfig()
{
    ListFrameConfig c = PartnerPickerConfig(QStringLiteral("选择往来单位"), QStringLiteral("v_aa_company a"),
                                            TForm_AA_Company_Select1::GridName, QString());
    OfferStoppedPartners(c);
    return c;
}

} // namespace

TForm_AA_Company_Select1::TForm_AA_Company_Select1(QWidget *parent) : ListFrame(companyPickerConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Company_Select1"));
    // Edit3 is the frame's own Edit1 under another name, not a second box, so both pointers reach
    // the same text. ToolButton4 and SpBtClose are paired in the same way below.
    Edit3 = Named(Edit1, "Edit3");
    Edit3->setToolTip(QStringLiteral("客户名称/助记码/联系人/联系电话/地址"));
    ToolButton7 = AddToolButton(QStringLiteral("ToolButton7"), QStringLiteral("新增客户"));
    ToolButton8 = AddToolButton(QStringLiteral("ToolButton8"), QStringLiteral("新增厂商..."));
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ExportAction->setVisible(false);
    // The enabled state is taken once, at construction. The click slots ask the registry again
    // before they open anything.
    ToolButton7->setEnabled(Forms().opens(Openable::Customer, OpenMode::New));
    ToolButton8->setEnabled(Forms().opens(Openable::Supplier, OpenMode::New));

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Company_Select1::ToolButton1Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TForm_AA_Company_Select1::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TForm_AA_Company_Select1::ToolButton8Click);
}

int TForm_AA_Company_Select1::SelectedKey() const
{
    const int row = selectedRow();
    return row >= 0 ? int(keyAt(row)) : 0;
}

std::optional<QString> TForm_AA_Company_Select1::QueryCondition() const
{
    return CompanyPickerKeywordCondition(Edit3->text());
}

// TakeChoice runs first because a typed keyword may still have to be searched; when it returns
// false the picker stays open and the selection is not taken.
void TForm_AA_Company_Select1::ToolButton1Click()
{
    if (!TakeChoice(QStringLiteral("name"), QStringLiteral("该往来单位不存在，请重新选择！")))
        return;
    takeSelected();
}

void TForm_AA_Company_Select1::ListView1DblClick()
{
    takeSelected();
}

// Without a selected row the window still closes, but Accepted is cleared first, so the caller
// does not go on to read a key of 0 as a choice.
void TForm_AA_Company_Select1::takeSelected()
{
    if (selectedRow() >= 0) {
        accept();
    } else {
        Accepted = false;
        CloseWindow();
    }
}

// An operator without the right gets a message, whereas a missing editor ends the click silently,
// its button being disabled already. The key 0 goes with OpenMode::New because no record exists
// yet.
void TForm_AA_Company_Select1::ToolButton7Click()
{
    if (!Forms().opens(Openable::Customer, OpenMode::New))
        return;
    if (!HasRight(rights::right("客户目录", "新增").text())) {
        ShowInfo(PartnerRefusal(QStringLiteral("客户目录"), QStringLiteral("新增")));
        return;
    }
    OpenRecord(Openable::Customer, this, 0, OpenMode::New, this);
}

void TForm_AA_Company_Select1::ToolButton8Click()
{
    if (!Forms().opens(Openable::Supplier, OpenMode::New))
        return;
    if (!HasRight(rights::right("厂商目录", "新增").text())) {
        ShowInfo(PartnerRefusal(QStringLiteral("厂商目录"), QStringLiteral("新增")));
        return;
    }
    OpenRecord(Openable::Supplier, this, 0, OpenMode::New, this);
}

} // namespace xh::client
