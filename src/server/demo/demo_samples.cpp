// The demo's sample data beyond the base rows: dictionaries, more partners with contact
// persons, staff with phones, roles, birthdays and a picture, product categories and
// products with their warehouses, ranges, outsourcer prices and a picture; then the bills of
// every kind, written at the demo's desk through the server's own methods (demo_bills.cpp),
// which bring the stock and the debts; the first order's pictures and the commission lines.
// Dates count from the day the demo is made, so that the birthday lists and reminders have
// something to show on that day.
#include "demo.h"

#include "common/packedfile.h"
#include "core/catalog.h"
#include "core/database.h"
#include "demodesk.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace xh::server {

namespace {

#include "demo_pictures.inc"

// Every date bound below goes through here as text, for example 2024-03-05. With year, month and
// day padded, the text sorts in date order, and callers can append a time such as " 09:00:00" to
// it. An invalid QDate would come out as an empty string.
QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A birthday in a leap year of the past on the month and day of d (29 February included).
QString birthdayOn(const QDate &d, int leapYear)
{
    // Only the month and the day of d are used. The year has to be a leap year for the sake of one
    // day: 29 February with 1988 gives 1988-02-29, while an ordinary year makes the QDate invalid
    // and its text empty.
    return day(QDate(leapYear, d.month(), d.day()));
}

// Stores a picture as the server stores uploads; returns its stored name.
QString storePicture(const QString &filesDir, const unsigned char *bytes, size_t size)
{
    // A fresh UUID names each file, so storing the same bytes twice gives two independent files.
    // The extension belongs to the packed content; the picture's own type goes into the filetype
    // column of the row that refers to it.
    const QString name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
    // mkpath also creates missing parent directories and succeeds when the directory is already
    // there, so each call can run it without a check. A failure throws, which keeps the caller
    // from inserting a row for a picture that was not stored.
    if (!QDir().mkpath(filesDir))
        throw DbError(QStringLiteral("无法创建目录%1").arg(filesDir));
    // The QByteArray constructor copies the compiled-in bytes, and the copy is packed in memory.
    // The packed length differs from size, so the callers take the size they record from the array
    // and not from the file.
    const QByteArray packed = PackFileStream(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)));
    // QSaveFile writes to a temporary file and puts it under the final name only at commit. If a
    // step below fails, no half-written picture appears under that name.
    QSaveFile f(QDir(filesDir).filePath(name));
    // The three steps run in this order and stop at the first failure: open, a write that must
    // take the whole packed buffer, then commit. Leaving out the commit would discard the file
    // even though the write had succeeded.
    if (!f.open(QIODevice::WriteOnly) || f.write(packed) != packed.size() || !f.commit())
        throw DbError(QStringLiteral("无法写入演示图片%1").arg(name));
    // The name is handed out only after the commit, so a row built with it refers to a file that
    // is complete on disk.
    return name;
}

