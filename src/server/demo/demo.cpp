#include "demo.h"

#include "core/appserver.h"
#include "core/passwords.h"
#include "sms/smsdconfig.h"

#include <QDir>
#include <functional>

namespace xh::server {

namespace {

// The administrator (staff 001 in the permission group 系统管理员, which the schema makes),
// with the department, settlement method and invoice type given (0: none).
void addAdministrator(Database &db, const QString &password, int departmentId, int chargeTypeId, int invoiceId)
{
    const auto orNull = [](int id) { return id == 0 ? QVariant() : QVariant(id); };
    db.exec(QStringLiteral(
                "insert into aa_staff (staffid, tablecode, name, namecode, departmentid, chargetypeid, invoiceid, "
                "salesman, design, loginflag, useflag, idlemin, pwdhash) values "
                "(1, '001', '系统管理员', 'XTGLY', ?2, ?3, ?4, 1, 1, 1, 0, 0, ?1)"),
            {hashPassword(password), orNull(departmentId), orNull(chargeTypeId), orNull(invoiceId)});
    db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (1, 1)"));
}

// The base rows: departments, settlement methods, invoice types, the administrator and a few
// staff, customer and supplier categories, areas, customers, a supplier and an outsourcer.
void addBaseRows(Catalog &catalog, const DemoInfo &info)
{
    ConnectionLease connection = catalog.connection(info.accountSetId);
    Database &db = *connection;
    Transaction tx(db);
    db.execScript(QStringLiteral(
        "insert into aa_department (departmentid, tablecode, name, namecode) values "
        "(1, '01', '业务部', 'YWB'), (2, '02', '设计部', 'SJB'), (3, '03', '制作部', 'ZZB'), (4, '04', '财务部', 'CWB');"
        "insert into aa_chargetype (chargetypeid, tablecode, name, namecode) values "
        "(1, '01', '现金', 'XJ'), (2, '02', '转账', 'ZZ'), (3, '03', '月结', 'YJ');"
        "insert into aa_invoice (invoiceid, tablecode, name, namecode) values "
        "(1, '01', '不开票', 'BKP'), (2, '02', '普通发票', 'PTFP'), (3, '03', '增值税发票', 'ZZSFP');"));
    addAdministrator(db, info.adminPassword, 1, 1, 1);
    db.execScript(QStringLiteral(
        "insert into aa_staff (staffid, tablecode, name, namecode, departmentid, salesman, design, make, express, install, "
        "loginflag, useflag) values "
        "(2, '002', '张业务', 'ZYW', 1, 1, 0, 0, 0, 0, 0, 0),"
        "(3, '003', '李设计', 'LSJ', 2, 0, 1, 0, 0, 0, 0, 0),"
        "(4, '004', '王制作', 'WZZ', 3, 0, 0, 1, 1, 1, 0, 0),"
        "(5, '005', '赵会计', 'ZKJ', 4, 0, 0, 0, 0, 0, 0, 0);"
        "insert into aa_staffdepartment (staffid, departmentid) values (2, 1), (3, 2), (4, 3), (5, 4);"
        // Customer categories (levelcode: the ancestors' ids, each followed by a dot), areas,
        // customers with delivery addresses, suppliers and outsourcers.
        "insert into aa_customertype (customertypeid, parentid, tablecode, name, namecode, levelcode) values "
        "(1, -1, '01', '企业客户', 'QYKH', '1.'), (2, 1, '0101', '制造业', 'ZZY', '1.2.'), (3, 1, '0102', '商贸零售', 'SMLS', '1.3.'),"
        "(4, -1, '02', '政府机关', 'ZFJG', '4.'), (5, -1, '03', '个人客户', 'GRKH', '5.');"
        "insert into aa_providertype (providertypeid, parentid, tablecode, name, namecode, levelcode) values "
        "(1, -1, '01', '材料供应商', 'CLGYS', '1.'), (2, -1, '02', '外协加工厂', 'WXJGC', '2.');"
        "insert into aa_area (areaid, tablecode, name, namecode) values "
        "(1, '01', '鼓楼区', 'GLQ'), (2, '02', '台江区', 'TJQ'), (3, '03', '仓山区', 'CSQ'), (4, '04', '晋安区', 'JAQ');"
        "insert into aa_company (companyid, tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, "
        "customer, disc, startdate) values "
        "(1, 'KH0001', '福州闽江饮料有限公司', 'FZMJYLYXGS', '陈经理', '0591-87654321', '福州市仓山区金山大道88号', 3, 2, 2, 1, 1, '2017-03-01'),"
        "(2, 'KH0002', '鼓楼区文化体育局', 'GLQWHTYJ', '林科长', '0591-87001234', '福州市鼓楼区杨桥东路15号', 1, 4, 2, 1, 1, '2017-03-05'),"
        "(3, 'KH0003', '台江万达广场商户服务中心', 'TJWDGCSHFWZX', '黄主任', '0591-83338888', '福州市台江区鼓山路1号', 2, 3, 2, 1, 0.95, '2017-04-12'),"
        "(4, 'KH0004', '永辉超市晋安店', 'YHCSJAD', '吴店长', '0591-83216677', '福州市晋安区福新中路99号', 4, 3, 2, 1, 0.9, '2017-05-20'),"
        "(5, 'KH0005', '王小明', 'WXM', '王小明', '13905910001', '福州市鼓楼区五四路210号', 1, 5, 2, 1, 1, '2017-06-02'),"
        "(6, 'KH0006', '福建恒通机械制造厂', 'FJHTJXZZC', '郑厂长', '0591-22880011', '福州市晋安区岳峰镇工业区', 4, 2, 2, 1, 1, '2017-07-18');"
        "insert into aa_company (companyid, tablecode, name, namecode, linkman, phone, adr, providertypeid, provider, outflag, startdate) values "
        "(7, 'GY0001', '福州鑫彩喷绘材料商行', 'FZXCPHCLSH', '何老板', '0591-87112233', '福州市台江区上海路35号', 1, 1, 0, '2017-02-10'),"
        "(8, 'GY0002', '福州精工标识加工厂', 'FZJGBSJGC', '许师傅', '0591-83990022', '福州市仓山区城门镇', 2, 0, 1, '2017-02-15');"
        "insert into aa_companyadr (companyid, name, namecode) values "
        "(1, '福州市仓山区金山大道88号', ''), (1, '福州市仓山区建新镇闽江饮料二厂', ''),"
        "(2, '福州市鼓楼区杨桥东路15号', ''), (4, '福州市晋安区福新中路99号', '');"));
    tx.commit();
}

// A new data folder: its catalogue with the company and one account set (the schema's own rows
// in it), refused where the folder holds account sets already; fill adds the rows.
DemoInfo makeDataFolder(const QString &dir, const QString &adminPassword, const QStringList &company, const QString &accountSetName,
                        const std::function<void(Catalog &, const DemoInfo &)> &fill)
{
    ServerConfig config;
    config.dataDir = dir;
    // The functions a server gives its connections: the demo's bills go through its methods.
    Catalog catalog(dir, serverDialectFunctions(config));
    if (catalog.accountSets().rowCount() > 0)
        throw DbError(QStringLiteral("目录%1中已有帐套，不能再创建。").arg(dir));

    DemoInfo info;
    info.adminPassword = adminPassword.isEmpty() ? makePassword() : adminPassword;
    catalog.setCompanyInfo(company);
    info.accountSetId = catalog.createAccountSet(accountSetName);
    info.adminStaffId = 1;
    fill(catalog, info);
    return info;
}

} // namespace

DemoInfo initDemo(const QString &dir, const QString &adminPassword, DemoContent content)
{
    const QStringList company{QStringLiteral("翔衡广告演示公司"), QStringLiteral("0591-88886666"), QStringLiteral("0591-88886667"),
                              QStringLiteral("福州市鼓楼区五四路88号"), QStringLiteral("350001")};
    const DemoInfo info = makeDataFolder(dir, adminPassword, company, QStringLiteral("演示帐套"), [content](Catalog &catalog, const DemoInfo &made) {
        addBaseRows(catalog, made);
        if (content == DemoContent::Samples)
            addDemoSamples(catalog, made.accountSetId, QDate::currentDate());
    });
    // SMS go out through Gammu's dummy phone: the server starts the daemon of sms/smsdrc.
    sms::writeDummySmsdConfig(QDir(dir).filePath(QStringLiteral("sms")));
    return info;
}

DemoInfo initShop(const QString &dir, const QString &adminPassword, const QString &company)
{
    return makeDataFolder(dir, adminPassword, {company.trimmed()}, QStringLiteral("主帐套"), [](Catalog &catalog, const DemoInfo &made) {
        ConnectionLease connection = catalog.connection(made.accountSetId);
        Database &db = *connection;
        Transaction tx(db);
        addAdministrator(db, made.adminPassword, 0, 0, 0);
        tx.commit();
    });
}

} // namespace xh::server
