// List export: the workbook read back from disk (sheets, the split by the row limit,
// text columns, widths, header and borders, "=..." kept as text), the row choice by
// check marks, and the CSV fallback with its error-log codes.
#include "xlsxreader.h"

#include "platform/office/ExportList.h"

#include <QAbstractTableModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

using namespace xh::office;

namespace {

// Rows computed on demand, so that big lists cost nothing to build.
class GeneratedModel : public QAbstractTableModel {
public:
    // The text function gets row and column. It runs anew for each display request and nothing is
    // cached, so it must give the same text for the same cell.
    GeneratedModel(int rows, int columns, std::function<QString(int, int)> text)
        : rows_(rows), columns_(columns), text_(std::move(text)) {}
    // A table has no children: a valid parent has to get 0 here and in columnCount, or the model
    // would look like a tree.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Other roles, the check state among them, get an invalid QVariant, so this list shows no
        // check boxes and an export takes all its rows.
        return role == Qt::DisplayRole ? QVariant(text_(index.row(), index.column())) : QVariant();
    }

private:
    int rows_, columns_;
    std::function<QString(int, int)> text_;
};

// Stands in for the program that would show the result: it notes the path and reports success, so
// a test can tell which file was opened and how often. The settings take a pointer to it, so it
// has to outlive the ExportList call.
class RecordingOpener : public FileOpener {
public:
    bool openFile(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// A model of single-column rows "r0".."r(n-1)" with the given rows checked; no check
// boxes at all when checked is empty and checkable is false.
std::unique_ptr<QStandardItemModel> rowsModel(int n, const QList<int> &checked, bool checkable)
{
    auto m = std::make_unique<QStandardItemModel>(n, 1);
    for (int r = 0; r < n; ++r) {
        auto *item = new QStandardItem(QStringLiteral("r%1").arg(r));
        if (checkable) {
            // Without this the item has no check state at all, which is not the same as an
            // unchecked box; checkedRows tests both.
            item->setCheckable(true);
            item->setCheckState(checked.contains(r) ? Qt::Checked : Qt::Unchecked);
        }
        // The model takes ownership of the item.
        m->setItem(r, 0, item);
    }
    return m;
}

QList<ExportColumn> oneColumn() { return {{0, QStringLiteral("行"), 80}}; }

// The file stores a column width of n characters with the cell padding (5 pixels of a
// 7-pixel digit), in 1/256 steps, as the spreadsheet programs do.
double storedWidth(int characters)
{
    // For 9 characters: (63 + 5) / 7 = 9.714, times 256 = 2486.86, cut to 2486, divided by 256 =
    // 9.7109375. The 7.0 keeps the division out of integers, where it would give 9.
    return std::floor((characters * 7 + 5) / 7.0 * 256) / 256;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker makes a file that cannot be opened differ from an empty one in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// A slot whose name ends in _data fills a table, and QTest runs the slot of the same name without
// _data once per table row. A failed QCOMPARE or QVERIFY returns from the slot at once, so later
// lines may rely on what earlier ones checked, such as a list being long enough to index.
class TstExportList : public QObject {
    Q_OBJECT

private slots:
    void columnNames_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("last single") << 26 << "Z";
        // The letters count from 1 and there is no zero digit, so 26 is still Z and 27 = 1 * 26 +
        // 1 carries to AA.
        QTest::newRow("first double") << 27 << "AA";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "BA";
        QTest::newRow("last double") << 702 << "ZZ";
        // 702 = 26 * 26 + 26 is the last name with two letters, 703 = 1 * 676 + 1 * 26 + 1 the
        // first with three.
        QTest::newRow("beyond") << 703 << "AAA";
    }
    void columnNames()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        QCOMPARE(ExcelColumnName(n), name);
    }

    void textColumns_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("text");
        QTest::newRow("客户编号") << "客户编号" << true;
        QTest::newRow("联系电话") << "联系电话" << true;
        QTest::newRow("产品名称") << "产品名称" << true;
        QTest::newRow("身份证号") << "身份证号" << true;
        QTest::newRow("手机号码") << "手机号码" << true;
        QTest::newRow("工号") << "工号" << true;
        QTest::newRow("房号") << "房号" << true;
        QTest::newRow("金额") << "金额" << false;
        QTest::newRow("数量") << "数量" << false;
        // The caption is judged as it stands: the blank between the characters keeps it from
        // counting as a text column.
        QTest::newRow("编 号 split") << "编 号" << false;
    }
    void textColumns()
    {
        QFETCH(QString, caption);
        QFETCH(bool, text);
        QCOMPARE(IsTextColumnCaption(caption), text);
    }