// The ids are written out because the later data refer to them by number: the products to units,
// brands, colours and warehouses, the staff to dispatch grades, the cash bills to accounts and
// charge items. Renumbering a row here means following its id through all of those.
void dictionaries(Database &db)
{
    // Rows with useflag 1 are the retired ones, such as the old bank account 6 and the moved
    // warehouse 3. Charge items 1 and 2 are income (typeflag 0) and 3 to 6 expenses (typeflag 1);
    // the demo's income bills take their lines from the first group and its expense bills from the
    // second. The two updates need charge types 1 and 2 to exist among the base rows.
    db.execScript(QStringLiteral(
        "insert into aa_chargeaccount (chargeaccountid, tablecode, name, namecode, typeflag) values "
        "(1, '01', '现金', 'XJ', 0), (2, '02', '工商银行基本户', 'GSYHJBH', 1), (3, '03', '建设银行一般户', 'JSYHYBH', 1),"
        "(4, '04', '支付宝', 'ZFB', 2), (5, '05', '微信', 'WX', 2);"
        "insert into aa_chargeaccount (chargeaccountid, tablecode, name, namecode, typeflag, useflag) values "
        "(6, '06', '农业银行旧户', 'NYYHJH', 1, 1);"
        "update aa_chargetype set chargeaccountid=1, autoflag=1 where chargetypeid=1;"
        "update aa_chargetype set chargeaccountid=2 where chargetypeid=2;"
        "insert into aa_chargetype (chargetypeid, tablecode, name, namecode, chargeaccountid, autoflag) values "
        "(4, '04', '微信支付', 'WXZF', 5, 1), (5, '05', '支付宝支付', 'ZFBZF', 4, 0);"
        "insert into aa_chargeitem (chargeitemid, tablecode, name, namecode, typeflag) values "
        "(1, '01', '房租收入', 'FZSR', 0), (2, '02', '废料收入', 'FLSR', 0), (3, '03', '水电费', 'SDF', 1),"
        "(4, '04', '办公用品', 'BGYP', 1), (5, '05', '交通费', 'JTF', 1), (6, '06', '招待费', 'ZDF', 1);"
        "insert into aa_unit (unitid, tablecode, name, namecode) values "
        "(1, '01', '平方米', 'PFM'), (2, '02', '米', 'M'), (3, '03', '个', 'G'), (4, '04', '张', 'Z'), (5, '05', '套', 'T'),"
        "(6, '06', '盒', 'H'), (7, '07', '块', 'K'), (8, '08', '卷', 'J');"
        "insert into aa_color (colorid, tablecode, name, namecode) values "
        "(1, '01', '白色', 'BS'), (2, '02', '红色', 'HS'), (3, '03', '蓝色', 'LS'), (4, '04', '黑色', 'HS'), (5, '05', '透明', 'TM'),"
        "(6, '06', '银色', 'YS');"
        "insert into aa_brand (brandid, tablecode, name, namecode) values "
        "(1, '01', '3M', '3M'), (2, '02', '艾利丹尼森', 'ALDNS'), (3, '03', '飞利浦', 'FLP'), (4, '04', '三星', 'SX'),"
        "(5, '05', '奥雅', 'AY');"
        "insert into aa_inouttype (inouttypeid, tablecode, name, namecode, typeflag) values "
        "(1, '01', '期初入库', 'QCRK', 0), (2, '02', '盘盈入库', 'PYRK', 0), (3, '03', '其他入库', 'QTRK', 0),"
        "(4, '04', '领料出库', 'LLCK', 1), (5, '05', '报损出库', 'BSCK', 1), (6, '06', '其他出库', 'QTCK', 1);"
        "insert into aa_servicetype (servicetypeid, tablecode, name, namecode) values "
        "(1, '01', '门头招牌', 'MTZP'), (2, '02', '广告喷绘', 'GGPH'), (3, '03', '标识标牌', 'BSBP'), (4, '04', '印刷品', 'YSP'),"
        "(5, '05', '喷绘写真', 'PHXZ');"
        "insert into aa_source (sourceid, tablecode, name, namecode) values "
        "(1, '01', '老客户介绍', 'LKHJS'), (2, '02', '网络推广', 'WLTG'), (3, '03', '上门客户', 'SMKH'), (4, '04', '电话咨询', 'DHZX');"
        "insert into aa_texture (textureid, tablecode, name, namecode) values "
        "(1, '01', '户外喷绘布', 'HWPHB'), (2, '02', '背胶PP纸', 'BJPPZ'), (3, '03', '亚克力板', 'YKLB'), (4, '04', '不锈钢板', 'BXGB'),"
        "(5, '05', '铝塑板', 'LSB'), (6, '06', '铜版纸', 'TBZ');"
        "insert into aa_craftwork (craftworkid, tablecode, name, namecode) values "
        "(1, '01', '覆亮膜', 'FLM'), (2, '02', '覆哑膜', 'FYM'), (3, '03', '打扣眼', 'DKY'), (4, '04', '包边', 'BB'), (5, '05', '裁切', 'CQ');"
        "insert into aa_bind (bindid, tablecode, name, namecode) values "
        "(1, '01', '骑马钉', 'QMD'), (2, '02', '胶装', 'JZ'), (3, '03', '线装', 'XZ'), (4, '04', '不装订', 'BZD');"
        "insert into aa_roletype (roletypeid, tablecode, name, namecode) values (7, '07', '质检员', 'ZJY');"
        "insert into aa_priority (priorityid, tablecode, name, namecode) values "
        "(1, '01', '普通', 'PT'), (2, '02', '加急', 'JJ'), (3, '03', '特急', 'TJ');"
        "insert into aa_dispatchgrade (dispatchgradeid, tablecode, name, namecode, dispatchrate) values "
        "(1, '01', '学徒', 'XT', 0.8), (2, '02', '初级技工', 'CJJG', 1), (3, '03', '中级技工', 'ZJJG', 1.2), (4, '04', '高级技工', 'GJJG', 1.5);"
        "insert into aa_store (storeid, tablecode, name, namecode, remark) values "
        "(1, '01', '主仓库', 'ZCK', '成品和配件'), (2, '02', '材料仓', 'CLC', '板材和耗材');"
        "insert into aa_store (storeid, tablecode, name, namecode, remark, useflag) values (3, '03', '旧仓库', 'JCK', '已搬迁', 1);"));
}

