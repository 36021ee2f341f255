/*
 * Composes the filter texts of the header lookups and builds the lookup boxes that use them. Each
 * box builder puts two lambdas into the box's spec, one for opening the list with the chosen id
 * and one for searching by typed text; both call the condition functions here. Department and
 * partner boxes depend only on fixed columns, while the staff boxes also read the department id
 * through a pointer. An id of 0 means that nothing is chosen.
 */
#include "client/frames/bill/BillLookups.h"

#include "client/foundation/helpers/ConditionBuilder.h"

namespace xh::client {

namespace {

const QString lookupInUse = QStringLiteral("useflag=0");
const QString lookupSalesmen = QStringLiteral("salesman=1");

// No flag column: every partner.
QString partnerFlag(const QString &flagColumn)
{
    return flagColumn.isEmpty() ? QString() : flagColumn + QStringLiteral("=1");
}

} // namespace

QString HeaderLookupOpenCondition(const QString &keyColumn, qint64 chosenId)
{
    // The in-use term stays even with a row chosen, so a chosen row whose useflag is no longer 0
    // is not matched.
    ConditionBuilder c(lookupInUse);
    if (chosenId != 0)
        c.andClause(Equals(keyColumn, chosenId));
    return c.text();
}

QString HeaderLookupSearchCondition(const QString &typed)
{
    return SearchCondition(lookupInUse, typed);
}

QString StaffLookupOpenCondition(qint64 staffId, qint64 departmentId, const QString &staffFilter)
{
    // The id stands alone, without staffFilter or department, so the chosen person is still found
    // after moving to another department or ceasing to match the filter.
    if (staffId != 0)
        return Equals(QStringLiteral("staffid"), staffId);
    ConditionBuilder c(staffFilter);
    if (departmentId != 0)
        c.andClause(Equals(QStringLiteral("departmentid"), departmentId));
    return c.text();
}

QString StaffLookupSearchCondition(const QString &typed, qint64 departmentId, const QString &staffFilter)
{
    ConditionBuilder c;
    // The like terms are added only for typed text; without it the builder is still empty and the
    // condition starts with staffFilter. With department 3 and no text, a salesman search gives
    // "salesman=1 and departmentid=3".
    if (!typed.isEmpty())
        c.andClause(AnyLike({QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")}, typed));
    c.andClause(staffFilter);
    if (departmentId != 0)
        c.andClause(Equals(QStringLiteral("departmentid"), departmentId));
    return c.text();
}

QString SalesmanOpenCondition(qint64 salesmanId, qint64 departmentId)
{
    return StaffLookupOpenCondition(salesmanId, departmentId, lookupSalesmen);
}

QString SalesmanSearchCondition(const QString &typed, qint64 departmentId)
{
    return StaffLookupSearchCondition(typed, departmentId, lookupSalesmen);
}

QString PartnerOpenCondition(const QString &flagColumn, qint64 partnerId)
{
    // With no flag column the builder starts from an empty text, so a chosen partner gives
    // "companyid=N" with nothing before it.
    ConditionBuilder c(partnerFlag(flagColumn));
    if (partnerId != 0)
        c.andClause(Equals(QStringLiteral("companyid"), partnerId));
    return c.text();
}

QString PartnerSearchCondition(const QString &flagColumn, const QString &typed)
{
    if (typed.isEmpty())
        return partnerFlag(flagColumn);
    // The joined columns match text that crosses from one into the other: "li138" is found in
    // namecode+phone for initials ending in "li" and a phone starting with 138, though neither
    // column holds it alone.
    return ConditionBuilder(AnyLike({QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode"),
                                     QStringLiteral("adr"), QStringLiteral("phone"), QStringLiteral("name+phone"),
                                     QStringLiteral("namecode+phone")},
                                    typed))
        .andClause(partnerFlag(flagColumn))
        .text();
}

LookupBox InUseLookup(QComboBox *box, int *id, const QString &table, const QString &keyColumn, const QString &missing,
                      QWidget *next)
{
    LookupBox l = LookupBox::of(box, LookupKind::OneColumn, LookupSpec(table, keyColumn), id);
    l.spec.missingText = missing;
    l.spec.nextFocus = next;
    // keyColumn is captured by value because the lambda is kept in the spec and runs after this
    // call has returned, when the caller's string may be gone.
    l.spec.openCondition = [keyColumn](qint64 chosen) { return HeaderLookupOpenCondition(keyColumn, chosen); };
    l.spec.searchCondition = [](const QString &typed) { return HeaderLookupSearchCondition(typed); };
    return l;
}

LookupBox DepartmentLookup(QComboBox *box, int *id, QWidget *next)
{
    return InUseLookup(box, id, QStringLiteral("aa_department"), QStringLiteral("departmentid"),
                       QStringLiteral("该业务部门不存在，请重新选择！"), next);
}

LookupBox SalesmanLookup(QComboBox *box, int *id, const int *departmentId, QComboBox *departmentBox, QWidget *next)
{
    LookupBox l = LookupBox::of(box, LookupKind::TwoColumn, LookupSpec(QStringLiteral("v_aa_staff_select1"), QStringLiteral("staffid")), id);
    l.spec.orderBy = QStringLiteral("tablecode asc");
    l.spec.missingText = QStringLiteral("该业务员不存在，请重新选择！");
    l.spec.nextFocus = next;
    // The pointer is captured, not the number, so each call sees the department chosen at that
    // moment. The int it points to must therefore outlive the box's use, and the pointer must not
    // be null, as it is read without a test.
    l.spec.openCondition = [departmentId](qint64 chosen) { return SalesmanOpenCondition(chosen, *departmentId); };
    l.spec.searchCondition = [departmentId](const QString &typed) { return SalesmanSearchCondition(typed, *departmentId); };
    // Ties the taken row's departmentid and by_department columns to the department box, which
    // keeps the two fields in step.
    l.copies = {LookupCopy::lookup(QStringLiteral("departmentid"), QStringLiteral("by_department"), departmentBox)};
    return l;
}

LookupBox PartnerLookup(QComboBox *box, int *id, const QString &flagColumn, QComboBox *departmentBox, QComboBox *salesmanBox,
                        QWidget *next)
{
    LookupBox l = LookupBox::of(box, LookupKind::TwoColumn, LookupSpec(QStringLiteral("v_aa_company"), QStringLiteral("companyid")), id);
    // The limit works together with orderBy below: without the order, which ten rows come back
    // would be undefined.
    l.spec.fields = QStringLiteral("top 10 *");
    l.spec.orderBy = QStringLiteral("tablecode asc");
    l.spec.missingText.clear();
    l.spec.emptyMovesOn = true;
    l.spec.nextFocus = next;
    l.spec.openCondition = [flagColumn](qint64 chosen) { return PartnerOpenCondition(flagColumn, chosen); };
    l.spec.searchCondition = [flagColumn](const QString &typed) { return PartnerSearchCondition(flagColumn, typed); };
    l.copies = {LookupCopy::lookup(QStringLiteral("departmentid"), QStringLiteral("by_department"), departmentBox),
                LookupCopy::lookup(QStringLiteral("salesmanid"), QStringLiteral("by_salesman"), salesmanBox)};
    return l;
}

LookupBox StaffMemberLookup(QComboBox *box, int *id, const int *departmentId, QComboBox *departmentBox, QWidget *next)
{
    // A term true for positive ids serves as the filter, so the shared staff conditions work
    // unchanged: department 3 gives "staffid>0 and departmentid=3". The lambdas copy the text,
    // since this local ends with the call.
    const QString anyone = QStringLiteral("staffid>0");
    LookupBox l = LookupBox::of(box, LookupKind::TwoColumn, LookupSpec(QStringLiteral("v_aa_staff_select1"), QStringLiteral("staffid")), id);
    l.spec.orderBy = QStringLiteral("tablecode asc");
    l.spec.missingText = QStringLiteral("该员工不存在，请重新选择！");
    l.spec.nextFocus = next;
    l.spec.openCondition = [departmentId, anyone](qint64 chosen) { return StaffLookupOpenCondition(chosen, *departmentId, anyone); };
    l.spec.searchCondition = [departmentId, anyone](const QString &typed) { return StaffLookupSearchCondition(typed, *departmentId, anyone); };
    l.copies = {LookupCopy::lookup(QStringLiteral("departmentid"), QStringLiteral("by_department"), departmentBox)};
    return l;
}

} // namespace xh::client
