// The header lookup boxes the bill families share, as rows of the form's lookup boxes
// (LookupBox, LookupBoxes.h), and the conditions their lists load with. A bill form adds the
// rows it has and its own (业务类别, 结算方式, ...); the partner header (PartnerHeader.h) adds
// the partner, 业务部门 and 业务员 of the forms that have a partner:
//
//     addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
//     addLookup(SalesmanLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2));
//
// - 业务部门 (aa_department, one column): the departments in use; a taken one moves on.
// - 业务员 (v_aa_staff_select1, code and name): the salesmen, of the department chosen beside
//   when there is one; a taken salesman brings his department.
// - a trading partner (v_aa_company, code and name, the first ten by code): the partners of
//   one flag (customer, provider, outflag) searched by name, pinyin initials, code, address,
//   phone and the name or initials run on into the phone; a taken partner brings his
//   department and salesman, none included. An empty list moves on without a message; what
//   a typed name never taken becomes is the form's (leftUnchosen: its quick add).
// The conditions are pure texts, tested against the exact texts.
#pragma once

#include "client/frames/bill/BillForm.h"

#include <QString>

class QComboBox;
class QWidget;

namespace xh::client {

// The one-column lookups of things in use (业务部门, 业务类别, 结算方式, ...), by their key.
// Opening: "useflag=0", or only the chosen row "useflag=0 and departmentid=2".
QString HeaderLookupOpenCondition(const QString &keyColumn, qint64 chosenId);
// Typing: "useflag=0", or "useflag=0 and (name like '%t%' or namecode like '%t%')".
QString HeaderLookupSearchCondition(const QString &typed);

// A staff lookup (v_aa_staff_select1) that follows 业务部门, of the staff members staffFilter
// admits ("salesman=1", "1=1" for anyone). Opening: "staffid=N" with one chosen, else
// staffFilter + " and departmentid=D" with a department chosen, else staffFilter. Typing:
// "(name like '%t%' or namecode like '%t%' or tablecode like '%t%') and " + staffFilter
// (staffFilter alone for no text), then " and departmentid=D" with a department chosen.
QString StaffLookupOpenCondition(qint64 staffId, qint64 departmentId, const QString &staffFilter);
QString StaffLookupSearchCondition(const QString &typed, qint64 departmentId, const QString &staffFilter);

// 业务员 (v_aa_staff_select1), which follows 业务部门.
// Opening: "staffid=N" with a salesman chosen, else "salesman=1 and departmentid=D" with a
// department chosen, else "salesman=1".
QString SalesmanOpenCondition(qint64 salesmanId, qint64 departmentId);
// Typing: "(name like '%t%' or namecode like '%t%' or tablecode like '%t%') and salesman=1"
// ("salesman=1" for no text), then " and departmentid=D" with a department chosen.
QString SalesmanSearchCondition(const QString &typed, qint64 departmentId);

// A trading partner of v_aa_company by its flag column ("customer", "provider", "outflag"; an
// empty one: any partner, the money bills' 往来单位).
// Opening: "provider=1 and companyid=N" with a partner chosen, else "provider=1" (no flag:
// "companyid=N", else an empty condition).
QString PartnerOpenCondition(const QString &flagColumn, qint64 partnerId);
// Typing: "(name like '%t%' or namecode like '%t%' or tablecode like '%t%' or adr like '%t%'
// or phone like '%t%' or name+phone like '%t%' or namecode+phone like '%t%') and provider=1";
// "provider=1" for no text (no flag: the like terms alone, an empty condition for no text).
QString PartnerSearchCondition(const QString &flagColumn, const QString &typed);

// The rows. next: the field after a taken row and after Enter with the list hidden.
// A one-column lookup of the rows in use of a table (业务类别 aa_servicetype, ...); missing:
// the message of an empty list.
LookupBox InUseLookup(QComboBox *box, int *id, const QString &table, const QString &keyColumn, const QString &missing,
                      QWidget *next);
// 业务部门: InUseLookup of aa_department.
LookupBox DepartmentLookup(QComboBox *box, int *id, QWidget *next);
LookupBox SalesmanLookup(QComboBox *box, int *id, const int *departmentId, QComboBox *departmentBox, QWidget *next);
// A partner of the kind (flagColumn of v_aa_company); a taken one brings his department and
// salesman, none included.
LookupBox PartnerLookup(QComboBox *box, int *id, const QString &flagColumn, QComboBox *departmentBox, QComboBox *salesmanBox,
                        QWidget *next);
// 员工姓名 of the other income and expense bills: every staff member ("staffid>0"), of the
// department chosen beside when there is one (StaffLookupOpenCondition, ...SearchCondition); a
// taken one brings his department.
LookupBox StaffMemberLookup(QComboBox *box, int *id, const int *departmentId, QComboBox *departmentBox, QWidget *next);

} // namespace xh::client