// Staff 2 to 5 are base rows and only updated; 6 to 8 are new. The birthdays are spread so that
// reminders of different reach differ: staff 6 today, 2 tomorrow, 7 in two days, 3 in three and 4
// in thirty. The formulas are stored as plain text here and must be in place before the bills are
// written, since settling an order makes its commission lines from them.
void staff(Database &db, const QDate &today, const QString &filesDir)
{
    // Phones, roles, grades, formulas; birthdays of the first days from today on.
    db.exec(QStringLiteral("update aa_staff set phone='13905910002', birthday=?1, sex=0, education='大专', dispatchgradeid=2, "
                           "entrydate='2016-03-01', absepay=3000, subsidy=300, rcvsms=1, "
                           "ssformula='<业务员>*<业务总额>*0.05+<开单员>*<业务总额>*0.01' where staffid=2"),
            {birthdayOn(today.addDays(1), 1988)});
    // Grade 3 is the dictionary row 中级技工 with the rate 1.2, so dictionaries() has to run before
    // the staff are given their grades.
    db.exec(QStringLiteral("update aa_staff set phone='13905910003', birthday=?1, sex=1, education='本科', dispatchgradeid=3, "
                           "entrydate='2017-07-10', absepay=3500, subsidy=200, ssformula='<设计员>*<业务总额>*0.02*<技术等级>' where staffid=3"),
            {birthdayOn(today.addDays(3), 1992)});
    db.exec(QStringLiteral("update aa_staff set phone='13905910004', birthday=?1, sex=0, education='中专', dispatchgradeid=4, "
                           "entrydate='2015-05-20', absepay=3200, "
                           "ssformula='<制作员>*<业务毛利>*0.03*<技术等级>+<送货员>*<送货提成>+<安装员>*<安装提成>' where staffid=4"),
            {birthdayOn(today.addDays(30), 1984)});
    // This employee gets neither a birthday nor a commission formula here, which leaves one with a
    // plain base pay among the others.
    db.exec(QStringLiteral("update aa_staff set phone='13905910005', education='本科', entrydate='2018-01-02', absepay=4000 where staffid=5"));
    // This is the employee whose birthday falls on the very day the demo is made; the picture
    // stored further down is hers too.
    db.exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, namecode, departmentid, birthday, sex, education, phone, "
                           "dispatchgradeid, entrydate, absepay, design, useflag, ssformula) values "
                           "(6, '006', '王小红', 'WXH', 2, ?1, 1, '本科', '13905910006', 1, '2020-09-01', 2800, 1, 0, '<设计员>*<产品明细>')"),
            {birthdayOn(today, 1996)});
    // The express and install flags match the two roles the formula pays, 送货员 and 安装员. Change the
    // flags and the formula together.
    db.exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, namecode, departmentid, birthday, sex, education, phone, "
                           "express, install, make, entrydate, absepay, useflag, ssformula) values "
                           "(7, '007', '刘送货', 'LSH', 3, ?1, 0, '高中', '13905910007', 1, 1, 0, '2019-04-15', 2600, 0, "
                           "'<送货员>*(<货运金额>*0.5+<送货提成>)+<安装员>*<安装提成>')"),
            {birthdayOn(today.addDays(2), 1980)});
    // Left the shop: never offered, never reminded of.
    db.exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, namecode, departmentid, birthday, phone, leavedate, useflag) "
                           "values (8, '008', '陈离职', 'CLZ', 3, ?1, '13905910008', '2023-12-31', 1)"),
            {birthdayOn(today, 1990)});
    // These rows repeat the departmentid given in the two inserts above, 2 for staff 6 and 3 for
    // staff 7. Keep both places the same when moving someone to another department.
    db.execScript(QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (6, 2), (7, 3);"));
    // The file comes first because the row needs its generated name. sizeof gives the byte count
    // only while the picture is an array visible here; with a pointer it would give the size of
    // the pointer.
    const QString picture = storePicture(filesDir, kStaffPicture, sizeof(kStaffPicture));
    // filename is the stored name, username the name the picture had when chosen, and filepath is
    // only text that is never opened here. The size is whole kilobytes rounded down: 5000 bytes
    // become 4K, and a picture below 1024 bytes would show 0K.
    db.exec(QStringLiteral("insert into aa_staffpic (staffid, opid, opdate, filename, filetype, filesize, filepath, remark, username) "
                           "values (6, 1, ?1, ?2, '.jpg', ?3, 'D:\\照片\\王小红.jpg', '', '王小红.jpg')"),
            {day(today) + QStringLiteral(" 09:00:00"), picture, QStringLiteral("%1K").arg(int(sizeof(kStaffPicture)) / 1024)});
}

