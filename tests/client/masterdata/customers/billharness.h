// A bill form for tests only: the boxes through which the order and money bills reach the
// pickers of this subsystem, each opened as those bills open it.
//
// - 客户 (the order forms): "..." opens 选择客户; leaving the box with a typed name and no
//   customer offers 新增资料 with 客户标志 ticked and locked, the name, phone and address;
// - 往来单位 (the money bills): "..." opens 选择往来单位; leaving the box with a typed name
//   offers 新增资料 with 客户标志 ticked but changeable;
// - 地址: a double click opens 选择地址 of the bill's customer (PickAddress).
//
// After a pick the bill fetches the partner again by its key and fills its boxes; every
// table query it sends is kept in Fetches.
#pragma once

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/lookups/Aa_adr_select2.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/Aa_company_select1.h"
#include "client/pickers/Aa_customer_select1.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QToolButton>

namespace xh::test {

class BillHarness : public QWidget {
public:
    BillHarness()
    {
        setObjectName(QStringLiteral("BillHarness"));
        auto *form = new QFormLayout(this);
        CustomerBox = box("CustomerBox");
        CustomerButton = new QToolButton;
        CustomerButton->setObjectName(QStringLiteral("CustomerButton"));
        CustomerButton->setText(QStringLiteral("..."));
        auto *customerRow = new QHBoxLayout;
        customerRow->addWidget(CustomerBox);
        customerRow->addWidget(CustomerButton);
        form->addRow(QStringLiteral("客户："), customerRow);
        BalanceBox = box("BalanceBox");
        LinkmanBox = box("LinkmanBox");
        PhoneBox = box("PhoneBox");
        AddressBox = box("AddressBox");
        AddressBox->setToolTip(QStringLiteral("双击选择地址"));
        form->addRow(QStringLiteral("往来余款："), BalanceBox);
        form->addRow(QStringLiteral("联系人："), LinkmanBox);
        form->addRow(QStringLiteral("联系电话："), PhoneBox);
        form->addRow(QStringLiteral("地址："), AddressBox);
        PartnerBox = box("PartnerBox");
        PartnerButton = new QToolButton;
        PartnerButton->setObjectName(QStringLiteral("PartnerButton"));
        PartnerButton->setText(QStringLiteral("..."));
        auto *partnerRow = new QHBoxLayout;
        partnerRow->addWidget(PartnerBox);
        partnerRow->addWidget(PartnerButton);
        form->addRow(QStringLiteral("往来单位："), partnerRow);
        PartnerBalanceBox = box("PartnerBalanceBox");
        form->addRow(QStringLiteral("余额："), PartnerBalanceBox);

        QObject::connect(CustomerButton, &QToolButton::clicked, this, [this] { CustomerButtonClick(); });
        QObject::connect(PartnerButton, &QToolButton::clicked, this, [this] { PartnerButtonClick(); });
        // Typing names a partner that is not chosen yet.
        QObject::connect(CustomerBox, &QLineEdit::textEdited, this, [this] { CustomerId = 0; });
        QObject::connect(PartnerBox, &QLineEdit::textEdited, this, [this] { PartnerId = 0; });
        for (QLineEdit *e : {CustomerBox, PartnerBox, AddressBox})
            e->installEventFilter(this);
    }

    QLineEdit *CustomerBox;
    QToolButton *CustomerButton;
    QLineEdit *BalanceBox;
    QLineEdit *LinkmanBox;
    QLineEdit *PhoneBox;
    QLineEdit *AddressBox;
    QLineEdit *PartnerBox;
    QToolButton *PartnerButton;
    QLineEdit *PartnerBalanceBox;

    int CustomerId = 0;
    int SalesmanId = 0;
    QString Salesman;
    int DepartmentId = 0;
    QString Department;
    int PartnerId = 0;
    int PartnerSalesmanId = 0;
    int PartnerDepartmentId = 0;
    QList<QJsonArray> Fetches;

    // "..." of 客户, as the order and quote forms do it.
    void CustomerButtonClick()
    {
        client::TForm_AA_Customer_Select1 picker(this);
        if (!picker.ExecModal())
            return;
        fillCustomer(picker.SelectedKey());
    }

    // "..." of 往来单位, as the receipt and payment form does it.
    void PartnerButtonClick()
    {
        client::TForm_AA_Company_Select1 picker(this);
        if (!picker.ExecModal())
            return;
        fillPartner(picker.SelectedKey());
    }

