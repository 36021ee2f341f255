#include "client/orders/entry/Ss_edit2.h"

#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/Ss_reg2.h"

#include <QApplication>
#include <memory>

namespace xh::client {

SsBillConfig TForm_SS_Edit2::Config()
{
    SsBillConfig c = TForm_SS_Reg2::Config();
    c.title = QStringLiteral("修改单据");
    c.editor = true;
    return c;
}

SsBillEditor::EditorKind TForm_SS_Edit2::Kind()
{
    EditorKind k;
    k.soKind = SoBillKind::Order;
    k.titleText = QStringLiteral("业务单");
    k.headerView = QStringLiteral("v_ss_service");
    k.headerKey = QStringLiteral("serviceid");
    k.goneText = QStringLiteral("业务单不存在或已被删除！");
    return k;
}

TForm_SS_Edit2::TForm_SS_Edit2(QWidget *parent) : SsBillEditor(Config(), Kind(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Edit2"));
}

int EditBusinessOrder(qint64 serviceId)
{
    auto editor = std::make_unique<TForm_SS_Edit2>(QApplication::activeWindow());
    editor->BillId = serviceId;
    return editor->exec();
}

} // namespace xh::client