// Customers 3, 5 and 6 are base rows that only gain a birthday; companies 9 to 14 are new. Their
// ids are used again by the products' outsourcer prices and by the bills, so they are fixed as
// well.
void partners(Database &db, const QDate &today)
{
    // Customers' birthdays (today, in two and in ten days; a stopped customer's today) and a
    // stopped delivery address.
    db.exec(QStringLiteral("update aa_company set birthday=?1 where companyid=5"), {birthdayOn(today, 1984)});
    db.exec(QStringLiteral("update aa_company set birthday=?1 where companyid=3"), {birthdayOn(today.addDays(2), 1976)});
    // The turn of the year needs no care. With today 25 December the tenth day on is 4 January,
    // and since birthdayOn drops the year of the date, 1972-01-04 is stored.
    db.exec(QStringLiteral("update aa_company set birthday=?1 where companyid=6"), {birthdayOn(today.addDays(10), 1972)});
    // This customer has a birthday today but useflag 1, so a birthday list that leaves out stopped
    // customers can be told from one that does not.
    db.exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, "
                           "salesmanid, customer, useflag, birthday, startdate) values "
                           "(9, 'KH0007', '林静', 'LJ', '林静', '13805910009', '福州市台江区宁化路12号', 2, 5, 2, 1, 1, ?1, '2018-02-01')"),
            {birthdayOn(today, 1980)});
    // The provider type 3 is inserted ahead of company 14, which belongs to it. The flags
    // provider, outflag and customer are independent: 10 and 11 are outsourcers only, 12 and 14
    // suppliers only, and 13 is all three. The offset bills rely on 13 being customer and supplier
    // at once, because they set his receivable against his payable.
    db.execScript(QStringLiteral(
        "insert into aa_companyadr (companyid, name, namecode, useflag) values (1, '福州市仓山区建新镇旧厂区（已搬迁）', '', 1);"
        // Suppliers and outsourcers of both categories: a stopped one, one a customer too.
        "insert into aa_providertype (providertypeid, parentid, tablecode, name, namecode, levelcode) values "
        "(3, -1, '03', '物流公司', 'WLGS', '3.');"
        "insert into aa_company (companyid, tablecode, name, namecode, linkman, phone, adr, providertypeid, provider, outflag, customer, "
        "useflag, customertypeid, startdate) values "
        "(10, 'GY0003', '福州华艺亚克力加工厂', 'FZHYYKLJGC', '郑厂长', '0591-83991234', '福州市仓山区盖山镇工业区', 2, 0, 1, 0, 0, null, '2018-03-01'),"
        "(11, 'GY0004', '福州鑫源不锈钢制品厂', 'FZXYBXGZPC', '吴经理', '0591-83995678', '福州市晋安区新店镇', 2, 0, 1, 0, 0, null, '2018-03-05'),"
        "(12, 'GY0005', '福州远东广告材料批发部', 'FZYDGGCLPFB', '周老板', '0591-87113344', '福州市台江区上海路41号', 1, 1, 0, 0, 1, null, '2016-06-01'),"
        "(13, 'GY0006', '福州宏达灯箱制作部', 'FZHDDXZZB', '黄师傅', '0591-87225566', '福州市鼓楼区铜盘路7号', 2, 1, 1, 1, 0, 3, '2019-01-10'),"
        "(14, 'GY0007', '福州顺丰速运鼓楼网点', 'FZSFSYGLWD', '钱店长', '95338', '福州市鼓楼区五一北路', 3, 1, 0, 0, 0, null, '2020-05-01');"
        "insert into aa_linkman (companyid, name, sex, department, job, phone, e_mail, qq, remark) values "
        "(7, '何老板', '男', '', '老板', '13805910701', 'he@xincai.com', '12345601', ''),"
        "(7, '陈会计', '女', '财务部', '会计', '13805910702', '', '', '对账找她'),"
        "(8, '许师傅', '男', '生产部', '厂长', '13805910801', '', '', ''),"
        "(10, '郑厂长', '男', '', '厂长', '13805911001', '', '', ''),"
        "(10, '小林', '未知', '业务部', '跟单', '13805911002', '', '', ''),"
        "(13, '黄师傅', '男', '', '老板', '13805911301', '', '', '');"));
}

