// The dialect adapter: every statement is translated, run on an in-memory SQLite database
// with a fixed clock, and judged by the rows it returns.
#include "server/sql/dialect.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <ctime>
#include <memory>
#include <sqlite3.h>

using xh::server::sql::bracketedCondition;
using xh::server::sql::DialectError;
using xh::server::sql::DialectFunctions;
using xh::server::sql::registerDialectFunctions;
using xh::server::sql::translate;

namespace {

// The day offsets noted in kFixture and the expected rows below are worked out from this moment,
// so moving it means working them out again. For example ord row 2 is due on 2024-03-18, 3 days
// ahead, and getdate()-15 lands on 2024-02-29 because 2024 is a leap year.
const char *const kDefaultNow = "2024-03-15 10:30:00"; // a Friday

// Reads one exact form, date and time to the second, as local time. A bare date such as
// "2024-03-15" does not match the pattern and stops at the assertion, which Qt compiles out of
// builds without debug checks, so callers have to pass the full form.
QDateTime at(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Q_ASSERT(t.isValid());
    return t;
}

// Stands in for the client's pinyin code: a few fixed names.
QString fakeNameCode(const QString &text)
{
    // The codes feed the rows that search by code. In goods, row 2 has by_namecode DXZ and
    // by_goodsmodal 铝板, so by_namecode+dbo.aa_getnamecode(by_goodsmodal) gives DXZLB, which the
    // pattern %ZLB% finds across the join of the two parts.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("钢板"), QStringLiteral("GB")},   {QStringLiteral("铝板"), QStringLiteral("LB")},
        {QStringLiteral("亚克力"), QStringLiteral("YKL")}, {QStringLiteral("张三"), QStringLiteral("ZS")},
        {QStringLiteral("李四"), QStringLiteral("LS")},   {QStringLiteral("王五"), QStringLiteral("WW")},
    };
    // A text without an entry comes back unchanged, an empty one included, so a lookup never turns
    // a present text into nothing. A new fixture name that a test searches by code needs an entry
    // above.
    return codes.value(text, text);
}

// aa_getnewprice is the server's own function, registered outside the adapter; here goodsid * 2 + 0.5.
void fakeNewPrice(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Null in gives null out, as SQL functions usually behave. Otherwise the result depends on the
    // argument in a way that is easy to follow: goods row 2 has goodsid 20, so the case that calls
    // the function expects 20 * 2 + 0.5 = 40.5.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) * 2 + 0.5);
}

// What one statement gave back, flattened to text so that a whole result can be compared with one
// string. Check ok before rows: an empty rows text is what a failure, a result without rows and a
// single empty value have in common.
struct Result {
    // Starts as false and is set at the end of Db::run(), so every early return, there and in
    // translated(), already reads as a failure.
    bool ok = false;
    QString error;
    QString header; // column names joined by '|'
    // The separators are not escaped. A value that itself holds ';' or '|' looks like several rows
    // or cells, as 'a;b' does in the literal tests, and the text 'NULL' looks like a null, so
    // expected strings have to be chosen with that in mind.
    QString rows;   // rows joined by ';', values by '|', NULL as "NULL"
};

// An in-memory database with the dialect functions.
class Db
{
public:
    // Opens a private database that lives as long as this object. The clock and name-code
    // functions are handed to the adapter here, so a test that needs another clock source builds
    // its own Db instead of changing a running one.
    explicit Db(const DialectFunctions &functions)
    {
        sqlite3_open(":memory:", &db_);
        // SQLite looks up function names when it prepares a statement, so both registrations have
        // to come before the first statement that uses them.
        registerDialectFunctions(db_, functions);
        // Registered without the dbo. prefix and for exactly one argument. The client writes
        // dbo.aa_getnewprice(goodsid), so the translated call has to arrive under the bare name
        // with one argument, or SQLite would not find it.
        sqlite3_create_function_v2(db_, "aa_getnewprice", 1, SQLITE_UTF8, nullptr, fakeNewPrice, nullptr, nullptr,
                                   nullptr);
    }
    // sqlite3_close refuses to close while a prepared statement is still open. Whoever prepares
    // one on this connection must finalize it before the Db goes away, as run() does and as the
    // test that uses handle() does for itself.
    ~Db() { sqlite3_close(db_); }
    // The object owns its connection, and a copy would make two destructors close the same handle.
    // Tests that need to hand it on keep it in a unique_ptr.
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Runs plain SQLite statements (the fixture); returns the error text, empty on success.
    QString exec(const QString &sql)
    {
        char *error = nullptr;
        // sqlite3_exec works through all statements in the text, separated by semicolons, and
        // stops at the first that fails; what the earlier ones did stays done. That makes it fit
        // for the fixtures, which hold many statements, where run() takes one.
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
            return {};
        // The message lives in memory that SQLite allocated. It is copied into the QString first
        // and then released with sqlite3_free, not with free or delete.
        const QString text = QString::fromUtf8(error);
        sqlite3_free(error);
        return text;
    }

    // Runs one statement to its end and collects what it returned.
    Result run(const QString &sql)
    {
        Result r;
        sqlite3_stmt *st = nullptr;
        // Compiles the first statement of the text; the null tail argument means that anything
        // after it would go unnoticed. On failure st stays null, so the early return has nothing
        // to finalize, and r.ok is still false.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            r.error = QString::fromUtf8(sqlite3_errmsg(db_));
            return r;
        }
        // The column names come from the prepared statement, before any row is fetched, so the
        // header is filled even for a result without rows.
        QStringList names;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            names << QString::fromUtf8(sqlite3_column_name(st, c));
        r.header = names.join(u'|');
        QStringList rows;
        // Declared outside the loop because the value that ends the loop is what tells success
        // from failure afterwards.
        int rc;
        // A function that raises an error while running makes sqlite3_step return something other
        // than a row, which ends the loop like the normal end does. Rows fetched before that point
        // are still joined into r.rows.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Asks for the type before the text, because sqlite3_column_text returns a null
                // pointer for NULL and that would read as an empty string. Numbers take SQLite's
                // own text form, which is why a real result such as 1.5*2 is expected as "3.0" and
                // not "3".
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    cells << QStringLiteral("NULL");
                else
                    cells << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            }
            rows << cells.join(u'|');
        }
        // SQLITE_DONE is the one code that means the statement ran to its end. The message is
        // fetched at once, as sqlite3_errmsg reports on the latest call made on the connection.
        r.ok = rc == SQLITE_DONE;
        if (!r.ok)
            r.error = QString::fromUtf8(sqlite3_errmsg(db_));
        r.rows = rows.join(u';');
        // Needed on the failing path as well, which is why there is no return between the loop and
        // this call. A statement left open would keep the connection from closing.
        sqlite3_finalize(st);
        return r;
    }

    // Lends the connection for calls that run() does not offer, such as stepping one prepared
    // statement twice. The Db still owns it, and statements made through it must be finalized by
    // the caller.
    sqlite3 *handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

// Tables with the columns the client's fragments read. Dates are text, as the server stores them;
// the comments give what each row is there for, with the clock at 2024-03-15 10:30:00.
const char *const kFixture = R"sql(
create table bill (id integer primary key, billdate text, createdate text, senddate text,
                   empdate text, by_empdate text, updatetime text, rv_rvdate text);
insert into bill values
 (1, '2024-03-15 09:00:00', '2024-03-15 00:00:00', '2024-03-15 16:00:00', '2024-03-15 10:00:00', '2024-03-15 10:00:00', '2024-03-15 10:00:00', '2024-03-15 10:00:00'),
 (2, '2024-03-14 23:59:59', '2024-03-14 10:30:00', null,                  '2024-03-14',          '2024-03-14',          '2024-03-14',          '2024-03-14'),
 (3, '2024-03-01',          '2024-03-15 23:59:59', '2023-03-14 08:00:00', '2024-03-13 23:59:59', '2024-03-13 23:59:59', '2024-03-13 23:59:59', '2024-03-13 23:59:59'),
 (4, '2024-02-29 23:59:59', '2024-03-01 00:00:00', '2024-03-14 18:00:00', '2024-02-29 08:00:00', '2024-02-29 08:00:00', '2024-02-29 08:00:00', '2024-02-29 08:00:00'),
 (5, '2023-03-15 09:00:00', '2024-02-14 12:00:00', '2024-04-15',          null,                  null,                  null,                  null),
 (6, null,                  '2024-03-14',          '2024-03-15',          '2024-03-16 00:00:00', '2024-03-16 00:00:00', '2024-03-16 00:00:00', '2024-03-16 00:00:00');

-- days from today to each date are in the comments
create table ord (id integer primary key, billstate integer, ex_senddate text, ex_orderdate text,
                  is_installdate text, is_orderdate text, rv_rvdate text, rv_orderdate text);
insert into ord values
 (1, 4, null,         '2024-03-15 23:00:00', null,         '2024-03-18',          null,         '2024-03-15'),          -- ex 0, is 3
 (2, 4, null,         '2024-03-18 00:00:00', '2024-03-10', '2024-03-16',          null,         null),                  -- ex 3
 (3, 4, null,         '2024-03-19 08:00:00', null,         '2024-03-14 23:59:59', null,         '2024-03-10'),          -- ex 4, is -1
 (4, 4, '2024-03-10', '2024-03-16',          null,         '2024-04-01',          null,         '2024-03-10'),          -- sent; is 17
 (5, 1, null,         '2024-03-16',          null,         '2024-03-15',          null,         '2024-03-17 12:00:00'), -- rv 2
 (6, 4, null,         '2024-03-14 23:59:59', null,         '2024-03-15 08:00:00', null,         null),                  -- ex -1, is 0
 (7, 1, null, null, null, null, null,         '2024-03-14'),          -- rv -1
 (8, 1, null, null, null, null, '2024-03-12', '2024-03-13'),          -- received
 (9, 1, null, null, null, null, null,         '2024-03-18'),          -- rv 3
 (10, 1, null, null, null, null, null,        '2024-02-29 10:00:00'), -- rv -15
 (11, 0, null, null, null, null, null,        null);

create table warn (id integer primary key, billtype integer, warndate text, revdate text);
insert into warn values
 (1, 0, '2024-03-20',          '2024-03-16'),          -- warn 5, rev 1
 (2, 0, '2024-03-16 09:00:00', '2024-03-01'),          -- warn 1, rev -14
 (3, 1, '2024-03-01',          '2024-03-25'),          -- warn -14, rev 10
 (4, 1, '2024-03-17',          null),                  -- warn 2
 (5, 0, null,                  '2024-03-15 22:00:00'), -- rev 0
 (6, 1, '2024-03-18',          '2024-03-14');          -- warn 3, rev -1
create table u (id integer primary key, useflag integer, notqty numeric, billdate text, by_customer text);
insert into u values
 (1, 0, 5, '2024-03-10 08:00:00', '客户甲'),
 (2, 0, 0, '2024-03-12 09:00:00', '客户乙'),
 (3, 1, 2, '2024-03-11',          '客户丙'),
 (4, 0, 1, '2024-03-01',          '客户丁'),
 (5, 0, 3, null,                  null),
 (6, 0, 2, '2024-03-09',          '客户己');

create table cust (id integer primary key, name text, phone text, namecode text, by_refercustomer text,
                   birthday text, useflag integer);
insert into cust values
 (1, '张三', '13800001111', 'ZS', '李四', '1990-03-17',          0),
 (2, '李四', '13900002222', 'LS', '张三', '1985-03-15 00:00:00', 0),
 (3, '王五', null,          'WW', null,   '2000-03-18',          0),
 (4, '赵六', '13800001111', 'ZL', '王五', '1992-03-14',          0),
 (5, '孙七', '0101234',     'SQ', '张三', '1995-03-16',          1),
 (6, '周八', '1388',        'ZB', '',     null,                  0),
 (7, '吴九', '020',         'WJ', '李四', '1999-01-02',          0),
 (8, '郑十', null,          'ZZ', null,   '1980-12-31 00:00:00', 0),
 (9, '钱一', '555',         'QY', null,   '2004-02-29',          0);

create table goods (id integer primary key, goodsid integer, namecode text, goodsmodal text, by_namecode text,
                    by_goodsmodal text, price numeric, outprice numeric, by_provider text, by_goodsno text,
                    by_goodsname text, height numeric, width numeric, by_calctype text, content text, remark text);
insert into goods values
 (1, 10, 'GGP', '钢板',   'GGP', '钢板',   12.5, 20,   '供应商甲', 'G001', '广告牌', 1.2,  2.4,  '面积', '内容1', '备注1'),
 (2, 20, 'DXZ', '铝板',   'DXZ', '铝板',   8,    15.5, '供应商乙', 'G002', '灯箱字', 0.5,  0.5,  '个数', '内容2', null),
 (3, 30, 'YKL', null,     'YKL', null,     30,   45,   null,       'G003', '亚克力', null, null, '面积', null,    null),
 (4, 40, 'GB',  '亚克力', 'GB',  '亚克力', 3,    6,    '供应商甲', 'G004', '钢板',   1,    1,    '面积', '内容4', '备注4');

