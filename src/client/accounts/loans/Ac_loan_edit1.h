// 修改单据 of a staff loan bill (TForm_AC_Loan_Edit1, title 员工借款单): the editor twin of
// 员工借款开单, opened modally by 员工借款查询 (editable) and, view-only (caption 单据明细), by the
// reports through the catalogue of bill kinds (ac_loan). The bill BillId is read from v_ac_loan;
// 单据类型 stays as stored. 保存 (1601505) sends the fields that differ from the loaded row
// (LoanChangedSet: the amount as the number read, an amount that is no number of at least 0
// refused before anything is sent), nothing at all when nothing changed; 审核 (1601508) the same
// with the audit, sent even when nothing changed (the server also wants 修改 when 审核 carries
// changes). A stored save sets Saved and closes the window; a refusal keeps everything typed.
// A viewer, an audited bill and a bill that cannot be read keep 保存 and 审核 disabled.
#pragma once

#include "client/accounts/loans/Ac_loan.h"

namespace xh::client {

class TForm_AC_Loan_Edit1 : public TForm_AC_Loan {
    Q_OBJECT
public:
    explicit TForm_AC_Loan_Edit1(QWidget *parent = nullptr);

    bool BillLoaded = false; // the stored bill is shown

    bool SaveChangedBill(bool audit);

public slots:
    void SaveClick();  // 保存
    void AuditClick(); // 审核

protected:
    void FormShow() override;

private:
    void saveClick(bool audit);
};

} // namespace xh::client