// Needs the dictionaries and the partners first: the goods name units, brands, colours and
// warehouses, and the outsourced ones a company such as 8, 10 or 11.
void products(Database &db, const QDate &today, const QString &filesDir)
{
    // A category's levelcode is its parent's code followed by its own id, so 发光字 (6) under 标识标牌
    // (2) has 2.6. and top categories have parentid -1. goodsflag is 1 for projects, 2 for
    // materials and 0 for parts. Where a default outsourcer is set, outprice equals his line in
    // aa_goodsproviderprice: goods 4 has provider 10 and 350 in both places. The purchase price of
    // goods 15 is 320, which the offset demo uses for three sheets at 960.
    db.execScript(QStringLiteral(
        "insert into aa_goodstype (goodstypeid, parentid, tablecode, name, namecode, levelcode) values "
        "(1, -1, '01', '喷绘写真', 'PHXZ', '1.'), (2, -1, '02', '标识标牌', 'BSBP', '2.'), (3, -1, '03', '灯箱展架', 'DXZJ', '3.'),"
        "(4, -1, '04', '材料', 'CL', '4.'), (5, -1, '05', '配件', 'PJ', '5.'), (6, 2, '0201', '发光字', 'FGZ', '2.6.');"
        // Projects by area, by long side, by quantity and by copies; materials; LED parts.
        "insert into aa_goods (goodsid, tablecode, name, namecode, goodsmodal, goodsflag, calctype, goodstypeid, unitid, brandid, "
        "colorid, storeid, pprice, sprice, outprice, itemcostprice, installcostprice, providerid, myprocess, dispatchflag, "
        "dispatchamount, dispatchrate, deliveramt, installamt, width, height, texture, ck_condition, barcode, costprice) values "
        "(1, 'CP0001', '户外喷绘', 'HWPH', '440g', 1, 2, 1, 1, null, null, 1, 6, 15, 12, 8, 2, 8, 1, 14, 0, 0, 0, 0, 0, 0, '户外喷绘布', '打扣眼', '', 0),"
        "(2, 'CP0002', '写真背胶', 'XZBJ', '室内', 1, 2, 1, 1, 1, null, 1, 12, 35, 0, 15, 0, null, 1, 8, 0, 0.03, 0, 0, 0, 0, '背胶PP纸', '覆亮膜', '', 0),"
        "(3, 'CP0003', '室内写真', 'SNXZ', '相纸', 1, 2, 1, 1, null, null, 1, 10, 30, 0, 12, 0, null, 1, 0, 0, 0, 0, 0, 0, 0, '', '覆哑膜', '', 0),"
        "(4, 'CP0004', '亚克力发光字', 'YKLFGZ', '树脂边', 1, 3, 6, 2, null, 2, 1, 0, 380, 350, 300, 30, 10, 0, 17, 20, 0, 0, 50, 0.6, 0.6, '亚克力板', '', '', 0),"
        "(5, 'CP0005', '不锈钢字', 'BXGZ', '拉丝', 1, 3, 6, 2, null, 6, 1, 0, 260, 240, 200, 20, 11, 0, 4, 5, 0, 0, 30, 0.5, 0.5, '不锈钢板', '', '', 0),"
        "(6, 'CP0006', '门头招牌', 'MTZP', '铝塑板', 1, 2, 2, 1, null, null, 1, 0, 280, 0, 180, 50, null, 1, 5, 0, 0.05, 20, 80, 0, 0, '铝塑板', '包边', '', 0),"
        "(7, 'CP0007', '易拉宝', 'YLB', '80x200cm', 1, 0, 3, 5, null, null, 1, 45, 120, 0, 55, 0, null, 1, 1, 5, 0, 0, 0, 800, 2000, '', '', '6901234567892', 0),"
        "(8, 'CP0008', 'X展架', 'XZJ', '60x160cm', 1, 0, 3, 5, null, null, 1, 30, 80, 0, 38, 0, null, 1, 0, 0, 0, 0, 0, 600, 1600, '', '', '', 0),"
        "(9, 'CP0009', '名片', 'MP', '300g铜版纸', 1, 1, 1, 6, null, null, 1, 8, 30, 0, 10, 0, null, 1, 2, 1, 0, 0, 0, 90, 54, '铜版纸', '覆哑膜', '', 0),"
        "(10, 'CP0010', '单页印刷', 'DYYS', 'A4双面', 1, 1, 1, 4, null, null, 1, 0.2, 0.5, 0, 0.25, 0, null, 1, 0, 0, 0, 0, 0, 210, 297, '铜版纸', '', '', 0),"
        "(11, 'CP0011', '灯箱片', 'DXP', '透光', 1, 2, 3, 1, null, null, 1, 18, 45, 0, 22, 0, null, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', 0),"
        "(12, 'CP0012', '户外喷绘布', 'HWPHB', '3.2m宽', 2, 2, 4, 1, 1, 1, 2, 3.5, 6, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 3200, 0, '户外喷绘布', '', '6901234567908', 3.5),"
        "(13, 'CP0013', '背胶PP纸', 'BJPPZ', '1.27m x 50m', 2, 0, 4, 8, 2, 1, 2, 260, 380, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 1270, 0, '背胶PP纸', '', '', 255),"
        "(14, 'CP0014', '亚克力板', 'YKLB', '3mm 1.22x2.44m', 2, 0, 4, 4, 5, 5, 2, 180, 260, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 1220, 2440, '亚克力板', '', '', 178),"
        "(15, 'CP0015', '不锈钢板', 'BXGB', '0.8mm 1.22x2.44m', 2, 0, 4, 4, null, 6, 2, 320, 420, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 1220, 2440, '不锈钢板', '', '', 320),"
        "(16, 'CP0016', '铝塑板', 'LSB', '3mm', 2, 0, 4, 4, null, 1, 2, 85, 120, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 1220, 2440, '铝塑板', '', '', 85),"
        "(17, 'CP0017', 'LED模组', 'LEDMZ', '3灯 0.72W', 0, 0, 5, 3, 4, 1, 1, 0.8, 1.5, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', 0.8),"
        "(18, 'CP0018', 'LED电源', 'LEDDY', '12V 400W', 0, 0, 5, 3, 3, null, 1, 45, 80, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', 45),"
        "(19, 'CP0019', 'LED灯带', 'LEDDD', '5050 60灯/米', 0, 0, 5, 2, 4, 1, 1, 6, 12, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', 6),"
        "(20, 'CP0020', '易拉宝架', 'YLBJ', '80x200cm 铝合金', 0, 0, 5, 3, null, 6, 1, 25, 45, 0, 0, 0, null, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', 25);"
        "insert into aa_goods (goodsid, tablecode, name, namecode, goodsmodal, goodsflag, goodstypeid, unitid, pprice, sprice, useflag) values "
        "(21, 'CP0021', '旧款展架', 'JKZJ', '已停产', 0, 5, 3, 20, 35, 1);"
        // A service the shop does itself, charged by quantity, with the installer's commission.
        "insert into aa_goods (goodsid, tablecode, name, namecode, goodsmodal, goodsflag, calctype, goodstypeid, unitid, pprice, sprice, "
        "outprice, itemcostprice, installcostprice, myprocess, dispatch_ds, dispatch_wk, dispatch_ex, dispatch_is, costprice) values "
        "(22, 'CP0022', '安装服务', 'AZFW', '上门安装', 1, 0, 2, 5, 0, 200, 0, 80, 60, 1, 0, 0, 0, 1, 0);"
        "update aa_goods set remark='默认外协华艺' where goodsid=4;"
        // Where they are kept, with their limits; the stock comes with the opening stock bill.
        "insert into aa_partstore (goodsid, storeid, maxstock, minstock) values "
        "(12, 2, 1000, 100), (13, 2, 20, 5), (14, 2, 30, 10), (15, 2, 10, 5), (16, 2, 50, 10),"
        "(17, 1, 5000, 500), (17, 2, 0, 0), (18, 1, 40, 10), (19, 1, 0, 50), (20, 1, 30, 10),"
        "(7, 1, 0, 0), (21, 1, 0, 0);"
        // Commission ranges: by area for the outdoor print, one fixed line with the luminous letters.
        "insert into aa_goodsdispatchcfg (goodsid, typeflag, startamt, endamt, dispatchamt, dispatchrate, remark, roletype, useqty) values "
        "(1, 0, 0, 50, 1, 0, '小单每平方米1元', 2, 1),"
        "(1, 1, 50, 1000, 0, 0.02, '大单按金额2%', 1, 0),"
        "(1, 0, 0, 1000, 0.5, 0, '', 4, 1),"
        "(4, 0, 0, 100, 15, 0, '每米15元', 6, 1);"
        // Outsourcer prices of the products made outside.
        "insert into aa_goodsproviderprice (goodsid, providerid, price) values "
        "(1, 8, 12), (1, 13, 11.5), (4, 10, 350), (4, 8, 380), (5, 11, 240), (5, 8, 255), (6, 13, 160);"));
    // The same bytes serve again as the first order's draft, stored there as a separate file, so
    // this product picture can be replaced or removed without touching the order's.
    const QString picture = storePicture(filesDir, kGoodsPicture, sizeof(kGoodsPicture));
    db.exec(QStringLiteral("insert into aa_goodspic (goodsid, opid, opdate, filename, filetype, filesize, filepath, remark, username) "
                           "values (4, 1, ?1, ?2, '.jpg', ?3, 'D:\\样图\\亚克力发光字.jpg', '门头效果', '亚克力发光字.jpg')"),
            {day(today) + QStringLiteral(" 09:30:00"), picture, QStringLiteral("%1K").arg(int(sizeof(kGoodsPicture)) / 1024)});
}