create table staff (id integer primary key, staffdepartmentid integer, name text);
insert into staff values (1, 3, '甲'), (2, 7, '乙'), (3, 5, '丙');

create table period (id integer primary key, startdate text, enddate text);
insert into period values
 (1, '2024-03-15 10:30:00', '2024-03-15 10:30:00'),
 (2, '2024-03-01',          '2024-03-16'),
 (3, '2024-03-15 10:30:01', '2024-04-01'),
 (4, '2024-01-01 00:00:00', '2024-12-31 23:59:59'),
 (5, null,                  '2025-01-01'),
 (6, '2024-03-01',          '2024-03-15');

-- Business orders under the names the order windows' fragments use: the order view (as a
-- table), its lines with their products, the staff of each order and who sees which department.
create table v_ss_service (serviceid integer primary key, billcode text, billstate integer, billdate text, departmentid integer,
                           salesmanid integer, factamt numeric, by_referpayamt numeric, totalqty numeric, by_customer text,
                           by_customercode text, linkman text, phone text, adr text, remark text, by_source text, by_sourcecode text,
                           by_priority text, by_prioritycode text, chargetype integer);
insert into v_ss_service values
 (1, 'YW0001', 0, '2024-03-15 09:00:00', 1, 7, 100, 100, 2, '闽江饮料', 'KH0001', '陈经理', '0591-11', '仓山区', 'O''Brien', '电话', 'DH', '加急', 'JJ', 1),
 (2, 'YW0002', 2, '2024-03-01 12:00:00', 2, 8, 50,  20,  3, '鼓楼文体', 'KH0002', '林科长', '0591-22', '鼓楼区', null, '上门', 'SM', '普通', 'PT', 0),
 (3, 'YW0003', 6, '2024-02-29 23:59:59', 1, 7, 30,  0,   1, '万达广场', 'KH0003', '黄主任', '0591-33', '台江区', '100%满意', null, null, null, null, 0),
 (4, 'BJ0004', 5, '2023-03-15 10:00:00', 3, 7, 0,   0,   0, 'O''Neil', 'KH0004', '吴店长', '0591-44', '晋安区', null, '电话', 'DH', null, null, 0);
create table ss_servicedetail (servicedetailid integer primary key, serviceid integer, goodsid integer, content text, texture text,
                               remark text, designid integer, acreage numeric, qty numeric);
insert into ss_servicedetail values
 (1, 1, 1, '门头招牌', '亚克力', '加急',     3,    1.5,  2),
 (2, 1, 2, '灯箱',     '铝板',   null,       null, 2,    1),
 (3, 2, 2, '门头',     '钢板',   '夜间安装', 5,    0.5,  4),
 (4, 3, 1, '写真',     null,     null,       3,    null, 1);
create table aa_goods (goodsid integer primary key, tablecode text, name text, namecode text);
insert into aa_goods values (1, 'CP0001', '亚克力招牌', 'YKLZP'), (2, 'CP0102', '灯箱布', 'DXB');
create table ss_staffdetail (staffdetailid integer primary key, serviceid integer, typeflag integer, staffid integer);
insert into ss_staffdetail values (1, 1, 2, 4), (2, 2, 0, 4), (3, 2, 2, 6), (4, 3, 3, 4), (5, 4, 1, 6);
create table aa_staffdepartment (staffid integer, departmentid integer);
insert into aa_staffdepartment values (7, 1), (7, 3), (8, 2);
create table aa_staff (staffid integer primary key, name text, namecode text);
insert into aa_staff values (3, '李设计', 'LSJ'), (5, '陈设计', 'CSJ');
)sql";

// A small table for tests that write. It drops and rebuilds itself, so it can be run before each
// data row on the shared connection and no row sees what another changed. Rows 1 and 3 share
// viewcnt 5, which gives grouping and correlated tests a pair, and row 2 has the null remark and
// the zero count.
const char *const kNotes = R"sql(
drop table if exists note;
create table note (id integer primary key, title text, viewcnt integer, remark text);
insert into note values (1, '通知', 5, '备注'), (2, '公告', 0, null), (3, '新闻', 5, 'x');
)sql";

// One fragment the client sends, completed into a statement: prefix + fragment + suffix.
struct FormCase {
    // Has to equal a line of the fragment list character for character, blanks at both ends
    // included, because everyListedFragmentHasACase() looks it up by its whole text.
    const char *fragment;
    // The three parts are joined with nothing in between, so any blank the statement needs must be
    // in one of them. " 1=1" follows "where" directly, while "a.serviceid>0" needs a prefix that
    // ends in a blank.
    const char *prefix;
    // Also holds the value the user would have typed. With the fragment ending in "between 0 and
    // ", the suffix "3)" supplies the number of days and closes the bracket that the fragment
    // opened.
    const char *suffix;
    // Rows in the form of Result::rows, in the order the statement returns them. An empty string
    // means that the statement must run and return nothing, as for serviceid<0.
    const char *expected;
    // Left null, the names are not compared at all. Given, they are matched as a whole: "top 1
    // aa.price" has to name its column "price", without the table alias.
    const char *header = nullptr; // column names, when the case is about them
    // Needs the full form that at() reads. Another clock shows what the default one cannot: at
    // 2024-03-31 23:59:59 one month back has no 31st, so dateadd clamps it to 29 February and the
    // first day of last month is still 2024-02-01.
    const char *now = nullptr;    // the clock, when not kDefaultNow
};

// The birthday condition falls into pieces wherever the client inserts the number of days. Macros
// are used so that the compiler can paste them to the literals around them. This piece moves the
// birthday into the current year and opens the test from today to today plus n days.
#define BIRTHDAY_A                                                                                                     \
    "a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate(),23)),a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+"
// The second half of the test moves the birthday into the year of today plus n days. It is needed
// at a year end: on 2024-12-30 with n = 3 the window runs to 2025-01-02, and a birthday on 2
// January becomes 2024-01-02 in the first half, outside it, but 2025-01-02 here, inside it.
#define BIRTHDAY_B ",23) or dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate()+"
// Closes the inner conversion and opens the last window. On 2023-02-27 a birthday of 2004-02-29 is
// moved to 2023-02-28, since that year has no 29th, and so falls between 27 February and 2 March;
// that is why cust row 9 is expected there.
#define BIRTHDAY_C ",23)),a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+"
// Ends in a blank, because the fragment after it starts with a letter. With the default clock the
// window is 15 to 18 March: cust rows 1, 2 and 3 fall in it, row 4 was a day earlier, row 5 has
// useflag 1 and row 6 has no birthday.
#define BIRTHDAY_HEAD "select a.id from cust a where "

// The limit of 50 is far above the two rows that GOODS_JOIN lets through, so these cases judge the
// column list and the order, not the cut. Columns of both a and b appear, and each must come back
// under its bare name.
#define TOP50_OUT                                                                                                      \
    "top 50 a.outprice,a.by_provider,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,b.billdate"
#define TOP50_PRICE                                                                                                    \
    "top 50 a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,b.billdate,b.by_customer"
// Sorts by the date in u, newest first: row 2 has 2024-03-12 and row 1 has 2024-03-10, so the
// expected text starts with the goods of row 2. A limit applied before the sorting, or an ORDER BY
// lost on the way, would show here.
#define GOODS_JOIN " from goods a join u b on b.id=a.id where a.id in (1,2) order by b.billdate desc"

// Holds everything up to the number of days, so that the closing part of the condition can be
// tested as a fragment in its own right. Rows 1, 5 and 6 are 1, 0 and -1 days away and stay; row 2
// is overdue as well but its notqty is 0, and row 3 has useflag 1.
#define REV_HEAD                                                                                                       \
    "select a.id from warn a join u b on b.id=a.id where 1=1 and b.useflag=0 and ((datediff(d,convert(nvarchar,getdate(),23),a.revdate) between 0 and 2"
// Same split for the orders. Rows 5, 7 and 10 are 2, -1 and -15 days away and still open, so they
// are expected; row 9 is 3 days away, one too many, and row 8 has its rv_rvdate set.
#define RV_HEAD                                                                                                        \
    "select a.id from ord a where a.billstate=1 and rv_rvdate is null and ((datediff(d,convert(nvarchar,getdate(),23),a.rv_orderdate) between 0 and 2"
// With billtype 1, rows 3 and 4 are -14 and 2 days away and match, while row 6 at 3 days does not.
// The overdue branch is what lets row 3 in.
#define WARN1_HEAD                                                                                                     \
    "select a.id from warn a where a.billtype=1 and ((datediff(d,convert(nvarchar,getdate(),23),a.warndate) between 0 and 2"

// Ends right after "where". Fragments that begin with a blank follow it directly, the ones that
// begin with "and" need " 1=1" in between, and the rest need a single blank.
#define ORDERS_WHERE "select a.serviceid from v_ss_service a where"
// Returns line ids, not order ids, so the expected numbers mean rows of ss_servicedetail. The
// inner join drops orders without lines, such as order 4, and the left join would keep a line
// whose product is not listed.
#define LINES_WHERE                                                                                                    \
    "select b.servicedetailid from v_ss_service a join ss_servicedetail b on a.serviceid=b.serviceid left join aa_goods c on b.goodsid=c.goodsid where 1=1"
// Order 4 has no lines, and the left join gives it a null acreage that sum() skips. The names in
// the fragments are unqualified where only the order has such a column; remark exists on both
// sides, so there it is written a.remark. Orders 1 and 2 together give 1.5 + 2 + 0.5 = 4.0.
#define AREA_SUM "select sum(b.acreage) as t_acreage from v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid"

