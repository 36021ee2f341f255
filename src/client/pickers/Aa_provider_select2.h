// 选择外协厂商 (several): the product editor's choice of outsourcers, every partner marked
// as outsourcer in one unpaged list without tree, ticked to choose. The caller shows it
// with ExecModal() and, when Accepted, takes TickedRows() (none ticked: nothing to add).
#pragma once

#include "client/pickers/OutsourcerPicker.h"

namespace xh::client {

// The frame's settings of the outsourcer multi-picker.
ListFrameConfig ProviderSelect2Config();

struct TickedProvider {
    int id = 0;   // companyid
    QString code; // tablecode
    QString name;
};

class TForm_AA_Provider_Select2 : public OutsourcerPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Select2(QWidget *parent = nullptr);


    // The ticked outsourcers, in the order shown.
    QList<TickedProvider> TickedRows() const;

public slots:
    // The rows ticked, else the one row a keyword typed and not searched finds or the row chosen
    // last, ticked (ListFrame::TakeTicks); accepted when the list holds rows, ticked or not.
    void ToolButton1Click();

protected:
    std::optional<QString> QueryCondition() const override;
};

} // namespace xh::client