// A reward/penalty line of the finished order and one of the staff commission list (its
// commission lines the staff's formulas made when it was settled); a barcode for the stand
// frames kept in the main warehouse (the outdoor cloth in the material warehouse has one
// already), for the stocktake imports.
void commissionsAndBarcodes(Database &db, const QDate &today)
{
    // The sign of amt tells the two apart: -20 is taken from staff 4 for rework on bill 3, and 100
    // goes to staff 3 as a reward tied to no order, hence referbillid 0. Bill 3 must already be
    // written, so this runs after addDemoBills.
    db.exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, roletypeid, amt, remark, opid, billstate) values "
                           "(0, 3, 1, ?1, 4, 6, -20, '返工', 1, 0), (20, 0, 1, ?2, 3, 2, 100, '月度优秀设计', 1, 1)"),
            {day(today.addDays(-38)), day(today.addDays(-3))});
    // The code must differ from those of goods 7 and 12, or a scan would match two products. Its
    // last digit is the EAN-13 check digit: 27 + 3 x 32 = 123, and 7 more makes 130.
    db.execScript(QStringLiteral(
        "update aa_goods set barcode='6901234567977' where goodsid=20;"));
}

// The design pictures of the first order: the sign's draft and the customer's logo.
void demoOrderPictures(Database &db, const QDate &today, const QString &filesDir)
{
    // Both pictures are stored anew under names of their own instead of sharing the files of the
    // product and the employee.
    const QString draft = storePicture(filesDir, kGoodsPicture, sizeof(kGoodsPicture));
    const QString logo = storePicture(filesDir, kStaffPicture, sizeof(kStaffPicture));
    // One time serves both rows, through the parameter ?1 used twice in the insert. The other
    // values are bound in the order name, size, name, size, so a new column means renumbering the
    // parameters and the list together.
    const QString at = day(today.addDays(-2)) + QStringLiteral(" 11:00:00");
    // The rows hang on serviceid 1, which counts on the bills having given the first order that
    // number.
    db.exec(QStringLiteral("insert into ss_docdetail (serviceid, opid, opdate, filename, filetype, filesize, filepath, remark, username) values "
                           "(1, 2, ?1, ?2, '.jpg', ?3, 'D:\\设计\\闽江饮料门头.jpg', '门头效果图', '闽江饮料门头.jpg'),"
                           "(1, 2, ?1, ?4, '.jpg', ?5, 'D:\\设计\\闽江饮料标志.jpg', '客户提供', '闽江饮料标志.jpg')"),
            {at, draft, QStringLiteral("%1K").arg(int(sizeof(kGoodsPicture)) / 1024), logo,
             QStringLiteral("%1K").arg(int(sizeof(kStaffPicture)) / 1024)});
}

} // namespace