    void fillCustomer(int key)
    {
        const auto rows = fetch(QStringLiteral("v_aa_customerlist"),
                                QStringLiteral("name,linkman,phone,adr,salesmanid,by_salesman,by_departmentid,by_department,balance"), key);
        if (!rows || rows->rowCount() == 0)
            return;
        CustomerId = key;
        CustomerBox->setText(rows->value(0, QStringLiteral("name")).toString());
        BalanceBox->setText(rows->value(0, QStringLiteral("balance")).toString());
        LinkmanBox->setText(rows->value(0, QStringLiteral("linkman")).toString());
        PhoneBox->setText(rows->value(0, QStringLiteral("phone")).toString());
        AddressBox->setText(rows->value(0, QStringLiteral("adr")).toString());
        if (const int department = rows->value(0, QStringLiteral("by_departmentid")).toInt(); department != 0) {
            DepartmentId = department;
            Department = rows->value(0, QStringLiteral("by_department")).toString();
        }
        if (const int salesman = rows->value(0, QStringLiteral("salesmanid")).toInt(); salesman != 0) {
            SalesmanId = salesman;
            Salesman = rows->value(0, QStringLiteral("by_salesman")).toString();
        }
    }

    void fillPartner(int key)
    {
        const auto rows = fetch(QStringLiteral("v_aa_company"), QStringLiteral("name,salesmanid,by_salesman,balance,departmentid,by_department"), key);
        if (!rows || rows->rowCount() == 0)
            return;
        PartnerId = key;
        PartnerBox->setText(rows->value(0, QStringLiteral("name")).toString());
        PartnerBalanceBox->setText(rows->value(0, QStringLiteral("balance")).toString());
        if (const int department = rows->value(0, QStringLiteral("departmentid")).toInt(); department != 0)
            PartnerDepartmentId = department;
        if (const int salesman = rows->value(0, QStringLiteral("salesmanid")).toInt(); salesman != 0)
            PartnerSalesmanId = salesman;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched == CustomerBox)
            CustomerBoxExit();
        else if (event->type() == QEvent::FocusOut && watched == PartnerBox)
            PartnerBoxExit();
        else if (event->type() == QEvent::MouseButtonDblClick && watched == AddressBox)
            client::PickAddress(AddressBox, CustomerId);
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit *box(const char *name)
    {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        return e;
    }

    std::optional<xh::DataSet> fetch(const QString &view, const QString &fields, int key)
    {
        const QString where = QStringLiteral("companyid=") + QString::number(key);
        Fetches << client::TableQuery(0, view, fields, QStringLiteral("companyid asc"), 1, where);
        return client::FetchDataSet(0, view, fields, QStringLiteral("companyid asc"), 1, where);
    }

    // Leaving 客户 with a typed name and no customer chosen.
    void CustomerBoxExit()
    {
        if (CustomerId != 0 || CustomerBox->text().isEmpty() || busy_)
            return;
        busy_ = true;
        const QString typed = CustomerBox->text();
        if (client::AskQuestion(QStringLiteral("该客户资料不存在，是否新增？"))) {
            client::TForm_AA_Company_Edit1 d(this);
            d.CheckBox1->setChecked(true);
            d.CheckBox1->setEnabled(false);
            d.Edit1->setText(typed);
            d.Edit2->setText(typed);
            d.Edit4->setText(PhoneBox->text());
            d.Edit3->setText(AddressBox->text());
            d.exec();
            if (d.Saved) {
                CustomerId = d.NewCompanyId;
                CustomerBox->setText(d.Edit1->text());
                LinkmanBox->setText(d.Edit2->text());
                PhoneBox->setText(d.Edit4->text());
                AddressBox->setText(d.Edit3->text());
                busy_ = false;
                return;
            }
        }
        CustomerBox->clear();
        busy_ = false;
    }

    // Leaving 往来单位 with a typed name and no partner chosen.
    void PartnerBoxExit()
    {
        if (PartnerId != 0 || PartnerBox->text().isEmpty() || busy_)
            return;
        busy_ = true;
        const QString typed = PartnerBox->text();
        if (client::AskQuestion(QStringLiteral("往来单位资料不存在，是否新增？"))) {
            client::TForm_AA_Company_Edit1 d(this);
            d.CheckBox1->setChecked(true);
            d.Edit1->setText(typed);
            d.Edit2->setText(typed);
            d.exec();
            if (d.Saved) {
                PartnerId = d.NewCompanyId;
                PartnerBox->setText(d.Edit1->text());
                busy_ = false;
                return;
            }
        }
        PartnerBox->clear();
        busy_ = false;
    }

    bool busy_ = false;
};

} // namespace xh::test