    void headerLine_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("comma");
        // The brackets need a caption that is exactly ID, in capitals, and first; the rows below
        // break one condition each. The separator also follows the last caption.
        QTest::newRow("ID first") << QStringList{"ID", "名称"} << "[ID]\t名称\t" << "[ID],名称,";
        QTest::newRow("ID号 first") << QStringList{"ID号", "名称"} << "ID号\t名称\t" << "ID号,名称,";
        QTest::newRow("ID later") << QStringList{"名称", "ID"} << "名称\tID\t" << "名称,ID,";
        QTest::newRow("lower id") << QStringList{"id"} << "id\t" << "id,";
    }
    void headerLine()
    {
        QFETCH(QStringList, captions);
        QFETCH(QString, tab);
        QFETCH(QString, comma);
        QList<ExportColumn> cols;
        for (const QString &c : captions)
            cols << ExportColumn{int(cols.size()), c, 80};
        QCOMPARE(ExportHeaderLine(cols, QLatin1Char('\t')), tab);
        QCOMPARE(ExportHeaderLine(cols, QLatin1Char(',')), comma);
    }

    void csvLine_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("line");
        // Cells are put in quotes and followed by a comma, the last one too; a quote inside the
        // text is doubled.
        QTest::newRow("quote doubled") << QStringList{QStringLiteral("3\" 管")} << QStringLiteral("\"3\"\" 管\",");
        // CR and LF are replaced one by one, so a pair leaves two blanks and the record stays on
        // one line.
        QTest::newRow("CR LF two blanks") << QStringList{"a\r\nb", "c"} << "\"a  b\",\"c\",";
        QTest::newRow("lone LF one blank") << QStringList{"a\nb"} << "\"a b\",";
        QTest::newRow("empty cell") << QStringList{"", "x"} << "\"\",\"x\",";
    }
    void csvLine()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, line);
        QCOMPARE(CsvDataLine(cells), line);
    }

    void csvNameSkipsTakenFiles()
    {
        QTemporaryDir dir;
        QCOMPARE(NextCsvFilePath(dir.path()), dir.filePath(QStringLiteral("导出数据.csv")));
        for (const char *name : {"导出数据.csv", "导出数据1.csv"}) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            // Opening for writing creates the file, and an empty file is enough to make the name
            // taken.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(NextCsvFilePath(dir.path()), dir.filePath(QStringLiteral("导出数据2.csv")));
    }

    // 70,000 rows with the old row limit: two sheets, the second holding the rest; text
    // columns, widths, header and borders as set; "=1+1" and leading zeros stay text.
    void bigListSplitsIntoSheets()
    {
        QTemporaryDir dir;
        const int n = 70000;
        // Model row r lands in sheet row r + 1, under the header: the note of r = 3 is checked at
        // cell(4, 3) and the one of r = 4 at cell(5, 3). The other notes are empty, which gives
        // the border check empty cells to look at.
        GeneratedModel model(n, 4, [](int r, int c) -> QString {
            switch (c) {
            case 0: return QString::number(r + 1);
            // Padded to six digits: row 0 gives 000001, which a numeric cell would reduce to 1.
            case 1: return QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0'));
            case 2: return QStringLiteral("%1.50").arg(r % 1000);
            default: return r == 3 ? QStringLiteral("=1+1") : r == 4 ? QStringLiteral("两行\r\n备注") : QString();
            }
        });
        const QList<ExportColumn> cols = {{0, "ID", 57}, {1, "客户编号", 100}, {2, "金额", 0}, {3, "备注", 120}};
        RecordingOpener opener;
        ExportSettings s;
        s.appDir = dir.path();
        s.workbookPath = dir.filePath(QStringLiteral("out.xlsx"));
        // The limit counts the header row. Under it fit 65,535 list rows, so 70,000 rows leave
        // 4,465 for the second sheet.
        s.rowsPerSheet = OldRowsPerSheet;
        s.opener = &opener;
        const ExportResult r = ExportList(model, cols, s);
        QCOMPARE(r.kind, ExportResult::Kind::Workbook);
        QCOMPARE(r.sheets, 2);
        // Both sheets are in a single file, so one path is opened, once.
        QCOMPARE(opener.opened, QStringList{s.workbookPath});

        const xh::test::XlsxBook book = xh::test::readXlsx(s.workbookPath);
        // A failed read may leave no sheets, so this check and the next come before the indexing.
        QVERIFY2(book.ok(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 2);
        const auto &s1 = book.sheets[0];
        const auto &s2 = book.sheets[1];
        QCOMPARE(s1.name, QStringLiteral("数据表1"));
        QCOMPARE(s2.name, QStringLiteral("数据表2"));
        QCOMPARE(s1.rows, 1 + 65535);
        QCOMPARE(s2.rows, 1 + 4465);
        QCOMPARE(s1.rowTexts(0, 4), (QStringList{"[ID]", "客户编号", "金额", "备注"}));
        QCOMPARE(s2.rowTexts(0, 4), (QStringList{"[ID]", "客户编号", "金额", "备注"}));
        // Sheet rows count from 0 with the header at 0: row 65535 is the last of the first sheet,
        // and list row 65536 follows directly under the repeated header of the second.
        QCOMPARE(s1.rowTexts(65535, 2), (QStringList{"65535", "065535"}));
        QCOMPARE(s2.rowTexts(1, 2), (QStringList{"65536", "065536"}));
        QCOMPARE(s2.rowTexts(4465, 2), (QStringList{"70000", "070000"}));

        for (const auto *sheet : {&s1, &s2}) {
            // Widths: pixels / 10 + 4.
            QCOMPARE(sheet->colWidths.value(0), storedWidth(9));
            // The division drops the remainder: 57 pixels give 5 + 4 = 9 characters, 100 give 10 +
            // 4 = 14.
            QCOMPARE(sheet->colWidths.value(1), storedWidth(14));
            // A width of 0 pixels still leaves the 4 characters that are added.
            QCOMPARE(sheet->colWidths.value(2), storedWidth(4));
            QCOMPARE(sheet->colWidths.value(3), storedWidth(16));
            // Only 客户编号 is a text column, as a whole column and in its cells.
            QCOMPARE(book.style(sheet->colStyles.value(1, -1)).numFmtId, 49);
            // 49 is the built-in text format. A plain column may have no style of its own, which
            // passes too; if it has one, it must not be text.
            QVERIFY(!sheet->colStyles.contains(0) || book.style(sheet->colStyles.value(0)).numFmtId != 49);
            QVERIFY(!sheet->colStyles.contains(2) || book.style(sheet->colStyles.value(2)).numFmtId != 49);
            // Header: grey, centred, framed.
            for (int c = 0; c < 4; ++c) {
                // The pointer is used unchecked: the header comparison above found text in all
                // four cells, so they exist.
                const auto &h = book.style(sheet->cell(0, c)->style);
                QCOMPARE(h.fillRgb, QStringLiteral("FF808080"));
                QCOMPARE(h.horizontal, QStringLiteral("center"));
                QCOMPARE(h.leftBorder, QStringLiteral("thin"));
                QCOMPARE(h.bottomBorder, QStringLiteral("thin"));
            }
            // The last filled row is framed, also its empty cells.
            for (int c = 0; c < 4; ++c) {
                const auto *cell = sheet->cell(sheet->lastRow, c);
                // The note is empty in this row, so its cell is found only if it was written for
                // the sake of the border.
                QVERIFY2(cell, qPrintable(QStringLiteral("column %1").arg(c)));
                QCOMPARE(book.style(cell->style).topBorder, QStringLiteral("thin"));
                QCOMPARE(book.style(cell->style).rightBorder, QStringLiteral("thin"));
            }
        }
        const auto *code = s1.cell(1, 1);
        // The reader takes shared and inline strings alike, so the test asks only that the cell is
        // no number.
        QVERIFY(code->type != QLatin1String("n"));
        QCOMPARE(code->value, QStringLiteral("000001"));
        QCOMPARE(book.style(code->style).numFmtId, 49);
        // Amounts are numbers showing the list's decimals.
        const auto *amount = s1.cell(1, 2);
        QCOMPARE(amount->type, QStringLiteral("n"));
        // The stored value is 0.5; the second decimal of the list's 0.50 comes from the number
        // format checked next.
        QCOMPARE(amount->value.toDouble(), 0.5);
        QCOMPARE(book.style(amount->style).numFmt, QStringLiteral("0.00"));
        // "=1+1" arrives as text, not as a formula.
        const auto *formulaLike = s1.cell(4, 3);
        QVERIFY(!formulaLike->formula);
        QVERIFY(formulaLike->type != QLatin1String("n"));
        QCOMPARE(formulaLike->value, QStringLiteral("=1+1"));
        // CR LF became two blanks, as in a CSV line.
        QCOMPARE(s1.cell(5, 3)->value, QStringLiteral("两行  备注"));
    }

    // Worksheets take the rows of the list by position: at most limit - 1 each.
    void sheetSplit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QList<int>>("perSheet");
        QTest::newRow("one short of a sheet") << 2 << QList<int>{} << QList<int>{2};
        QTest::newRow("a full sheet") << 3 << QList<int>{} << QList<int>{3};
        QTest::newRow("one more") << 4 << QList<int>{} << QList<int>{3, 1};
        // With a limit of 4, header included, three list rows fit on a sheet: 7 = 3 + 3 + 1.
        QTest::newRow("seven") << 7 << QList<int>{} << QList<int>{3, 3, 1};
        // The sheets stand for list rows 0 to 2, 3 to 5 and 6, so the marks on 0, 5 and 6 fall on
        // one sheet each and are not gathered on the first.
        QTest::newRow("checked rows keep their sheet") << 7 << QList<int>{0, 5, 6} << QList<int>{1, 1, 1};
        // Sheets without a marked row are still written, with the header alone.
        QTest::newRow("checked only on the last") << 7 << QList<int>{6} << QList<int>{0, 0, 1};
    }
    void sheetSplit()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, checked);
        QFETCH(QList<int>, perSheet);
        QTemporaryDir dir;
        auto model = rowsModel(rows, checked, true);
        RecordingOpener opener;
        ExportSettings s;
        s.workbookPath = dir.filePath(QStringLiteral("split.xlsx"));
        s.rowsPerSheet = 4;
        s.opener = &opener;
        QCOMPARE(ExportList(*model, oneColumn(), s).sheets, int(perSheet.size()));
        const auto book = xh::test::readXlsx(s.workbookPath);
        QVERIFY2(book.ok(), qPrintable(book.error));
        QList<int> got;
        // The row count includes the header, hence the - 1; a sheet with nothing but its header
        // gives 0.
        for (const auto &sheet : book.sheets)
            got << sheet.rows - 1;
        QCOMPARE(got, perSheet);
    }

    // Check marks choose the rows, in list order; no mark at all exports every row.
    void checkedRows_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QString>("csv");
        const QString all = "\"r0\",\r\n\"r1\",\r\n\"r2\",\r\n\"r3\",\r\n\"r4\",\r\n";
        // The marks are given as 3, 1 and the rows come out as 1, 3.
        QTest::newRow("two of five") << true << QList<int>{3, 1} << "\"r1\",\r\n\"r3\",\r\n";
        QTest::newRow("none checked") << true << QList<int>{} << all;
        QTest::newRow("no check boxes") << false << QList<int>{} << all;
    }
    void checkedRows()
    {
        QFETCH(bool, checkable);
        QFETCH(QList<int>, checked);
        QFETCH(QString, csv);
        QTemporaryDir dir;
        auto model = rowsModel(5, checked, checkable);
        RecordingOpener opener;
        // The workbook cannot be written (its folder is a file): the CSV shows the rows.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        ExportSettings s;
        // The CSV goes to this folder, which can be written, so only the workbook fails.
        s.appDir = dir.path();
        s.workbookPath = dir.filePath(QStringLiteral("blocker/out.xlsx"));
        s.opener = &opener;
        const ExportResult r = ExportList(*model, oneColumn(), s);
        QCOMPARE(r.kind, ExportResult::Kind::Csv);
        // mid(3) drops the three bytes of the UTF-8 byte-order mark.
        QCOMPARE(QString::fromUtf8(fileBytes(r.path).mid(3)), QStringLiteral("行,\r\n") + csv);
    }

    // The workbook fails twice: both attempts are logged, then the CSV is written in UTF-8
    // with a byte-order mark and opened.
    void csvFallback()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("Tmp")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // <appDir>/Tmp is a file: no workbook there
        QStandardItemModel model(2, 2);
        model.setItem(0, 0, new QStandardItem(QStringLiteral("客户A")));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("=1+1")));
        // Both quotes are doubled and the cell is quoted as a whole, so in the file this cell ends
        // with three quotes.
        model.setItem(1, 0, new QStandardItem(QStringLiteral("说\"明\"")));
        model.setItem(1, 1, new QStandardItem(QStringLiteral("12.50")));
        QList<std::pair<QString, QString>> log;
        RecordingOpener opener;
        ExportSettings s;
        // workbookPath stays unset, so the export takes its own place under Tmp in this folder,
        // which is blocked.
        s.appDir = dir.path();
        s.opener = &opener;
        // The log is captured by reference and must live until ExportList has returned.
        s.errorLog = [&log](const QString &code, const QString &message) { log.append({code, message}); };
        const ExportResult r = ExportList(model, {{0, "客户名称", 100}, {1, "金额", 80}}, s);

        QCOMPARE(r.kind, ExportResult::Kind::Csv);
        QCOMPARE(r.path, dir.filePath(QStringLiteral("导出数据.csv")));
        // The failed workbook is not handed to the opener.
        QCOMPARE(opener.opened, QStringList{r.path});
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].first, QStringLiteral("90000"));
        QCOMPARE(log[1].first, QStringLiteral("90001"));
        QVERIFY(!log[0].second.isEmpty());
        QVERIFY(log[0].second.contains(QStringLiteral("Tmp")));
        // Bytes are compared, so the mark, the CR LF line ends and the trailing commas count as
        // well. The amount keeps its 12.50, and =1+1 is written unchanged.
        QCOMPARE(fileBytes(r.path),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("客户名称,金额,\r\n\"客户A\",\"=1+1\",\r\n"
                                                            "\"说\"\"明\"\"\",\"12.50\",\r\n").toUtf8());
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty());
    }

    void emptyListDoesNothing()
    {
        QTemporaryDir dir;
        QStandardItemModel model(0, 2);
        RecordingOpener opener;
        ExportSettings s;
        s.appDir = dir.path();
        s.opener = &opener;
        QCOMPARE(ExportList(model, {{0, "名称", 80}}, s).kind, ExportResult::Kind::Nothing);
        QVERIFY(opener.opened.isEmpty());
        // With no rows, neither a file nor a subfolder may be created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in a .cpp file; QTest
// finds the slots through that generated code.
QTEST_MAIN(TstExportList)
#include "tst_exportlist.moc"
