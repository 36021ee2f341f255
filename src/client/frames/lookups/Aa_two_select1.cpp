/*
 * Shows tablecode beside name by overriding the column layout of the one-column frame.
 */
#include "client/frames/lookups/Aa_two_select1.h"

#include "platform/dataset/ClientDataSetModel.h"

#include <QTableView>

namespace xh::client {

TForm_AA_Two_Select1::TForm_AA_Two_Select1(QWidget *host) : TForm_AA_One_Select1(host, true)
{
    setObjectName(QStringLiteral("Form_AA_Two_Select11"));
}

void TForm_AA_Two_Select1::setupColumns()
{
    DataSource1->setColumns({{QStringLiteral("tablecode"), QStringLiteral("tablecode")}, {QStringLiteral("name"), QStringLiteral("name")}});
    // At a width of 160 this is (160 - 19) / 3 = 47, giving columns of 47 and 94.
    const int third = (width() - 19) / 3;
    DBGridEh1->setColumnWidth(0, gridWidth(third));
    DBGridEh1->setColumnWidth(1, gridWidth(2 * third));
}

} // namespace xh::client
