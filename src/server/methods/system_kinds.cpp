// The kinds the system subsystem brings: the settings save, the staff record with its
// permission groups and departments, the category tables and the long-text tables.
#include "core/registries.h"
#include "print_kinds.h"

namespace xh::server {

void registerSystemKinds(Registries &r)
{
    // System settings: the rows of xt_accountset and xt_billconfig, changed in place only.
    BillKind settings;
    settings.name = QStringLiteral("系统设置");
    settings.stateColumn.clear();
    settings.adminOnly = true;
    settings.details = {
        {QStringLiteral("xt_accountset"), QStringLiteral("accountsetid"), QString(), false, false},
        {QStringLiteral("xt_billconfig"), QStringLiteral("billconfigid"), QString(), false, false},
    };
    settings.afterSave = [](BillContext &bc) { writeSystemLog(bc.call, QStringLiteral("修改系统设置")); };
    r.bills.addEditBill(100, 0, settings);

    r.datasets.addReport(100, 0, navigationCounts);
    registerPrintKinds(r);
    // Staff whose birthday falls within the look-ahead days, today included.
    r.datasets.addCounter(QStringLiteral("StaffBirthday"), [](DatasetRequest &req) {
        const QDate today = req.call.now().date();
        const qint64 ahead = reminderDays(req.db, QStringLiteral("birthdayahead"));
        qint64 n = 0;
        const DataSet rows = req.db.query(QStringLiteral("select birthday from aa_staff where useflag=0 and birthday is not null"));
        for (const QVariantList &r : rows.rows) {
            const QDate born = QDate::fromString(r.value(0).toString().left(10), QStringLiteral("yyyy-MM-dd"));
            if (!born.isValid())
                continue;
            for (int year : {today.year(), today.year() + 1}) {
                QDate day(year, born.month(), born.day());
                if (!day.isValid()) // 29 February in a common year
                    day = QDate(year, 2, 28);
                const qint64 d = today.daysTo(day);
                if (d >= 0 && d <= ahead) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    });

    MasterKind staff;
    staff.table = QStringLiteral("aa_staff");
    staff.key = QStringLiteral("staffid");
    staff.details[QStringLiteral("aa_staffauthority")] = {QStringLiteral("aa_staffauthority"), QStringLiteral("staffauthorityid"),
                                                          QStringLiteral("staffid")};
    staff.details[QStringLiteral("aa_staffdepartment")] = {QStringLiteral("aa_staffdepartment"), QStringLiteral("staffdepartmentid"),
                                                           QStringLiteral("staffid")};
    // Permission groups decide what an operator may do: only an administrator hands them out.
    staff.beforeDetails = [](CallContext &ctx, const QList<DetailSlot> &detailSlots, const ChangeArrays &changes) {
        for (int i = 0; i < detailSlots.size(); ++i) {
            if (detailSlots[i].table != QLatin1String("aa_staffauthority"))
                continue;
            const bool touched = changes.insertCounts.value(i).toInt() + changes.updateCounts.value(i).toInt()
                                     + changes.deleteCounts.value(i).toInt() > 0;
            if (touched)
                ctx.requireAdmin();
        }
    };
    r.bills.addMaster(staff);

    // Customers, suppliers and outsourcers with their addresses and contact persons.
    MasterKind company;
    company.table = QStringLiteral("aa_company");
    company.key = QStringLiteral("companyid");
    company.details[QStringLiteral("aa_companyadr")] = {QStringLiteral("aa_companyadr"), QStringLiteral("companyadrid"),
                                                        QStringLiteral("companyid")};
    company.details[QStringLiteral("aa_linkman")] = {QStringLiteral("aa_linkman"), QStringLiteral("linkmanid"), QStringLiteral("companyid")};
    r.bills.addMaster(company);

    r.datasets.addCategoryTable(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"));
    r.datasets.addCategoryTable(QStringLiteral("aa_providertype"), QStringLiteral("providertypeid"));
    r.datasets.addCategoryTable(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));

    r.datasets.addDocumentKind(0, {QStringLiteral("aa_staffpic"), QStringLiteral("staffpicid"), QStringLiteral("staffid")});
    r.datasets.addDocumentKind(1, {QStringLiteral("aa_goodspic"), QStringLiteral("goodspicid"), QStringLiteral("goodsid")});

    r.datasets.addBigField(0, {QStringLiteral("oa_note"), QStringLiteral("noteid")});
    r.datasets.addBigField(2, {QStringLiteral("oa_callboard"), QStringLiteral("callboardid")});
}

} // namespace xh::server