// The expected ids can be checked by hand against kFixture. Month(senddate)=Month(getdate()), for
// example, gives 1;3;4;6: row 3 is from March 2023 and still counts, as the year is not asked for,
// and row 2 has no date. Many statements have no ORDER BY, so the order is the one in which SQLite
// reads the tables, and adding an index or a row to the fixture can change it.
const FormCase kForms[] = {
    // Current month, by Year() and Month().
    {" Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())", "select id from bill where", "", "1;2;3"},
    {"Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())", "select id from bill where ", "", "1;2;3"},
    {" and Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())", "select id from bill where 1=1", "", "1;2;3"},
    {" and Year(a.billdate)=Year(getdate()) and Month(a.billdate)=Month(getdate())", "select a.id from bill a where 1=1", "", "1;2;3"},
    {" and (Year(a.createdate)=Year(getdate())and Month(a.createdate)=Month(getdate()))", "select a.id from bill a where 1=1", "", "1;2;3;4;6"},
    {"(Year(a.createdate)=Year(getdate())and Month(a.createdate)=Month(getdate()))", "select a.id from bill a where ", "", "1;2;3;4;6"},
    {" and Month(senddate)=Month(getdate()))", "select id from bill where (1=1", "", "1;3;4;6"},
    // Due dates: days from today, ignoring the time of day.
    {" a.billstate=4 and a.ex_senddate is null and (datediff(d,convert(nvarchar,getdate(),23),a.ex_orderdate) between 0 and ", "select a.id from ord a where", "3)", "1;2"},
    {" a.billstate=4 and a.ex_senddate is null and datediff(d,convert(nvarchar,getdate(),23),a.ex_orderdate)<0", "select a.id from ord a where", "", "6"},
    {" a.billstate=4 and a.is_installdate is null and (datediff(d,convert(nvarchar,getdate(),23),a.is_orderdate) between 0 and ", "select a.id from ord a where", "3)", "1;6"},
    {" a.billstate=4 and a.is_installdate is null and datediff(d,convert(nvarchar,getdate(),23),a.is_orderdate)<0", "select a.id from ord a where", "", "3"},
    {"a.billstate=1 and rv_rvdate is null and ((datediff(d,convert(nvarchar,getdate(),23),a.rv_orderdate) between 0 and ", "select a.id from ord a where ", "2) or (datediff(d,convert(nvarchar,getdate(),23),a.rv_orderdate)<0))", "5;7;10"},
    {") or (datediff(d,convert(nvarchar,getdate(),23),a.rv_orderdate)<0))", RV_HEAD, "", "5;7;10"},
    {"a.billtype=0 and ((datediff(d,convert(nvarchar,getdate(),23),a.warndate) between 0 and ", "select a.id from warn a where ", "2) or (datediff(d,convert(nvarchar,getdate(),23),a.warndate)<0))", "2"},
    {"a.billtype=1 and ((datediff(d,convert(nvarchar,getdate(),23),a.warndate) between 0 and ", "select a.id from warn a where ", "2) or (datediff(d,convert(nvarchar,getdate(),23),a.warndate)<0))", "3;4"},
    {") or (datediff(d,convert(nvarchar,getdate(),23),a.warndate)<0))", WARN1_HEAD, "", "3;4"},
    {" and b.useflag=0 and ((datediff(d,convert(nvarchar,getdate(),23),a.revdate) between 0 and ", "select a.id from warn a join u b on b.id=a.id where 1=1", "2) or (datediff(d,convert(nvarchar,getdate(),23),a.revdate)<0)) and b.notqty>0", "1;5;6"},
    {") or (datediff(d,convert(nvarchar,getdate(),23),a.revdate)<0)) and b.notqty>0", REV_HEAD, "", "1;5;6"},
    // Codes: text + text concatenates; a null operand gives null.
    {" a.by_namecode+dbo.aa_getnamecode(a.by_goodsmodal) like '%", "select a.id from goods a where", "ZLB%'", "2"},
    {" a.namecode+dbo.aa_getnamecode(a.goodsmodal) like '%", "select a.id from goods a where", "PGB%'", "1"},
    {"%' or dbo.aa_getnamecode(a.by_refercustomer) like '%", "select a.id from cust a where a.name like '%ZS", "ZS%'", "2;5"},
    {"%' or name+phone like '%", "select id from cust where name like '%138", "138%'", "1;4;6"},
    {"%' or namecode+phone like '%", "select id from cust where namecode like '%S1", "S1%'", "1;2"},
    // Day of a datetime compared as text "yyyy-mm-dd".
    {" and (convert(nvarchar,a.billdate,23)>='", "select a.id from bill a where 1=1", "2024-03-14')", "1;2"},
    {" and (convert(nvarchar,a.by_empdate,23)='", "select a.id from bill a where 1=1", "2024-03-14')", "2"},
    {" and (convert(nvarchar,a.by_empdate,23)>='", "select a.id from bill a where 1=1", "2024-03-14')", "1;2;6"},
    {" and (convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate(),23))", "select a.id from bill a where 1=1", "", "1;3"},
    {" and (convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate()-1,23))", "select a.id from bill a where 1=1", "", "2;6"},
    {" and (convert(nvarchar,a.empdate,23)>='", "select a.id from bill a where 1=1", "2024-03-14')", "1;2;6"},
    {" and (convert(nvarchar,a.updatetime,23)>='", "select a.id from bill a where 1=1", "2024-03-14')", "1;2;6"},
    {" and convert(nvarchar(20),a.senddate,23)=convert(nvarchar(20),getdate(),23))", "select a.id from bill a where (1=1", "", "1;6"},
    {" and convert(nvarchar,a.billdate,23)<=", "select a.id from bill a where 1=1", "'2024-03-01'", "3;4;5"},
    {" and convert(nvarchar,a.billdate,23)<='", "select a.id from bill a where 1=1", "2024-03-01'", "3;4;5"},
    {" and convert(nvarchar,a.billdate,23)='", "select a.id from bill a where 1=1", "2024-03-14'", "2"},
    {" and convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)", "select a.id from bill a where 1=1", "", "1"},
    {" and convert(nvarchar,a.billdate,23)>='", "select a.id from bill a where 1=1", "2024-03-14'", "1;2"},
    {" and convert(nvarchar,a.empdate,23)<='", "select a.id from bill a where 1=1", "2024-03-13'", "3;4"},
    {" and convert(nvarchar,a.empdate,23)='", "select a.id from bill a where 1=1", "2024-03-13'", "3"},
    {" and convert(nvarchar,a.empdate,23)>='", "select a.id from bill a where 1=1", "2024-03-15'", "1;6"},
    {" and convert(nvarchar,a.rv_rvdate,23)>='", "select a.id from bill a where 1=1", "2024-03-15'", "1;6"},
    {" and convert(nvarchar,aa.empdate,23)<='", "select aa.id from bill aa where 1=1", "2024-03-13'", "3;4"},
    {" and convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)", "select id from bill where 1=1", "", "1"},
    {" and convert(nvarchar,senddate,23)=convert(nvarchar,getdate(),23))", "select id from bill where (1=1", "", "1;6"},
    {" and convert(nvarchar,senddate,23)=convert(nvarchar,getdate()-1,23))", "select id from bill where (1=1", "", "4"},
    {" and convert(varchar,a.empdate,23)>='", "select a.id from bill a where 1=1", "2024-03-14'", "1;2;6"},
    {" convert(nvarchar,a.billdate,23)>=", "select a.id from bill a where", "'2024-03-14'", "1;2"},
    {" convert(nvarchar,a.empdate,23) like '%", "select a.id from bill a where", "-14%'", "2"},
    {" convert(nvarchar,a.rv_rvdate,23) like '%", "select a.id from bill a where", "02-29%'", "4"},
    {"' and convert(nvarchar,a.billdate,23)<'", "select a.id from bill a where convert(nvarchar,a.billdate,23)>='2024-03-01", "2024-03-15'", "2;3"},
    {"' and convert(nvarchar,a.billdate,23)<='", "select a.id from bill a where convert(nvarchar,a.billdate,23)>='2024-03-01", "2024-03-15'", "1;2;3"},
    {"' and convert(nvarchar,a.by_empdate,23)<'", "select a.id from bill a where (convert(nvarchar,a.by_empdate,23)>='2024-03-14", "2024-03-16')", "1;2"},
    {"' and convert(nvarchar,a.empdate,23)<'", "select a.id from bill a where convert(nvarchar,a.empdate,23)>='2024-03-01", "2024-03-14'", "3"},
    {"' and convert(nvarchar,a.empdate,23)<='", "select a.id from bill a where convert(nvarchar,a.empdate,23)>='2024-03-01", "2024-03-14'", "2;3"},
    {"' and convert(nvarchar,a.rv_rvdate,23)<='", "select a.id from bill a where convert(nvarchar,a.rv_rvdate,23)>='2024-03-14", "2024-03-15'", "1;2"},
    {"' and convert(nvarchar,a.updatetime,23)<='", "select a.id from bill a where convert(nvarchar,a.updatetime,23)>='2024-01-01", "2024-03-13'", "3;4"},
    {"' and convert(varchar,a.empdate,23)<='", "select a.id from bill a where convert(varchar,a.empdate,23)>='2024-03-14", "2024-03-16'", "1;2;6"},
    {"(convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate(),23))", "select a.id from bill a where ", "", "1;3"},
    {"(convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate()-1,23))", "select a.id from bill a where ", "", "2;6"},
    {"convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)", "select a.id from bill a where ", "", "1"},
    {"convert(nvarchar,a.billdate,23)>='", "select a.id from bill a where ", "2024-03-14'", "1;2"},
    {"convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate(),23)", "select a.id from bill a where ", "", "1;3"},
    {"convert(nvarchar,billdate,23) like '%", "select id from bill where ", "03-1%'", "1;2;5"},
    {"convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)", "select id from bill where ", "", "1"},
    {"convert(nvarchar,empdate,23) like '%", "select id from bill where ", "2024-03-1%'", "1;2;3;6"},
    // Periods compared as "yyyy-mm-dd hh:mm:ss" texts (a bare date reads as its midnight).
    {"convert(nvarchar(20),startdate,20)<=convert(nvarchar(20),getdate(),20) and convert(nvarchar(20),enddate,20)>=convert(nvarchar(20),getdate(),20)", "select id from period where ", "", "1;2;4"},
    // Birthdays within the next 3 days, across a year end and on 29 February.
    {BIRTHDAY_A, BIRTHDAY_HEAD, "3" BIRTHDAY_B "3" BIRTHDAY_C "3,23))", "1;2;3"},
    {BIRTHDAY_A, BIRTHDAY_HEAD, "3" BIRTHDAY_B "3" BIRTHDAY_C "3,23))", "7;8", nullptr, "2024-12-30 10:00:00"},
    {BIRTHDAY_A, BIRTHDAY_HEAD, "3" BIRTHDAY_B "3" BIRTHDAY_C "3,23))", "9", nullptr, "2023-02-27 10:00:00"},
    {BIRTHDAY_B, BIRTHDAY_HEAD BIRTHDAY_A "3", "3" BIRTHDAY_C "3,23))", "1;2;3"},
    {BIRTHDAY_B, BIRTHDAY_HEAD BIRTHDAY_A "3", "3" BIRTHDAY_C "3,23))", "7;8", nullptr, "2024-12-30 10:00:00"},
    {BIRTHDAY_C, BIRTHDAY_HEAD BIRTHDAY_A "3" BIRTHDAY_B "3", "3,23))", "1;2;3"},
    // Select-list expressions keep their text as the column name unless they have an alias.
    {"convert(nvarchar(10),dateadd(day,-1,cast(convert(nvarchar(7),getdate(),120) + '-01' as datetime)),120) ", "select ", "", "2024-02-29",
     "convert(nvarchar(10),dateadd(day,-1,cast(convert(nvarchar(7),getdate(),120) + '-01' as datetime)),120)"},
    {"convert(nvarchar(10),dateadd(day,-1,cast(convert(nvarchar(7),getdate(),120) + '-01' as datetime)),120) ", "select ", "as lastday", "2023-12-31",
     "lastday", "2024-01-10 08:00:00"},
    {"convert(nvarchar(7),dateadd(month,-1,getdate()),120) + '-01' ", "select ", "as firstday", "2024-02-01", "firstday"},
    {"convert(nvarchar(7),dateadd(month,-1,getdate()),120) + '-01' ", "select ", "as firstday", "2024-02-01", "firstday", "2024-03-31 23:59:59"},
    {"convert(nvarchar(7),dateadd(month,-1,getdate()),120) + '-01' ", "select ", "", "2023-12-01",
     "convert(nvarchar(7),dateadd(month,-1,getdate()),120) + '-01'", "2024-01-10 08:00:00"},
    {"dbo.aa_getnewprice(goodsid)", "select ", " from goods where id=2", "40.5", "dbo.aa_getnewprice(goodsid)"},
    // TOP becomes a limit after the ORDER BY; plain columns keep their own names.
    {"top 1 ", "select ", "price from goods order by price desc", "30", "price"},
    {"top 1 *", "select ", " from staff order by staffdepartmentid desc", "2|7|乙", "id|staffdepartmentid|name"},
    {"top 1 aa.price", "select ", " from goods aa where aa.goodsid=20", "8", "price"},
    {"top 1 staffdepartmentid", "select ", " from staff order by staffdepartmentid desc", "7", "staffdepartmentid"},
    {"top 10 *", "select id from (select ", " from ord order by id desc) x order by id", "2;3;4;5;6;7;8;9;10;11"},
    {TOP50_OUT, "select ", GOODS_JOIN,
     "15.5|供应商乙|G002|灯箱字|铝板|0.5|0.5|个数|内容2|NULL|2024-03-12 09:00:00;"
     "20|供应商甲|G001|广告牌|钢板|1.2|2.4|面积|内容1|备注1|2024-03-10 08:00:00",
     "outprice|by_provider|by_goodsno|by_goodsname|by_goodsmodal|height|width|by_calctype|content|remark|billdate"},
    {TOP50_PRICE, "select ", GOODS_JOIN,
     "8|G002|灯箱字|铝板|0.5|0.5|个数|内容2|NULL|2024-03-12 09:00:00|客户乙;"
     "12.5|G001|广告牌|钢板|1.2|2.4|面积|内容1|备注1|2024-03-10 08:00:00|客户甲",
     "price|by_goodsno|by_goodsname|by_goodsmodal|height|width|by_calctype|content|remark|billdate|by_customer"},
    {"top 50 price", "select ", " from goods order by price desc", "30;12.5;8;3"},
    {"top 50", "select ", " id from goods where id>2 order by id", "3;4"},
    // Business orders: the combined conditions, both ends of a date range included, a date
    // with its time of day inside its day.
    {" and (convert(nvarchar,a.billdate,23)>='2024-03-01' and convert(nvarchar,a.billdate,23)<='2024-03-15')", ORDERS_WHERE " 1=1", "", "1;2"},
    {" and (convert(nvarchar,a.billdate,23)>='2024-02-29' and convert(nvarchar,a.billdate,23)<='2024-02-29')", ORDERS_WHERE " 1=1", "", "3"},
    {" and (a.billcode like '%YW%')", ORDERS_WHERE " 1=1", "", "1;2;3"},
    {" and (a.billstate=6)", ORDERS_WHERE " 1=1", "", "3"},
    {" and (a.by_customer like '%O''Neil%' or a.by_customercode like '%O''Neil%')", ORDERS_WHERE " 1=1", "", "4"},
    {" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.designid=3)", ORDERS_WHERE " 1=1", "", "1;3"},
    {" and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=2 and y.staffid=4)", ORDERS_WHERE " 1=1", "", "1"},
    {" and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=0 and y.staffid=4)", ORDERS_WHERE " 1=1", "", "2"},
    {" and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid where x.serviceid=a.serviceid and xx.tablecode like '%0102%')",
     ORDERS_WHERE " 1=1", "", "1;2"},
    {" and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid where x.serviceid=a.serviceid and (xx.name like '%招牌%' or xx.namecode like '%招牌%'))",
     ORDERS_WHERE " 1=1", "", "1;3"},
    {" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.texture like '%钢%')", ORDERS_WHERE " 1=1", "", "2"},
    {" and (a.factamt<>a.by_referpayamt)", ORDERS_WHERE " 1=1", "", "2;3"},
    // ... and their line fragment, over the order, its lines (b) and their products (c).
    {" and (b.designid=3)", LINES_WHERE, "", "1;4"},
    {" and (c.tablecode like '%0102%')", LINES_WHERE, "", "2;3"},
    {" and (c.name like '%YKL%' or c.namecode like '%YKL%')", LINES_WHERE, "", "1;4"},
    {" and (b.remark like '%安装%')", LINES_WHERE, "", "3"},
    // Quick searches with the stage or range suffix; a text holding a quote or a wildcard.
    {" 1=1", ORDERS_WHERE, " and a.billstate=0", "1"},
    {" exists (select 1 from ss_servicedetail x where a.serviceid=x.serviceid and (x.content like '%门头%'))", ORDERS_WHERE, " and a.billstate=0", "1"},
    {" exists (select 1 from ss_servicedetail x left join aa_staff y on x.designid=y.staffid where a.serviceid=x.serviceid and (y.name like '%陈%' or y.namecode like '%陈%'))",
     ORDERS_WHERE, " and billstate<6", "2"},
    {" a.remark like '%100%%' ", ORDERS_WHERE, " and a.serviceid>0", "3"},
    {" a.remark like '%O''B%' ", ORDERS_WHERE, " and convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)", "1"},
    {"a.factamt<>a.by_referpayamt", ORDERS_WHERE " ", "", "2;3"},
    {"a.serviceid>0", ORDERS_WHERE " ", "", "1;2;3;4"},
    {"billstate<6", ORDERS_WHERE " ", "", "1;2;4"},
    {"serviceid<0", ORDERS_WHERE " ", "", ""},
    // The visibility restrictions the lists append.
    {" and exists(select 1 from aa_staffdepartment aa where aa.departmentid=a.departmentid and aa.staffid=7)", ORDERS_WHERE " billstate<6", "", "1;4"},
    {" and (a.salesmanid=7)", ORDERS_WHERE " 1=1", "", "1;3;4"},
    {" and exists(select 1 from ss_servicedetail aa where aa.serviceid=a.serviceid and aa.designid=5)", ORDERS_WHERE " 1=1", "", "2"},
    {" and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and (aa.typeflag=2 or aa.typeflag=3) and aa.staffid=4)",
     ORDERS_WHERE " 1=1", "", "1;3"},
    {" and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (0,1) and aa.staffid=6)", ORDERS_WHERE " 1=1", "", "4"},
    // The order query's sums: the area over a left join (unqualified names resolve to the
    // order), the quantities and amounts over the order view written with its trailing blank.
    {" (billcode like '%YW%' or (by_customer like '%YW%' or by_customercode like '%YW%') or linkman like '%YW%' or phone like '%YW%' or adr like '%YW%' or (by_source like '%YW%' or by_sourcecode like '%YW%') or (by_priority like '%YW%' or by_prioritycode like '%YW%') or a.remark like '%YW%')",
     AREA_SUM " where", " and billstate<6", "4.0"},
    {"convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)", AREA_SUM " where ", "", "3.5"},
    {"Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())", AREA_SUM " where ", "", "4.0"},
    {"v_ss_service a ", "select sum(a.totalqty) as t_totalqty,sum(a.factamt) as t_factamt,sum(a.by_referpayamt) as t_by_referpayamt from ",
     " where a.factamt<>a.by_referpayamt", "4|80|20", "t_totalqty|t_factamt|t_by_referpayamt"},
    {"serviceid<0", "select sum(a.factamt) as t_factamt from v_ss_service a where ", "", "NULL"},
    // A receipt's amount by its kind.
    {"case a.chargetype when 1 then a.factamt else a.totalqty end as amt", "select a.serviceid,", " from v_ss_service a where a.billstate<6 order by a.serviceid",
     "1|100;2|3;4|0", "serviceid|amt"},
};

