/*
 * Lists outsourcers with tick boxes and hands back the ticked ones as id, code and name. The
 * confirm button first lets TakeTicks deal with a typed keyword or a chosen row, then accepts or
 * closes; the caller collects TickedRows() after that, while the picker still exists.
 */
#include "client/pickers/Aa_provider_select2.h"

#include "client/pickers/ProviderCalls.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

ListFrameConfig ProviderSelect2Config()
{
    ListFrameConfig c = OutsourcerPickerConfig({QStringLiteral("v_aa_providerlist"), QStringLiteral("companyid"),
                                                QStringLiteral("tablecode"), QStringLiteral("name"),
                                                {2, QStringLiteral("联系电话"), QStringLiteral("联系电话"), 120, QStringLiteral("phone"), 0}});
    c.ownFields = QStringLiteral("companyid");
    c.showCondition = OutsourcerFirstCondition();
    c.checkable = true;
    return c;
}

TForm_AA_Provider_Select2::TForm_AA_Provider_Select2(QWidget *parent)
    : OutsourcerPicker(ProviderSelect2Config(), "Form_AA_Provider_Select2", QStringLiteral("请勾选您要选择的厂商"), parent)
{
    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Provider_Select2::ToolButton1Click);
}

std::optional<QString> TForm_AA_Provider_Select2::QueryCondition() const
{
    return OutsourcerSearchCondition(Edit3->text());
}

QList<TickedProvider> TForm_AA_Provider_Select2::TickedRows() const
{
    QList<TickedProvider> out;
    // The id is the row's key cut to int; code and name are read from the same row, so the three
    // belong together.
    for (int r : tickedRows())
        out << TickedProvider{int(keyAt(r)), fieldText(r, QStringLiteral("tablecode")), fieldText(r, QStringLiteral("name"))};
    return out;
}

void TForm_AA_Provider_Select2::ToolButton1Click()
{
    // A false answer leaves the window open with nothing accepted, and the operator can go on
    // choosing.
    if (!TakeTicks(QStringLiteral("name"), QStringLiteral("该外协厂商不存在，请重新选择！")))
        return;
    // With five rows listed and none ticked the window is still accepted and TickedRows() is
    // empty; only an empty list closes it unaccepted.
    if (listRowCount() > 0)
        accept();
    else
        CloseWindow();
}

} // namespace xh::client