// Works in three stages: base data in one transaction, then the bills through the desk, then rows
// that refer to those bills. It expects an account set that has the base rows (staff 2 to 5,
// companies up to 8, charge types 1 and 2) but none of the ids inserted here.
void addDemoSamples(Catalog &catalog, int accountSetId, const QDate &today)
{
    // Each account set keeps its pictures in a directory of its own below the data directory; set
    // 3 uses files/3.
    const QString filesDir = QDir(catalog.dataDir()).filePath(QStringLiteral("files/%1").arg(accountSetId));
    {
        // The inner block ends the transaction and the lease before the desk starts. The desk is
        // built from the catalog and not from this connection, so what it needs has to be
        // committed by then.
        ConnectionLease db = catalog.connection(accountSetId);
        // Declared after the lease, so it is destroyed before it, while the connection is still
        // held. The same order is kept in the second stage.
        Transaction tx(*db);
        // The order of the four calls follows the references: dictionaries first, and products
        // after the partners they name as outsourcers.
        dictionaries(*db);
        staff(*db, today, filesDir);
        partners(*db, today);
        products(*db, today, filesDir);
        // Reached only if nothing above threw, a picture that could not be stored included, so the
        // base data are committed together or not at all.
        tx.commit();
    }
    DemoDesk desk(catalog, accountSetId);
    // The bills bring in the stock, the debts and the orders, with products, partners and staff
    // looked up by the ids committed above.
    addDemoBills(desk, today);
    // A second lease is taken because the first ended with its block. Pictures and commission
    // lines wait until now since they point at orders 1 and 3, which exist only once the bills are
    // written.
    ConnectionLease db = catalog.connection(accountSetId);
    Transaction tx(*db);
    demoOrderPictures(*db, today, filesDir);
    commissionsAndBarcodes(*db, today);
    tx.commit();
}

} // namespace xh::server
