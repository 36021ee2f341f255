#include "demo.h"

#include "core/appserver.h"
#include "core/passwords.h"

namespace xh::server {

DemoInfo initDemo(const QString &dir, const QString &adminPassword)
{
    Catalog catalog(dir, sql::DialectFunctions{});
    if (catalog.accountSets().rowCount() > 0)
        throw DbError(QStringLiteral("folder %1 already holds account sets").arg(dir));

    DemoInfo info;
    info.adminPassword = adminPassword.isEmpty() ? makePassword() : adminPassword;
    catalog.setCompanyInfo({QStringLiteral("翔衡广告演示公司"), QStringLiteral("0591-88886666"), QStringLiteral("0591-88886667"),
                            QStringLiteral("福州市鼓楼区五四路88号"), QStringLiteral("350001")});
    info.accountSetId = catalog.createAccountSet(QStringLiteral("演示帐套"));
    Database &db = catalog.accountSet(info.accountSetId);

    Transaction tx(db);
    db.execScript(QStringLiteral(
        "insert into aa_department (departmentid, tablecode, name, namecode) values "
        "(1, '01', '业务部', 'YWB'), (2, '02', '设计部', 'SJB'), (3, '03', '制作部', 'ZZB'), (4, '04', '财务部', 'CWB');"
        "insert into aa_chargetype (chargetypeid, tablecode, name, namecode) values "
        "(1, '01', '现金', 'XJ'), (2, '02', '转账', 'ZZ'), (3, '03', '月结', 'YJ');"
        "insert into aa_invoice (invoiceid, tablecode, name, namecode) values "
        "(1, '01', '不开票', 'BKP'), (2, '02', '普通发票', 'PTFP'), (3, '03', '增值税发票', 'ZZSFP');"));
    db.exec(QStringLiteral(
                "insert into aa_staff (staffid, tablecode, name, namecode, departmentid, chargetypeid, invoiceid, "
                "salesman, design, loginflag, useflag, idlemin, pwdhash) values "
                "(1, '001', '系统管理员', 'XTGLY', 1, 1, 1, 1, 1, 1, 0, 0, ?1)"),
            {hashPassword(info.adminPassword)});
    db.execScript(QStringLiteral(
        "insert into aa_staff (staffid, tablecode, name, namecode, departmentid, salesman, design, make, express, install, "
        "loginflag, useflag) values "
        "(2, '002', '张业务', 'ZYW', 1, 1, 0, 0, 0, 0, 0, 0),"
        "(3, '003', '李设计', 'LSJ', 2, 0, 1, 0, 0, 0, 0, 0),"
        "(4, '004', '王制作', 'WZZ', 3, 0, 0, 1, 1, 1, 0, 0),"
        "(5, '005', '赵会计', 'ZKJ', 4, 0, 0, 0, 0, 0, 0, 0);"
        "insert into aa_staffauthority (staffid, authorityid) values (1, 1);"
        "insert into aa_staffdepartment (staffid, departmentid) values (2, 1), (3, 2), (4, 3), (5, 4);"));
    tx.commit();
    info.adminStaffId = 1;
    return info;
}

} // namespace xh::server
