// Renders the customer list offscreen to PNG for the docs, against a real server on
// loopback: build/tests/client/masterdata/customers/xh_customer_screens <folder>.
#include "customerfixture.h"

#include "client/masterdata/customers/Aa_customer.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTreeView>

using namespace xh::client;

// Adds five customers to the demo data, one of them with useflag 1, gives KH0001 amounts to show,
// then grabs the list widget into customers.png. Without an argument the folder is
// docs/screenshots under the working directory; a PNG that cannot be saved ends the run with 1.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first; it
    // also replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::CustomerFixture f;
    f.db().execScript(QStringLiteral(
        "insert into aa_company (tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, customer, disc, "
        "ar, balance, remark, startdate) values "
        "('KH0007', '福州东二环泰禾广场', 'FZDEHTHGC', '刘经理', '0591-83556677', '福州市晋安区福新东路', 4, 3, 2, 1, 0.95, 12800, 3200, '门头招牌', '2017-08-02'),"
        "('KH0008', '福建省立医院后勤处', 'FJSLYYHQC', '郭主任', '0591-87557768', '福州市鼓楼区东街134号', 1, 4, 2, 1, 1, 5600, 0, '导视系统', '2017-08-05'),"
        "('KH0009', '福州大学城市建设学院', 'FZDXCSJSXY', '蔡老师', '0591-22867311', '福州市闽侯县上街镇', 3, 4, 2, 1, 1, 0, 0, '', '2017-08-09'),"
        "('KH0010', '林记餐饮连锁', 'LJCYLS', '林总', '13805918888', '福州市台江区宁化路', 2, 3, 2, 1, 0.9, 23500.5, -1500, '灯箱', '2017-08-12'),"
        "('KH0011', '闽侯县旗山汽修厂', 'MHXQSQXC', '邱老板', '13959112233', '福州市闽侯县甘蔗街道', 3, 2, 2, 1, 1, 860, 860, '已停用', '2017-08-15');"
        "update aa_company set useflag=1 where tablecode='KH0011';"
        "update aa_company set ar=3500, balance=1200 where tablecode='KH0001';"));
    // Declared after the fixture, so the sign-in and shared forms exist before the list, and the
    // list is destroyed before the fixture destroys those forms.
    TForm_AA_Customer list;
    list.resize(1100, 600);
    list.show();
    list.setTicked(2, true);
    list.setTicked(4, true);
    list.selectRow(1);
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("customers.png"));
    if (!list.grab().save(path))
        return 1;
    // The temporary stream flushes when destroyed at the end of this statement.
    QTextStream(stdout) << path << "\n";
    return 0;
}
