// What tells the order forms of the two kinds apart (业务单 and 报价单), their entry forms and
// their editors alike: one row per kind. The entry form (TForm_SS_Reg2, TForm_SS_Reg1) and the
// editor (TForm_SS_Edit2, TForm_SS_Edit1) of a kind are made from its row.
#pragma once

#include "client/orders/entry/SsBillForm.h"

namespace xh::client {

struct BillKind;

struct SsFormKind {
    bool quote = false;          // the lines of quotes (QuoteLinesConfig), else of orders
    QString entryTitle;          // the entry form's caption: "业务开单"
    QString billTitle;           // the editor's title (LB_Title1): "业务单"
    int billCodeKind = 7;        // the code series the entry form previews
    QString printRight;          // 打印单据 in the entry form: 业务开单's 打印
    int printKind1 = 5;          // the entry form's print styles (FillPrintStyles flag1, flag2)
    int printKind2 = 0;
    QString saveRight;           // 保存新增: 业务开单's 新增
    QString confirmRight;        // 确认: 业务开单's 确认 ("" for a kind without 确认)
    QString savedMessage;        // shown after 保存新增 ("" for none)
    QString goneText;            // the editor's bill is not there any more
    bool savesOnlyPending = false; // the editor's 保存 only while billstate is 0 (quotes)
    // The kind's row of the catalogue: its save (SO_EditBill kind 0 orders, 2 quotes), the
    // editor's header view and key, the refusal's place.
    const BillKind &(*catalogue)() = nullptr;

    // The refusal of the entry form's saves (新增 of the entry form's place).
    QString saveRefusal() const;
    // The bill form's configuration of the entry form and of the editor (caption 修改单据).
    SsBillConfig entryConfig() const;
    SsBillConfig editorConfig() const;
};

// 业务单 (业务开单) and 报价单 (报价开单).
const SsFormKind &OrderFormKind();
const SsFormKind &QuoteFormKind();

} // namespace xh::client