// Qt Test runs the private slots in the order of their declaration, and a slot named with _data
// feeds the one of the same name row by row. Most tests share one connection and one clock. Tests
// that need their own tables or count clock readings build a separate Db, so that the shared
// fixture stays as it is.
class TestDialect : public QObject
{
    Q_OBJECT

private:
    // Read through the lambda in functions() at the time a statement runs, not when the functions
    // are registered. Assigning it is therefore enough to move getdate() for the next statement.
    QDateTime clock_;
    // The shared connection, made in initTestCase() and closed in cleanupTestCase(). Its functions
    // point back to this object, so it must not outlive it.
    std::unique_ptr<Db> db_;

    DialectFunctions functions()
    {
        DialectFunctions f;
        // Captures this and not the value, so a Db built from these functions follows later
        // changes of clock_. A copy of the time taken here would freeze getdate() and the cases
        // with a clock of their own would fail.
        f.now = [this] { return clock_; };
        f.nameCode = fakeNameCode;
        return f;
    }

    // Translates and runs; a translation error or an SQLite error fails the test.
    Result translated(const QString &statement)
    {
        // Declared outside the try block because the text is needed again below, to be run and to
        // be shown when running fails.
        QString sql;
        try {
            sql = translate(statement);
        } catch (const DialectError &e) {
            // The failure is handed back as a Result instead of being reported here: the Qt Test
            // macros leave a function with a plain return, which a function that returns a value
            // cannot do. The caller's check of r.ok then fails the test, and the prefix tells a
            // refused translation from an SQLite error.
            Result r;
            r.error = QStringLiteral("translate: %1").arg(e.text());
            return r;
        }
        Result r = db_->run(sql);
        // Adds the translated text to the message, since an SQLite error speaks about that text
        // and not about the statement in the table.
        if (!r.ok)
            r.error += QStringLiteral("\n  translated: %1").arg(sql);
        return r;
    }

private slots:
    void initTestCase()
    {
        // init() has not run yet at this point, so the clock is set here as well, before anything
        // on the new connection could read it.
        clock_ = at(QString::fromLatin1(kDefaultNow));
        db_ = std::make_unique<Db>(functions());
        // The fixture is written in SQLite's own language and goes in without translation, so a
        // mistake of the adapter cannot distort the data it is judged by. Comparing the error text
        // with an empty one prints SQLite's message when it fails, and a failure here keeps the
        // tests from running.
        QCOMPARE(db_->exec(QString::fromUtf8(kFixture)), QString());
    }

    // Runs before every data row, so a case that moved the clock, such as the one at 2024-12-30,
    // leaves no trace in the next.
    void init() { clock_ = at(QString::fromLatin1(kDefaultNow)); }

