#include "client/orders/entry/Ss_edit1.h"

#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/Ss_reg1.h"

namespace xh::client {

SsBillConfig TForm_SS_Edit1::Config()
{
    SsBillConfig c = TForm_SS_Reg1::Config();
    c.title = QStringLiteral("修改单据");
    c.editor = true;
    return c;
}

SsBillEditor::EditorKind TForm_SS_Edit1::Kind()
{
    EditorKind k;
    k.soKind = SoBillKind::Quote;
    k.titleText = QStringLiteral("报价单");
    k.headerView = QStringLiteral("v_ss_quote");
    k.headerKey = QStringLiteral("quoteid");
    k.goneText = QStringLiteral("报价单不存在或已被删除！");
    k.savesOnlyPending = true;
    return k;
}

TForm_SS_Edit1::TForm_SS_Edit1(QWidget *parent) : SsBillEditor(Config(), Kind(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Edit1"));
}

} // namespace xh::client