    // Every fragment of the client, completed into a statement, returns the rows the original database would.
    void clientForms_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("header");
        int n = 0;
        // Turns each entry of kForms into one data row. The values are streamed in the order of
        // the columns added above, and Qt Test matches them by place and type, so a new column has
        // to be added in both places.
        for (const FormCase &c : kForms) {
            const QString fragment = QString::fromUtf8(c.fragment);
            // The running number keeps the names apart, since one fragment can have several cases,
            // such as the three of BIRTHDAY_A. It is padded to two digits, and the text is cut at
            // 60 characters. The fragment goes in with the last arg() call, so the percent signs
            // it holds are not taken for placeholders.
            const QString tag = QStringLiteral("%1: %2").arg(++n, 2, 10, QLatin1Char('0')).arg(fragment.left(60));
            QTest::newRow(tag.toUtf8().constData())
                << fragment << QString::fromUtf8(c.prefix) + fragment + QString::fromUtf8(c.suffix)
                << QString::fromLatin1(c.now ? c.now : kDefaultNow) << QString::fromUtf8(c.expected)
                << (c.header ? QString::fromUtf8(c.header) : QString());
        }
    }

    void clientForms()
    {
        QFETCH(QString, statement);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        QFETCH(QString, header);
        // Has to come before the statement runs, as that is when getdate() asks for the time.
        clock_ = at(now);
        const Result r = translated(statement);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Compares values, their number and their order in one go; a row too many fails as surely
        // as a wrong one.
        QCOMPARE(r.rows, expected);
        // An empty header means that the case is not about names. For an unnamed expression the
        // expected name is its own text without the blank at the end.
        if (!header.isEmpty())
            QCOMPARE(r.header, header);
    }

    // The list of the client's fragments (tests/fixtures/dialect-forms.txt) and the table above
    // stay in step. A missing list is a failure: without it nothing checks the client's forms.
    void everyListedFragmentHasACase()
    {
        // The source folder comes from the environment. When the variable is not set the path
        // starts at /tests, the file is not found, and the message shows where it was looked for.
        const QString path = qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/tests/fixtures/dialect-forms.txt");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("fragment list not found at %1").arg(path)));
        // A set, because several cases share a fragment and only its presence counts here. The
        // check goes one way: a listed fragment without a case fails, while a case whose fragment
        // is not listed goes unmentioned.
        QSet<QString> covered;
        for (const FormCase &c : kForms)
            covered.insert(QString::fromUtf8(c.fragment));
        int listed = 0;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (QString line : lines) {
            // Accepts a list saved with Windows line ends, where the carriage return would
            // otherwise hide the closing quote from the test below.
            if (line.endsWith(u'\r'))
                line.chop(1);
            // Lines that are not wrapped in double quotes are skipped, so the list can hold blank
            // lines and notes. The length is tested first because a single quote character both
            // starts and ends its line and would pass for an empty fragment.
            if (line.size() < 2 || !line.startsWith(u'"') || !line.endsWith(u'"'))
                continue;
            ++listed;
            // Takes what stands between the outer quotes as it is, with no unescaping and no
            // trimming: the line "top 1 " must match the fragment that ends in a blank.
            const QString fragment = line.mid(1, line.size() - 2);
            QVERIFY2(covered.contains(fragment), qPrintable(QStringLiteral("no case for fragment: %1").arg(line)));
        }
        // Guards against a list that opens but holds nothing usable, for which the loop would pass
        // without having compared anything.
        QVERIFY2(listed > 0, "the fragment list has no quoted lines");
    }

    // Each form on its own: "select <expression>" gives one value.
    void singleForms_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // The expression serves as the name of its row too, so a failure shows what was being
        // translated. The expected text is the value as SQLite prints it, with NULL spelled out.
        const auto row = [](const char *expression, const char *expected) {
            QTest::newRow(expression) << QString::fromUtf8(expression) << QString::fromUtf8(expected);
        };
        // The clock and national literals
        row("getdate()", "2024-03-15 10:30:00");
        row("GETDATE()", "2024-03-15 10:30:00");
        row("current_timestamp", "2024-03-15 10:30:00");
        row("N'中文'", "中文");
        row("N'it''s'", "it's");
        row("n'x'", "x");
        // convert to text: style 23 the date, 20/120 date and time, cut to the length
        row("convert(nvarchar,getdate(),23)", "2024-03-15");
        // The style gives the full "2024-03-15 10:30:00" and the length then keeps its first 7
        // characters. The client builds months this way.
        row("convert(nvarchar(7),getdate(),120)", "2024-03");
        row("convert(nvarchar(10),'2017-08-01 13:14:15',120)", "2017-08-01");
        row("convert(varchar(19),'2017-08-01',20)", "2017-08-01 00:00:00");
        // The text is read as a date and written again, so one-digit parts come back with two
        // digits and the missing seconds as 00. A plain cut of the text would have returned
        // "2017-8-1 9:05".
        row("convert(nvarchar(20),'2017-8-1 9:05',20)", "2017-08-01 09:05:00");
        row("convert(nvarchar(4),'2017-08-01',23)", "2017");
        row("convert(nvarchar,'2017-08-01 13:14:15',23)", "2017-08-01");
        // The day of a date as stored, and of what only looks like one.
        row("convert(nvarchar,'2024-02-29',23)", "2024-02-29");
        // The year 2023 has no 29 February, so the text does not count as a date and passes
        // through. Style 23 on a text does not fail for that, while Year('2024-02-30') and a cast
        // to datetime do, as the runtime errors below show.
        row("convert(nvarchar,'2023-02-29',23)", "2023-02-29");
        // The time at the end is what makes the pass-through visible: a real date would have lost
        // it. The next rows do the same with second 60, hour 24 and a letter in place of the
        // blank, each just past what counts as a time of day.
        row("convert(nvarchar,'2023-02-29 10:00:00',23)", "2023-02-29 10:00:00");
        row("convert(nvarchar,'2024-03-14 23:59:59',23)", "2024-03-14");
        row("convert(nvarchar,'2024-03-14 23:59:60',23)", "2024-03-14 23:59:60");
        row("convert(nvarchar,'2024-03-14 24:00:00',23)", "2024-03-14 24:00:00");
        row("convert(nvarchar,'2024-03-14x23:59:59',23)", "2024-03-14x23:59:59");
        row("convert(nvarchar,'0000-03-14',23)", "0000-03-14");
        row("convert(nvarchar,'2024-13-14',23)", "2024-13-14");
        // Both steps apply in turn: the time is dropped first, giving "2024-03-14", and then 7
        // characters are kept.
        row("convert(nvarchar(7),'2024-03-14 10:00:00',23)", "2024-03");
        row("convert(nvarchar(max),'2017-08-01 13:14:15',23)", "2017-08-01");
        row("convert(varchar(8),'2017-08-01 13:14:15',112)", "20170801");
        row("convert(varchar,'2017-08-01 13:14:15',108)", "13:14:15");
        row("convert(nvarchar,getdate()+3,23)", "2024-03-18");
        // Fifteen days back from 15 March is 29 February in a leap year; in any other year it
        // would be the 28th.
        row("convert(nvarchar,getdate()-15,23)", "2024-02-29");
        row("convert(nvarchar,'2017-08-01 13:14:15')", "2017-08-01 13:14:15");
        row("convert(nvarchar,'abc')", "abc");
        row("convert(nvarchar,'abc',23)", "abc");
        row("convert(nvarchar(2),N'中文字')", "中文");
        row("convert(nvarchar,12)", "12");
        row("convert(nvarchar,null,23)", "NULL");
        // convert and cast to numbers and datetimes
        row("convert(int,'12')+1", "13");
        // A number is cut off towards zero, not rounded, so 12.7 gives 12. Conversion to
        // decimal(18,0) further down does round, and 2.5 gives 3.
        row("convert(int,12.7)", "12");
        // The result is a real number, and SQLite prints it with its decimal point even when it is
        // whole.
        row("convert(float,'1.5')*2", "3.0");
        row("convert(decimal(10,2),3.14159)", "3.14");
        row("convert(decimal(18,0),2.5)", "3");
        row("convert(datetime,'2017-08-01')", "2017-08-01 00:00:00");
        row("convert(datetime,'20170801',112)", "2017-08-01 00:00:00");
        row("cast('2017-08-01' as datetime)", "2017-08-01 00:00:00");
        row("cast('2017-8-1 9:05' as datetime)", "2017-08-01 09:05:00");
        row("cast('2017-08-01 13:14:15.250' as datetime)", "2017-08-01 13:14:15");
        row("cast('2017/08/01' as datetime)", "2017-08-01 00:00:00");
        row("cast(null as datetime)", "NULL");
        // An empty text is a date of its own here, the start of 1900, while null stays null. A
        // text such as 'abc' is an error instead.
        row("cast('' as datetime)", "1900-01-01 00:00:00");
        row("cast('12' as int)+1", "13");
        row("cast('2.5' as float)", "2.5");
        // After the cast the left side is a text, so + joins. Without it a number would meet 'a',
        // which cannot be read as one.
        row("cast(12 as nvarchar)+'a'", "12a");
        row("cast(getdate() as nvarchar(10))", "2024-03-15");
        row("cast(getdate() as date)", "2024-03-15");
        // datediff counts boundaries: days ignore the time, months and years the smaller parts
        row("datediff(d,'2024-01-31 23:59:59','2024-02-01 00:00:00')", "1");
        row("datediff(day,'2023-12-31','2024-01-01')", "1");
        // Counts calendar days, so 22 hours backwards within one day give 0, while the row above
        // the group's start crosses midnight in one second and gives 1.
        row("datediff(dd,'2024-03-15 23:00','2024-03-15 01:00')", "0");
        row("datediff(d,'2024-03-15','2024-03-01')", "-14");
        // Passes over 29 February, so two days lie between the dates; the next row has the same
        // days in 2023 and gives 1.
        row("datediff(d,'2024-02-28','2024-03-01')", "2");
        row("datediff(d,'2023-02-28','2023-03-01')", "1");
        row("datediff(d,convert(nvarchar,getdate(),23),'2024-03-18 00:00:00')", "3");
        row("datediff(month,'2024-01-31','2024-02-01')", "1");
        row("datediff(mm,'2023-12-31 23:59:59','2024-01-01')", "1");
        row("datediff(m,'2024-01-01','2024-01-31')", "0");
        // The months are subtracted as year times 12 plus month, and the day plays no part: March
        // 2023 is exactly 12 before March 2024, even though the 16th is later than the 15th.
        row("datediff(month,'2024-03-15','2023-03-16')", "-12");
        row("datediff(year,'2023-12-31','2024-01-01')", "1");
        row("datediff(yy,'2024-01-01','2024-12-31')", "0");
        row("datediff(yyyy,'1990-03-17',getdate())", "34");
        row("datediff(d,null,getdate())", "NULL");
        // 2024-03-16 is a Saturday and the 17th a Sunday. One day apart gives one week because the
        // week is counted as starting on Sunday.
        row("datediff(week,'2024-03-16','2024-03-17')", "1");
        row("datediff(hour,'2024-03-15 10:59','2024-03-15 11:00')", "1");
        row("datediff(quarter,'2024-03-31','2024-04-01')", "1");
        // dateadd: months and years keep the day or clamp it to the month's end
        row("dateadd(month,1,'2017-01-31')", "2017-02-28 00:00:00");
        row("dateadd(month,1,'2016-01-31')", "2016-02-29 00:00:00");
        row("dateadd(m,-1,'2024-03-31 10:00:00')", "2024-02-29 10:00:00");
        // Thirteen months from December 2023 pass two year ends and land in January 2025, which
        // catches a month number that is wrapped just once.
        row("dateadd(mm,13,'2023-12-15')", "2025-01-15 00:00:00");
        row("dateadd(year,1,'2024-02-29')", "2025-02-28 00:00:00");
        // The 29th is kept because 2020 is a leap year as well; the row before goes to 2025 and is
        // clamped to the 28th.
        row("dateadd(yy,-4,'2024-02-29')", "2020-02-29 00:00:00");
        row("dateadd(yyyy,10,'2014-06-30 08:00:00')", "2024-06-30 08:00:00");
        row("dateadd(day,-1,'2024-03-01')", "2024-02-29 00:00:00");
        row("dateadd(d,1,'2023-12-31 23:59:59')", "2024-01-01 23:59:59");
        row("dateadd(dd,30,getdate())", "2024-04-14 10:30:00");
        row("dateadd(day,'2',getdate())", "2024-03-17 10:30:00");
        // The count is cut to whole units, so 1.9 days add one. With + on a date the fraction does
        // count, and getdate()+0.5 moves the time by 12 hours.
        row("dateadd(day,1.9,'2024-03-15')", "2024-03-16 00:00:00");
        row("dateadd(hour,-11,getdate())", "2024-03-14 23:30:00");
        row("dateadd(month,1,null)", "NULL");
        // Parts of a date
        row("Year('2017-08-01')", "2017");
        row("month('2017-08-01 10:00:00')", "8");
        row("DAY(getdate())", "15");
        row("Month(getdate())", "3");
        row("Year(null)", "NULL");
        // 2024-03-17 is a Sunday, so Sunday has number 1.
        row("datepart(weekday,'2024-03-17')", "1");
        // 2024 begins on a Monday. Its first week therefore has six days, and Sunday 7 January
        // already opens the second.
        row("datepart(week,'2024-01-07')", "2");
        // Renamed functions
        row("isnull(null,'x')", "x");
        row("isnull('a','x')", "a");
        row("len('abc')", "3");
        // Blanks at the end are not counted, unlike in SQLite's own length(), which would give 4.
        row("len('ab  ')", "2");
        // Counts characters, not the bytes of their UTF-8 form.
        row("len(N'中文')", "2");
        row("len(null)", "NULL");
        row("substring('abcdef',2,3)", "bcd");
        row("substring(N'中文字符',2,2)", "文字");
        // The text to look for comes first and the text to search second, the reverse of SQLite's
        // instr(), so the arguments have to change places. Positions start at 1.
        row("charindex('c','abcd')", "3");
        row("left('abcd',2)", "ab");
        // Binary + and -: the operand types decide
        row("'张'+'三'", "张三");
        // Two texts are joined even when both look like numbers. A number on either side is what
        // turns + into addition, as '12'+3 shows with 15.
        row("'12'+'3'", "123");
        row("'a'+null", "NULL");
        row("null+1", "NULL");
        row("getdate()+null", "NULL");
        row("1+2", "3");
        row("1.5+2", "3.5");
        row("'12'+3", "15");
        row("3+'12'", "15");
        row("'1.5'+1", "2.5");
        // The sum no longer fits into 64 bits and becomes a real number instead of wrapping round
        // to a negative one.
        row("9223372036854775807+1", "9.22337203685478e+18");
        row("getdate()+3", "2024-03-18 10:30:00");
        row("getdate()-1", "2024-03-14 10:30:00");
        row("3+getdate()", "2024-03-18 10:30:00");
        row("getdate()+0.5", "2024-03-15 22:30:00");
        // A text next to a number is read as a date when it has the form of one, and the number
        // then counts days; '12'+3 on the other hand is plain arithmetic. 28 February plus one is
        // the 29th in 2024.
        row("'2024-02-28'+1", "2024-02-29 00:00:00");
        row("'2023-12-31 23:00:00'+1", "2024-01-01 23:00:00");
        row("convert(nvarchar(7),getdate(),120)+'-01'", "2024-03-01");
        row("convert(nvarchar(7),getdate(),120) + '-01' + ' 00:00:00'", "2024-03-01 00:00:00");
        row("10-3", "7");
        row("'10'-3", "7");
        // Precedence and association
        row("10-2-3", "5");
        // The brackets have to survive the translation: without them the value would be 5, as in
        // the row before.
        row("10-(2-3)", "11");
        row("2+3*4", "14");
        row("(2+3)*4", "20");
        row("2*3+4*5", "26");
        row("-(2+3)*2", "-10");
        row("-1+2", "1");
        row("-(-3)", "3");
        // Two whole numbers divide to a whole number and the rest is dropped.
        row("7/2", "3");
        row("7%3", "1");
        row("1+2 & 6", "2");
        // Chains of one level are read left to right, whatever their length.
        row("1+2&7-1", "2");
        row("8-2-1", "5");
        row("8-(2-1)", "7");
        // Read from the left: 2*3 is 6, 6/2 is 3, and 3%2 is 1.
        row("2*3/2%2", "1");
        // The two signs must stay apart in the translated text, because "--" starts a comment in
        // SQLite and the rest of the line would vanish.
        row("- -1", "1");
        // Comparisons with a datetime read the other side as a datetime; with a number, a number
        row("case when 1+1=2 then 'y' else 'n' end", "y");
        row("case when getdate() > '2024-03-15' then 1 else 0 end", "1");
        // Compared as texts, "2024-03-15 00:00:00" and "2024-03-15" would differ. The row gives 1
        // because the short form is read as its midnight.
        row("case when cast('2024-03-15' as datetime) = '2024-03-15' then 1 else 0 end", "1");
        // The left side is 2024-03-18 00:00:00, equal to the upper bound once that is read as a
        // date. As text it is longer than '2024-03-18' and would fall outside.
        row("case when dateadd(day,3,'2024-03-15') between '2024-03-15' and '2024-03-18' then 1 else 0 end", "1");
        row("case when getdate() in ('2024-03-15 10:30', '2000-01-01') then 1 else 0 end", "1");
        row("case when Year(getdate()) = '2024' then 1 else 0 end", "1");
        // The difference is 1, and ' 1 ' is read as the number 1 with its blanks ignored, so the
        // two are equal and <> gives 0. A comparison of texts would have given 1.
        row("case when datediff(d,'2024-03-14',getdate()) <> ' 1 ' then 1 else 0 end", "0");
        // Server functions and pass-through functions
        row("dbo.aa_getnamecode('钢板')", "GB");
        row("DBO.AA_GETNAMECODE(N'铝板')", "LB");
        row("dbo.aa_getnamecode(null)", "NULL");
        row("coalesce(null,null,'z')", "z");
        row("round(2.345678,2)", "2.35");
        row("upper('abc')", "ABC");
        row("abs(-3)", "3");
        row("replace('a-b','-','+')", "a+b");
    }

    void singleForms()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // There is no FROM, so a single row with a single value comes back and r.rows is just that
        // value.
        const Result r = translated(QStringLiteral("select ") + expression);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows, expected);
    }

    // Whole statements: writes are checked by a plain query afterwards, reads by their own rows.
    void statements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("header");
        // With an empty check the rows of the statement itself are compared, otherwise those of
        // the check. The header is looked at for reads alone, and only when one is given.
        const auto row = [](const char *tag, const char *statement, const char *check, const char *expected,
                            const char *header = "") {
            QTest::newRow(tag) << QString::fromUtf8(statement) << QString::fromUtf8(check)
                               << QString::fromUtf8(expected) << QString::fromUtf8(header);
        };
        // Writes
        row("set viewcnt=viewcnt+1", "update note set viewcnt=viewcnt+1 where id=1", "select viewcnt from note order by id",
            "6;0;5");
        // The same "= null" is an assignment in a SET list and a comparison that matches nothing
        // in a WHERE, as a read further down shows. The translation has to tell the two places
        // apart.
        row("set col=null is an assignment", "UPDATE note SET remark=null, viewcnt = viewcnt + 2 WHERE id = 1",
            "select id, viewcnt, remark from note where id=1", "1|7|NULL");
        row("set text+text", "update note set remark=N'已读'+title where remark is null",
            "select id, remark from note order by id", "1|备注;2|已读公告;3|x");
        row("set qualified column", "update note set note.title='x' where note.id=3", "select title from note order by id",
            "通知;公告;x");
        row("update dbo table with hint", "update dbo.note with (rowlock) set viewcnt=0", "select sum(viewcnt) from note", "0");
        // The highest count is 5, so row 2 gets 6. The limit that replaces TOP has to stay inside
        // the subquery's brackets, with the +1 after them.
        row("set from top subquery", "update note set viewcnt=(select top 1 viewcnt from note n2 order by viewcnt desc)+1 where id=2",
            "select viewcnt from note where id=2", "6");
        row("set where in top subquery",
            "update note set remark=convert(nvarchar(7),getdate(),120) where id in (select top 2 id from note order by id desc)",
            "select id, remark from note order by id", "1|备注;2|2024-03;3|2024-03");
        // The same sign stands for two things in one list of values: the texts are joined into 新闻
        // and the numbers are added to 5. The column that is not named stays null.
        row("insert values", "insert into note(id,title,viewcnt) values (10, N'新'+'闻', 2+3)",
            "select id, title, viewcnt, remark from note where id=10", "10|新闻|5|NULL");
        row("insert without into", "insert note (id,title) values (11,'x'),(12,'y')", "select count(*) from note", "5");
        // Rows 1 and 2 are copied under ids 11 and 12. Every expression of the select follows the
        // rules of + and * on its own, so 2 added to the id is arithmetic and '2' added to the
        // title is joining.
        row("insert select",
            "insert into note (id, title, viewcnt) select id+10, title+'2', viewcnt*2 from note where id<3",
            "select id, title, viewcnt from note where id>10 order by id", "11|通知2|10;12|公告2|0");
        row("delete without from", "delete note where id=2", "select id from note order by id", "1;3");
        // Row 3 has enough views but its remark is 'x', and row 2 has none, so row 1 is the one
        // that goes.
        row("delete where", "delete from note where viewcnt>=5 and remark<>'x'", "select id from note order by id", "2;3");
        // Reads
        row("top with two order terms", "select top 2 id from note order by viewcnt desc, id", "", "1;3");
        row("in top subquery", "select id from note where id in (select top 1 id from note order by id desc)", "", "3");
        // The limit applies anew for each outer row: note 1 finds 公告, note 2 finds 新闻, and note 3
        // has nothing after it and gives null instead of losing its row.
        row("correlated top subquery",
            "select a.id, (select top 1 b.title from note b where b.id>a.id order by b.id) as nexttitle from note a order by a.id",
            "", "1|公告;2|新闻;3|NULL");
        row("derived table with top", "select * from (select top 2 id, title from note order by id desc) x order by id", "",
            "2|公告;3|新闻");
        // TOP belongs to the first member alone while the ORDER BY belongs to the whole union. The
        // first gives id 1, the second id 3, and the sorting makes it 3;1. A limit moved to the
        // very end would have returned a single row.
        row("top in a union member", "select top 1 id from note where id<3 union all select id from note where id=3 order by id desc",
            "", "3;1");
        row("union", "select id, title from note where id=1 union select id, title from note where id=2 order by 1", "",
            "1|通知;2|公告");
        row("like national literal", "select count(*) from note where title like N'%闻%'", "", "1");
        row("group by having", "select viewcnt, count(*) as n from note group by viewcnt having count(*)>1", "", "5|2");
        row("aggregates", "select sum(viewcnt), max(id), min(title) from note", "", "10|3|公告");
        // In a select list "name = title" names the column. Read as a comparison it would have
        // returned 0 or 1 under another header.
        row("alias = expression", "select name = title from note where id=1", "", "通知", "name");
        // The header is the expression as it was written, not as translated, so the client finds
        // the column under the name it expects.
        row("expression keeps its text", "select id, title+'!' from note where id=1", "", "1|通知!", "id|title+'!'");
        row("aliased expression", "select viewcnt+1 as next from note where id=1", "", "6", "next");
        row("top 1 t.*", "select top 1 t.* from note t order by t.id desc", "", "3|新闻|5|x", "id|title|viewcnt|remark");
        row("nolock", "select * from note with (nolock) where id=1", "", "1|通知|5|备注");
        row("dbo table and bare hint",
            "select n.id from dbo.note n (nolock) where n.remark is not null and n.viewcnt<>0 order by n.id", "", "1;3");
        row("distinct top", "select distinct top 2 viewcnt from note order by viewcnt", "", "0;5");
        row("case", "select id, case when viewcnt>0 then N'有' else N'无' end as flag from note order by id", "",
            "1|有;2|无;3|有");
        row("simple case", "select case viewcnt when 5 then 'five' else 'other' end from note where id=2", "", "other");
        // Notes 1 and 3 both have 5 views and find each other; note 2 finds none, since its own
        // row is excluded by the id.
        row("exists", "select id from note a where exists (select 1 from note b where b.viewcnt=a.viewcnt and b.id<>a.id) order by id",
            "", "1;3");
        row("not between, is null", "select id from note where not (viewcnt between 1 and 5) and remark is null", "", "2");
        row("not in", "select id from note where id not in (1,3)", "", "2");
        row("left join on expression", "select a.id, b.id from note a left join note b on b.id=a.id+1 order by a.id", "",
            "1|2;2|3;3|NULL");
        row("!= and <>", "select id from note where viewcnt != 0 and title <> '通知'", "", "3");
        row("= null matches nothing", "select id from note where remark = null", "", "");
        row("is not null", "select id from note where remark is not null order by id", "", "1;3");
        row("bracketed names", "select [id], [title] from [note] where [id]=2", "", "2|公告", "id|title");
        // A semicolon at the end is accepted. Text after it is not, as "select 1; select 2" among
        // the refused statements shows.
        row("trailing semicolon", "select id from note where id=1;", "", "1");
    }

    void statements()
    {
        QFETCH(QString, statement);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        QFETCH(QString, header);
        // Rebuilds note before each row, so writes do not add up and the rows can be run singly or
        // in any order.
        QCOMPARE(db_->exec(QString::fromUtf8(kNotes)), QString());
        const Result r = translated(statement);
        QVERIFY2(r.ok, qPrintable(r.error));
        if (check.isEmpty()) {
            QCOMPARE(r.rows, expected);
            if (!header.isEmpty())
                QCOMPARE(r.header, header);
        } else {
            // The check goes to SQLite as it is, without translation, so it reports what the write
            // really left in the table. It runs only after the write itself was accepted.
            const Result c = db_->run(check);
            QVERIFY2(c.ok, qPrintable(c.error));
            QCOMPARE(c.rows, expected);
        }
    }

    // Syntax outside the dialect is refused with a message naming it.
    void rejected_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("named");
        const auto row = [](const char *statement, const char *named) {
            // Qt Test needs a name for every row, so the empty statement gets one. The second text
            // is the part of the message that has to name the trouble; it may be a short piece, as
            // the test looks for it anywhere in the message.
            QTest::newRow(*statement ? statement : "(empty)") << QString::fromUtf8(statement) << QString::fromUtf8(named);
        };
        row("select 1 -- note", "注释");
        row("select /* x */ 1", "注释");
        row("select 'abc", "字符串没有结束");
        row("select N'abc", "字符串没有结束");
        row("select [abc from note", "方括号名称没有结束");
        row("select (1+2", "括号不匹配");
        row("select 1+2)", "括号不匹配");
        // A known function with a style that is not handled is refused with its number, instead of
        // falling back to another form of the date.
        row("select convert(nvarchar,getdate(),999)", "CONVERT 样式 999");
        row("select convert(nvarchar,getdate(),101)", "CONVERT 样式 101");
        row("select convert(datetime,'01/02/2024',101)", "CONVERT 样式 101");
        // A style means something for dates and texts; given for a number it is refused instead of
        // ignored.
        row("select convert(int,'1',23)", "CONVERT 样式");
        row("select dateadd(fortnight,1,getdate())", "fortnight");
        row("select datediff(ms,'2024-01-01',getdate())", "ms");
        // The dbo. prefix alone is not enough: dbo.aa_getnamecode and dbo.aa_getnewprice are
        // accepted, another name with the same prefix is refused during translation, before SQLite
        // sees it.
        row("select dbo.aa_other(1)", "dbo.aa_other");
        row("select nosuchfunc(1)", "nosuchfunc");
        row("select getdate(1)", "参数个数");
        row("select substring('a',1)", "参数个数");
        row("select len('a','b')", "参数个数");
        row("select left('a')", "参数个数");
        // A third argument, the position to start from, is outside what the adapter takes, so only
        // the two-argument form gets through.
        row("select charindex('a','b',1)", "参数个数");
        row("select upper()", "参数个数");
        row("select replace('a','b')", "参数个数");
        row("select dbo.aa_getnewprice(1,2)", "参数个数");
        row("select round(1234.5,-2)", "ROUND");
        row("select cast(id as bit) from note", "bit");
        row("select convert(xml,title) from note", "xml");
        row("select top 10 percent * from note", "PERCENT");
        row("select top 5 with ties * from note order by id", "WITH TIES");
        row("select top 1.5 * from note", "TOP");
        row("top 5 *", "TOP");
        // Db::run() would compile the first statement and leave the second unread, so the refusal
        // has to come from the translation.
        row("select 1; select 2", "一条语句");
        row("", "语句为空");
        row("select @x", "变量");
        row("select * from #t", "临时表");
        row("select 0x1F", "十六进制");
        row("select a || b from note", "||");
        row("select 1 ^ 2", "^");
        row("select * from note where id = 1 = 1", "= 1");
        row("select * into note2 from note", "INTO");
        row("with x as (select 1) select * from x", "WITH");
        row("select * from note cross apply fn(id)", "APPLY");
        row("select * from fn(1)", "表值函数");
        // A table may carry dbo. in front, as the accepted statements show, but not the name of a
        // database.
        row("select * from db1.dbo.note", "跨库");
        row("select title collate Chinese_PRC_CI_AS from note", "collate");
        row("select id from note where id = any (select id from note)", "ANY");
        row("select id from note order by id offset 5 rows", "OFFSET");
        row("select case when 1=1 then 2 from note", "END");
        row("select id from note where", "语句不完整");
        row("update note set viewcnt += 1", "+=");
        row("update note set viewcnt=1 from note join note b on b.id=note.id", "UPDATE … FROM");
        row("delete a from note a join note b on b.id=a.id", "DELETE … FROM");
        // The hints rowlock and nolock are dropped elsewhere in these tests; one that names an
        // index is refused.
        row("select * from note with (index(ix1))", "表提示");
        // Both sides are literals and the text is no number, so this is caught while translating.
        // 'abc'+1, by contrast, translates and fails when it runs.
        row("select 1 from note where 1 = 'a'", "与数字比较");
        row("select 12abc", "无法识别的数字");
        row("select ！", "无法识别的字符");
    }

    void rejected()
    {
        QFETCH(QString, statement);
        QFETCH(QString, named);
        // The statement is never run: the refusal has to be an exception from translate(). QFAIL
        // leaves the function, so reaching it means that the text was accepted, and the message
        // shows what came out.
        try {
            const QString sql = translate(statement);
            QFAIL(qPrintable(QStringLiteral("translated to: %1").arg(sql)));
        } catch (const DialectError &e) {
            // All refusals of this group share one opening, which keeps them apart from the
            // messages for depth and length tested below.
            QVERIFY2(e.text().startsWith(QStringLiteral("不支持的SQL语法：")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(named), qPrintable(e.text()));
        }
    }

    // Values that the functions cannot take fail the statement with a clear message.
    void runtimeErrors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("named");
        const auto row = [](const char *statement, const char *named) {
            // These statements are well formed and must translate. The error comes from the
            // functions while SQLite runs them, and the second text has to appear in SQLite's
            // message.
            QTest::newRow(statement) << QString::fromUtf8(statement) << QString::fromUtf8(named);
        };
        row("select 'abc'+1", "无法将文本“abc”转换为数字");
        row("select 'abc'-'a'", "无法将文本“abc”转换为数字");
        // A date minus a number is a date, but two dates, or a number minus a date as in the next
        // row, have no meaning here and are refused with words of their own.
        row("select getdate()-getdate()", "两个日期相减");
        row("select 1-getdate()", "数字减去日期");
        row("select datediff(d,'abc',getdate())", "无法将“abc”转换为日期时间");
        row("select cast('2017-13-01' as datetime)", "2017-13-01");
        row("select Year('2024-02-30')", "2024-02-30");
        row("select dateadd(month,1,'x')", "无法将“x”转换为日期时间");
        row("select dateadd(day,'two',getdate())", "two");
        // 2024 plus 9000 gives the year 11024, which no longer fits a date with a four-digit year.
        // The next row gets past that end too, as three million days are more than 8000 years.
        row("select dateadd(year,9000,'2024-01-01')", "日期超出范围");
        row("select getdate()+3000000", "日期超出范围");
    }

    void runtimeErrors()
    {
        QFETCH(QString, statement);
        QFETCH(QString, named);
        QString sql;
        try {
            sql = translate(statement);
        } catch (const DialectError &e) {
            // A refusal at this stage is a failure too, since the group is about values and not
            // about syntax.
            QFAIL(qPrintable(e.text()));
        }
        const Result r = db_->run(sql);
        // The message shows the rows when the statement unexpectedly succeeds, which tells a wrong
        // value from a missing check.
        QVERIFY2(!r.ok, qPrintable(QStringLiteral("ran and returned %1").arg(r.rows)));
        QVERIFY2(r.error.contains(named), qPrintable(r.error));
    }

    // Text inside string literals is never rewritten, whatever it looks like.
    void literalsUntouched_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("value");
        const auto row = [](const char *literal, const char *value) {
            QTest::newRow(literal) << QString::fromUtf8(literal) << QString::fromUtf8(value);
        };
        row("'a+b'", "a+b");
        row("'top 5'", "top 5");
        row("'getdate()'", "getdate()");
        row("N'convert(nvarchar,x,23)'", "convert(nvarchar,x,23)");
        row("'dbo.aa_getnamecode(x)'", "dbo.aa_getnamecode(x)");
        row("'datediff(d,a,b) Year(x)'", "datediff(d,a,b) Year(x)");
        row("'it''s'", "it's");
        row("N'N''x'''", "N'x'");
        row("'-- not a comment'", "-- not a comment");
        row("'/* nor this */'", "/* nor this */");
        row("'(( [x] \"y\"'", "(( [x] \"y\"");
        row("'a;b'", "a;b");
        row("'  '", "  ");
    }

    void literalsUntouched()
    {
        QFETCH(QString, literal);
        QFETCH(QString, value);
        // The N in front belongs to the dialect and not to the text, so what must survive is the
        // quoted part that follows it.
        const QString plain = literal.startsWith(u'N') ? literal.mid(1) : literal;
        // A single arg() call fills all five places with the literal: once in the select list,
        // twice around = and twice around like. The alias v matters for the count below, because
        // an unnamed expression would need its own text again as the column's name.
        const QString statement =
            QStringLiteral("select %1 as v from note where id=1 and %1 = %1 and %1 like %1").arg(literal);
        QCOMPARE(db_->exec(QString::fromUtf8(kNotes)), QString());
        const QString sql = translate(statement);
        // Five unchanged copies, quotes included. A rewrite inside any of them lowers the count
        // even if the value returned happened to be right.
        QCOMPARE(sql.count(plain), 5);
        const Result r = db_->run(sql);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The row with id 1 comes back only if both comparisons hold, so the value is checked in
        // the condition as well as in the select list.
        QCOMPARE(r.rows, value);
    }

    // getdate() reads the clock once per execution of a statement, and again for the next one.
    void getdateReadsTheClockOncePerExecution()
    {
        int readings = 0;
        DialectFunctions f;
        // Each call moves the clock on by a second, so the times returned show which reading they
        // came from: the first gives 10:30:01, the second 10:30:02. The counter lives in this
        // function and has to outlast the Db that refers to it.
        f.now = [&readings] { return at(QStringLiteral("2024-03-15 10:30:00")).addSecs(++readings); };
        Db db(f);
        // Four rows, so that a clock read once per row would show four different times.
        QCOMPARE(db.exec(QStringLiteral("create table t (n integer); insert into t values (1),(2),(3),(4);")), QString());
        const QString sql = translate(QStringLiteral("select getdate() from t"));
        sqlite3_stmt *st = nullptr;
        // Prepared here and not through run(), because the same compiled statement has to be
        // executed twice.
        QCOMPARE(sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
        // Takes st by value, so it has to be created after the statement is prepared. The reset at
        // its end closes one execution and makes the next sqlite3_step start a new one.
        const auto runOnce = [st] {
            QStringList values;
            while (sqlite3_step(st) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_reset(st);
            return values;
        };
        const QStringList first = runOnce();
        const QStringList second = runOnce();
        // Comes before the comparisons: a failing QCOMPARE leaves the function, and an open
        // statement would then keep the connection from closing.
        sqlite3_finalize(st);
        QCOMPARE(first, QStringList(4, QStringLiteral("2024-03-15 10:30:01")));
        QCOMPARE(second, QStringList(4, QStringLiteral("2024-03-15 10:30:02")));
        // Two executions, two readings. This also shows that neither translating nor preparing the
        // statement asked for the time.
        QCOMPARE(readings, 2);
    }

    // Without a clock getdate() is the system's local time; without a name-code function the text stays.
    void defaultsWithoutFunctions()
    {
        Db db{DialectFunctions{}};
        // The system clock moves while the test runs, so the answer is compared with a window,
        // widened by a second at each end.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const Result r = db.run(translate(QStringLiteral("select getdate(), dbo.aa_getnamecode(N'钢板')")));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QStringList values = r.rows.split(u'|');
        QCOMPARE(values.size(), 2);
        const QDateTime now = at(values[0]);
        // getdate() gives whole seconds, so the lower end is cut to a whole second as well:
        // 12:00:04.700 becomes 12:00:04.000. Without that an answer in the same second could look
        // too early.
        QVERIFY2(now >= before.addMSecs(-before.time().msec()) && now <= after, qPrintable(values[0]));
        QCOMPARE(values[1], QStringLiteral("钢板"));
    }

    // Nesting has a limit: deep enough for any condition a window builds, refused beyond it
    // with the system's words instead of running out of stack.
    void nestingIsLimited_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("accepted");
        // Builds n openings, the inner text and n endings. Prefix operators such as "not " pass an
        // empty ending.
        const auto nest = [](const char *open, const char *inner, const char *close, int n) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += QString::fromUtf8(open);
            s += QString::fromUtf8(inner);
            for (int i = 0; i < n; ++i)
                s += QString::fromUtf8(close);
            return s;
        };
        // Makes two rows per form, one at a depth that must be accepted and one at 4000 that must
        // be refused. The accepted depth differs by form: 40 for brackets and signs, 10 for the
        // forms that nest whole expressions or queries.
        const auto rows = [&](const char *tag, const char *head, const char *open, const char *inner, const char *close, int fine) {
            QTest::addRow("%s, %d deep", tag, fine) << QString::fromUtf8(head) + nest(open, inner, close, fine) << true;
            QTest::addRow("%s, 4000 deep", tag) << QString::fromUtf8(head) + nest(open, inner, close, 4000) << false;
        };
        rows("parentheses", "select id from note where ", "(", "1=1", ")", 40);
        rows("not", "select id from note where ", "not ", "1=0", "", 40);
        // The blank after the sign is needed, as two signs in a row would start a comment, which
        // is refused for another reason.
        rows("signs", "select ", "- ", "1", "", 40);
        rows("function calls", "select ", "abs(", "1", ")", 10);
        rows("case in case", "select ", "case when 1=1 then ", "1", " end", 10);
        rows("subqueries", "select id from note where ", "id in (select id from note where ", "1=1", ")", 10);
        rows("derived tables", "select * from ", "(select * from ", "note", ") as t", 10);
        rows("nested joins", "select * from ", "(", "note", ")", 10);
    }
    void nestingIsLimited()
    {
        QFETCH(QString, statement);
        QFETCH(bool, accepted);
        // An accepted statement is also run, which shows that SQLite takes the nested result too;
        // the rows are not compared. It reads the note table that earlier test functions left on
        // the shared connection.
        if (accepted) {
            const Result r = translated(statement);
            QVERIFY2(r.ok, qPrintable(r.error));
            return;
        }
        QVERIFY_THROWS_EXCEPTION(DialectError, translate(statement));
        // The macro above checks the type of the exception but does not hand it over, so the
        // statement is translated once more to read its message.
        try {
            translate(statement);
        } catch (const DialectError &e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("SQL语句过于复杂")), qPrintable(e.text()));
        }
    }

    void overlongStatementsAreRefused()
    {
        // One long literal with no nesting, so length alone is the reason for the refusal. The
        // whole statement has 1,000,034 characters, while the longest chain below, with 990,021,
        // must still be accepted.
        const QString where = QStringLiteral("title='") + QString(1'000'000, u'x') + u'\'';
        try {
            translate(QStringLiteral("select id from note where ") + where);
            QFAIL("translated");
        } catch (const DialectError &e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("SQL语句过长")), qPrintable(e.text()));
        }
    }

    // A chain of one operator is built in time linear in its length. Each row is close to the
    // longest statement the adapter reads; when every step copied the text built so far, the
    // comparisons took seconds and the arithmetic chains most of a minute.
    void longChainsTranslateInLinearTime_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("terms");
        // Each count is chosen for the length of its link: 109,999 further links of 9 characters
        // make about 990,000, and 489,999 of "+1" make about 980,000. A longer link needs a
        // smaller count to stay under the limit.
        QTest::newRow("and") << "select id from note where id=1" << " and id=1" << 110'000;
        QTest::newRow("or") << "select id from note where id=1" << " or id=1" << 120'000;
        QTest::newRow("+") << "select 1" << "+1" << 490'000;
        QTest::newRow("*") << "select 1" << "*1" << 490'000;
    }
    void longChainsTranslateInLinearTime()
    {
        QFETCH(QString, head);
        QFETCH(QString, link);
        QFETCH(int, terms);
        QString statement = head;
        // Room for the whole text is set aside first, so the loop appends without moving it again
        // and again.
        statement.reserve(head.size() + terms * link.size());
        // Starts at 1 because the head already holds the first term; n terms need n - 1 links.
        for (int i = 1; i < terms; ++i)
            statement += link;
        // The translating thread's own processor time: on a machine busy with other builds the
        // wall-clock time says more about the load than about the translation.
        const auto threadMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
        };
        const qint64 start = threadMs();
        const QString sql = translate(statement);
        const qint64 ms = threadMs() - start;
        // Every term leaves at least one character behind, so a shorter text would mean that part
        // of the chain was lost. The result is not run on SQLite.
        QVERIFY(sql.size() > terms);
        // A linear build takes well under a second; the quadratic one took most of a minute.
        QVERIFY2(ms < 10'000, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
    }

    // The own-rows key and the duplicate conditions are joined with others only as one
    // complete expression.
    void bracketedConditions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain key") << "staffid=1" << true;
        QTest::newRow("two bracketed parts") << "(a=1) or (b=2)" << true;
        // The brackets stand inside a text and do not count, so a value typed by a user may hold
        // them. A plain count of the characters would not see the difference.
        QTest::newRow("text with a bracket") << "caption=') or (1=1'" << true;
        // Put in brackets this reads (1) or (1), which balances as a whole. But the bracket added
        // in front is closed by the condition itself, so an "and" next to it would no longer bind
        // the whole. That is why it is judged before the brackets are added.
        QTest::newRow("closes the bracket") << "1) or (1" << false;
        QTest::newRow("opens a bracket") << "(1=1" << false;
        QTest::newRow("a list") << "1=1, 2=2" << false;
        QTest::newRow("a second statement") << "1=1; delete from note" << false;
        QTest::newRow("a whole statement") << "select 1" << false;
        // Empty brackets are no expression, so an empty condition is an error for the caller to
        // avoid and not a condition that is always true.
        QTest::newRow("empty") << "" << false;
    }
    void bracketedConditions()
    {
        QFETCH(QString, condition);
        QFETCH(bool, accepted);
        if (accepted) {
            // The text comes back as the client wrote it, with one pair of brackets around it.
            // "(a=1) or (b=2)" gets its pair too, as its own brackets do not enclose the "or".
            QCOMPARE(bracketedCondition(condition), u'(' + condition + u')');
            return;
        }
        QVERIFY_THROWS_EXCEPTION(DialectError, bracketedCondition(condition));
    }

    // What an insert or update writes, column by column, as the client wrote each value: what
    // the server holds to the rule of numbers before the statement runs. "#n": a value by its
    // place (no column list), "*": a select written into every column.
    void writtenValues_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("written");
        // The column name loses its square brackets, its table and its capitals, while the value
        // keeps its inner blanks. The comma within 'x,y' belongs to the text and starts no new
        // assignment.
        QTest::newRow("set list") << "update note set [ViewCnt] = - 1e308 , note.remark='x,y' where id=1" << "viewcnt=- 1e308|remark='x,y'";
        QTest::newRow("expressions") << "update note set viewcnt=(select top 1 viewcnt from note)+1, title=title" << "viewcnt=(select top 1 viewcnt from note)+1|title=title";
        // Several rows come out one after the other with the column names repeated, so a value is
        // found by its column whichever row it is in.
        QTest::newRow("rows") << "insert into note (id,\"Title\") values (1, N'新'),(2,null)" << "id=1|title=N'新'|id=2|title=null";
        // A value without a column to go to is left out, so the list can be shorter than what was
        // written between the brackets.
        QTest::newRow("values beyond the columns") << "insert into note (id) values (1, 2)" << "id=1";
        QTest::newRow("no column list") << "insert into note values (3,'x')" << "#0=3|#1='x'";
        // The select is not split into its expressions. Each named column is given the whole of
        // it, so whoever looks for a number in a column's value sees every number of the select.
        QTest::newRow("from a select") << "insert into note (id, viewcnt) select id+10, 1e308 from note" << "id=select id+10, 1e308 from note|viewcnt=select id+10, 1e308 from note";
        QTest::newRow("from a select, no column list") << "insert into note select * from note" << "*=select * from note";
        QTest::newRow("default values") << "insert into note default values" << "";
        QTest::newRow("delete") << "delete from note where viewcnt=1e308" << "";
        QTest::newRow("select") << "select viewcnt from note" << "";
    }
    void writtenValues()
    {
        QFETCH(QString, statement);
        QFETCH(QString, written);
        QStringList got;
        // The place is asked first, as a negative one stands for a select without a column list.
        // Otherwise an empty column name means that the value is known by its place, counted from
        // 0, and any other value goes by its column.
        for (const xh::server::sql::WrittenValue &v : xh::server::sql::writtenValues(statement))
            got << (v.position < 0 ? QStringLiteral("*") : v.column.isEmpty() ? QStringLiteral("#%1").arg(v.position) : v.column) + u'=' + v.written;
        QCOMPARE(got.join(u'|'), written);
    }

    // A day text compared with days, convert(nvarchar,x,23) between two days, gets a range of x
    // before it: every stored value that the comparisons keep, and only those, is still kept,
    // whatever it is. The values are the days around the bounds in every form the conversion
    // reads (a time or none, one-digit months and days, other separators, blanks before and
    // after, a T), texts that only look like dates, numbers, blobs and null, in a column that
    // reads numbers as numbers and in one that keeps them as texts; the conditions every pair of
    // bounds in every way the client writes them, also under not. What is expected is the
    // comparison of the conversion itself, run as SQLite.
    void dayRangesKeepEveryRow()
    {
        Db db(functions());
        // d reads numbers and number texts as numbers, t keeps a number as its text.
        QCOMPARE(db.exec(QStringLiteral("create table days (id integer primary key, d datetime, t text)")), QString());
        // Picked around month and year ends, the leap day and the change between one and two
        // digits, where a range over texts goes wrong first: as text '2024-3-9' sorts after
        // '2024-12-31'.
        const QStringList days{"2023-12-31", "2024-01-01", "2024-02-29", "2024-03-01", "2024-03-09", "2024-03-10", "2024-03-14",
                               "2024-03-20", "2024-03-31", "2024-04-01", "2024-09-30", "2024-10-09", "2024-12-31", "2025-01-01"};
        // These stand apart from the days below: null, blank and broken texts, days that do not
        // exist, plain numbers and blobs. A range that is put in front must not drop a row that
        // the comparison alone would have kept, nor let in another.
        QStringList values{"null", "''", "'abc'", "'2024'", "'2024-03'", "'2024-13-01'", "'2024-02-30'", "'20240314'", "'2024-03-14x'",
                           "'2024-03-14 25:00'", "'0001-01-01'", "'9999-12-31'", "20240314", "2024.5", "-1", "0", "45365.5",
                           "x'323032342d30332d3134'", "x''", "x'ff'", "'2024-3-14 garbage'", "' '", "char(9)"};
        for (const QString &day : days) {
            const QDate d = QDate::fromString(day, Qt::ISODate);
            // y, m and dd have no leading zeros, while mm and ddd are cut from the text and keep
            // theirs. For 2024-03-09 that is 3 and 9 against 03 and 09, and the forms below mix
            // them.
            const QString y = QString::number(d.year()), m = QString::number(d.month()), dd = QString::number(d.day());
            const QString mm = day.mid(5, 2), ddd = day.mid(8, 2);
            const QStringList written{day, day + " 00:00:00", day + " 23:59:59", day + "T12:00", day + "  08:00", day + "  ",
                                        y + '-' + m + '-' + dd, y + '-' + mm + '-' + dd, y + '-' + m + '-' + ddd, y + '-' + mm + '-' + dd + " 08:00",
                                        y + '-' + mm + '-' + dd + "T08:00", y + '/' + mm + '/' + ddd, y + '.' + m + '.' + dd,
                                        y + '/' + m + '/' + dd + " 10:00:00", ' ' + day, "  " + y + '-' + m + '-' + dd, day + "x", day + " 24:00"};
            for (const QString &form : written)
                values << u'\'' + form + u'\'';
            // The tab is made by SQLite's char(9) because it is to be part of the stored value,
            // once before the day and once after it.
            values << QStringLiteral("char(9) || '%1-%2-%3 10:00'").arg(y, m, dd) << QStringLiteral("'%1' || char(9)").arg(day);
        }
        // The same value goes into both columns, so any difference between a.d and a.t comes from
        // how the column stores it.
        for (const QString &v : values)
            QCOMPARE(db.exec(QStringLiteral("insert into days (d, t) values (%1, %1)").arg(v)), QString());

        // {x} is the day text: the conversion as the client writes it, or the function it becomes.
        const QStringList forms{"{x}>='{1}' and {x}<='{2}'", "{x}>='{1}' and {x}<'{2}'", "{x}>'{1}' and ({x}<='{2}' and 1=1)",
                                "'{1}'<={x} and '{2}'>={x}", "{x10} between '{1}' and '{2}'", "{x20}='{2}'",
                                "not ({x}>='{1}' and {x}<='{2}')", "({x}>='{1}') and (a.id>0 and ({x}<='{2}')) or a.id=1"};
        int rewritten = 0, cases = 0;
        for (const char *column : {"a.d", "a.t"}) {
            for (int i = 0; i < days.size(); ++i) {
                for (int j = 0; j < days.size(); ++j) {
                    // Keeps one empty range per first day, the one whose last day is the entry
                    // just before it. With i = 5 the pair with j = 4 is run and those with j up to
                    // 3 are skipped.
                    if (j + 1 < i)
                        continue; // a first day after the last one: once is enough
                    for (const QString &form : forms) {
                        // Fills one form twice, with the client's conversions and with the
                        // function they become, so that both statements have the same shape and
                        // bounds. It works on a copy, as replace() changes its string in place.
                        const auto condition = [&](const QString &x, const QString &x10, const QString &x20) {
                            return QString(form).replace(QStringLiteral("{x10}"), x10).replace(QStringLiteral("{x20}"), x20)
                                .replace(QStringLiteral("{x}"), x).replace(QStringLiteral("{1}"), days[i]).replace(QStringLiteral("{2}"), days[j]);
                        };
                        const QString c = QLatin1String(column);
                        const QString client = QStringLiteral("select a.id from days a where ")
                                               + condition(QStringLiteral("convert(nvarchar,%1,23)").arg(c), QStringLiteral("convert(nvarchar(10),%1,23)").arg(c),
                                                           QStringLiteral("convert(varchar(20),%1,23)").arg(c))
                                               + QStringLiteral(" order by a.id");
                        // Runs without translation and so without any added range, which makes it
                        // the measure. The last argument is the length: 30 for a conversion that
                        // names none, 10 and 20 for the ones that do.
                        const QString plain = QStringLiteral("select a.id from days a where ")
                                              + condition(QStringLiteral("xh_totext(%1, 23, 30)").arg(c), QStringLiteral("xh_totext(%1, 23, 10)").arg(c),
                                                          QStringLiteral("xh_totext(%1, 23, 20)").arg(c))
                                              + QStringLiteral(" order by a.id");
                        const QString sql = translate(client);
                        // The word likelihood( is taken as the mark of a condition that was given
                        // a range. It is only counted here; the rows are compared whether it is
                        // there or not.
                        rewritten += sql.contains(QStringLiteral("likelihood(")) ? 1 : 0;
                        ++cases;
                        const Result got = db.run(sql), want = db.run(plain);
                        QVERIFY2(got.ok && want.ok, qPrintable(got.error + want.error + u'\n' + sql));
                        // Both statements sort by id, so equal sets give equal texts. The message
                        // holds the client's statement with both results, since thousands of them
                        // pass through this line.
                        QVERIFY2(got.rows == want.rows, qPrintable(QStringLiteral("%1\n  got  %2\n  want %3").arg(client, got.rows, want.rows)));
                    }
                }
            }
        }
        // Every range of up to a year and a bit was rewritten (the others are longer).
        QVERIFY2(rewritten > cases * 3 / 4, qPrintable(QStringLiteral("%1 of %2 rewritten").arg(rewritten).arg(cases)));
    }

    // The range reaches an index of the column for up to a year and a bit; a longer one, or
    // one bounded on one side, is left to a scan; the comparison on its own keeps its form.
    void dayRangesReachAnIndex_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("a month") << "convert(nvarchar,a.d,23)>='2024-03-01' and convert(nvarchar,a.d,23)<='2024-03-31'" << true;
        QTest::newRow("a day") << "convert(nvarchar,a.d,23)='2024-03-14'" << true;
        // The two bounds stand two levels deep beside other conditions, and the second one is
        // open. They still have to be recognised as one range.
        QTest::newRow("a month, in brackets") << "1=1 and (1=1 and convert(nvarchar,a.d,23)>='2024-03-01' and convert(nvarchar,a.d,23)<'2024-04-01')" << true;
        QTest::newRow("a year") << "convert(nvarchar,a.d,23) between '2024-01-01' and '2024-12-31'" << true;
        QTest::newRow("two years") << "convert(nvarchar,a.d,23)>='2023-01-01' and convert(nvarchar,a.d,23)<='2024-12-31'" << false;
        QTest::newRow("from a day on") << "convert(nvarchar,a.d,23)>='2024-03-01'" << false;
        // '2024-03' is a month and not a day, so no range of days can be taken from it, even
        // though the comparison of the texts works.
        QTest::newRow("not a day") << "convert(nvarchar,a.d,23)>='2024-03' and convert(nvarchar,a.d,23)<='2024-04'" << false;
        // One bound is on d and the other on t, so neither column has both ends of a range.
        QTest::newRow("a month of another column") << "convert(nvarchar,a.d,23)>='2024-03-01' and convert(nvarchar,a.t,23)<='2024-03-31'" << false;
    }
    void dayRangesReachAnIndex()
    {
        QFETCH(QString, condition);
        QFETCH(bool, indexed);
        Db db(functions());
        // Fills 3000 days, one a row, which gives the planner a table large enough for an index to
        // matter. Column v is in no index, and the query selects it, so an index search has to go
        // back to the table.
        QCOMPARE(db.exec(QStringLiteral("create table days (id integer primary key, d datetime, t text, v text); create index ix_days_d on days(d);"
                                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                                        "insert into days (d, t, v) select date('2016-01-01', '+' || i || ' days'), 'x', 'y' from n;")),
                 QString());
        const QString sql = translate(QStringLiteral("select a.id, a.v from days a where ") + condition);
        // Asks SQLite how it would run the statement and does not run it. Since v has to be
        // fetched from the table, the plan says USING INDEX and not USING COVERING INDEX, which is
        // the wording looked for below.
        const Result plan = db.run(QStringLiteral("explain query plan ") + sql);
        QVERIFY2(plan.ok, qPrintable(plan.error));
        QCOMPARE(plan.rows.contains(QStringLiteral("USING INDEX ix_days_d")), indexed);
    }

    // A column the statement defines as the day text of another (a derived table's day of its
    // date, as 营业额明细's by_billdate) gets the other's range: the same rows, through the
    // other's index.
    void dayTextColumnsReachTheirDatesIndex()
    {
        Db db(functions());
        // The 3100 days run from January 2016 past March 2024, each with a time of day. The four
        // values added by hand are a day in one-digit form, one with a blank before it, a number
        // and a null.
        QCOMPARE(db.exec(QStringLiteral("create table days (id integer primary key, d datetime); create index ix_days_d on days(d);"
                                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3100) "
                                        "insert into days (d) select date('2016-01-01', '+' || i || ' days') || ' 10:00:00' from n;"
                                        "insert into days (d) values ('2024-3-5'), (' 2024-03-06'), (20240307), (null);")),
                 QString());
        const QString statement = QStringLiteral("select a.id from (select s.id, convert(nvarchar(10),s.d,23) as by_d, s.d as d from days s) a "
                                                 "where a.by_d>='2024-03-01' and a.by_d<'2024-04-01' order by a.id");
        // The second argument tells the adapter that a.by_d is the day text of a.d, both names as
        // the statement writes them. Without it the condition on by_d has no column behind it to
        // put a range on.
        const QString with = translate(statement, {{QStringLiteral("a.by_d"), QStringLiteral("a.d")}});
        const QString without = translate(statement);
        const Result got = db.run(with), want = db.run(without);
        QVERIFY2(got.ok && want.ok, qPrintable(got.error + want.error));
        QCOMPARE(got.rows, want.rows);
        // One id per row, so the semicolons plus one are the rows: 31 days and the first two
        // values added by hand make 33. The number 20240307 and the null are not days of March to
        // the comparison and stay out.
        QCOMPARE(got.rows.count(u';') + 1, 33); // 31 days of March, the day in one-digit form and with a blank
        // Looks for the shorter wording because the query needs nothing but id and d, which the
        // index holds, so the plan may call it a covering index.
        QVERIFY(db.run(QStringLiteral("explain query plan ") + with).rows.contains(QStringLiteral("INDEX ix_days_d")));
        QVERIFY(!db.run(QStringLiteral("explain query plan ") + without).rows.contains(QStringLiteral("INDEX ix_days_d")));
    }

    // Closes the shared connection while the test object, which its functions point to, still
    // exists.
    void cleanupTestCase() { db_.reset(); }
};

} // namespace

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in this
// source and not in a header, which is why its generated .moc is included right after.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
