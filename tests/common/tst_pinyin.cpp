/*
 * Checks the conversion between text and GBK, and the codes that replace each Chinese character
 * with the first letter of its pinyin. Common characters (level 1) are sorted by pinyin in the
 * character set, so the ranges between boundary codes decide their letter; the rarer ones (level
 * 2) are looked up in a table with one letter each. The tests pin down both sources, then the text
 * and byte forms of the coding, including what is copied unchanged, where the input ends and how
 * long a result may be.
 */
#include "common/gbk.h"
#include "common/pinyin.h"

#include <QTest>

using namespace xh;

class TestPinyin : public QObject {
    Q_OBJECT

private slots:
    void gbkConversion_data();
    void gbkConversion();
    void level2TableCounts_data();
    void level2TableCounts();
    void level2TableEnds();
    void level2TableRadicals();
    void level1Boundaries_data();
    void level1Boundaries();
    void pinyinCode_data();
    void pinyinCode();
    void initialsBytes_data();
    void initialsBytes();
    void resultIsCutAtCharacterBoundary();
};

void TestPinyin::gbkConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("ascii") << QStringLiteral("aZ 9") << QByteArray("aZ 9");
    QTest::newRow("first level-1") << QStringLiteral("啊") << QByteArray("\xB0\xA1");
    QTest::newRow("last level-1") << QStringLiteral("座") << QByteArray("\xD7\xF9");
    QTest::newRow("first level-2") << QStringLiteral("亍") << QByteArray("\xD8\xA1");
    QTest::newRow("last level-2") << QStringLiteral("齄") << QByteArray("\xF7\xFE");
    QTest::newRow("full-width A") << QStringLiteral("Ａ") << QByteArray("\xA3\xC1");
    QTest::newRow("reference mark") << QStringLiteral("※") << QByteArray("\xA1\xF9");
    // The emoji is two UTF-16 units but one character, and it has to become a single question
    // mark.
    QTest::newRow("emoji") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("hangul") << QStringLiteral("한") << QByteArray("?");
}

void TestPinyin::gbkConversion()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QCOMPARE(toGbk(text), gbk);
    // A question mark stands for a character GBK lacks, and the original cannot be recovered from
    // it, so these rows go one way only.
    if (!gbk.contains('?'))
        QCOMPARE(fromGbk(gbk), text);
}

void TestPinyin::level2TableCounts_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("count");
    // The counts add up to 3008, the size of the table, so no entry goes uncounted. I, U and V are
    // listed with 0 because no pinyin syllable begins with them.
    const std::pair<char, int> counts[] = {
        {'Y', 264}, {'J', 227}, {'L', 225}, {'Z', 215}, {'C', 188}, {'S', 179}, {'X', 167},
        {'Q', 161}, {'H', 143}, {'G', 142}, {'D', 142}, {'B', 130}, {'M', 130}, {'T', 105},
        {'P', 100}, {'K', 97},  {'W', 82},  {'N', 82},  {'F', 80},  {'[', 41},  {'R', 41},
        {'A', 36},  {'E', 26},  {'O', 5},   {'I', 0},   {'U', 0},   {'V', 0},
    };
    for (const auto &[letter, count] : counts)
        QTest::newRow(QByteArray(1, letter).constData()) << letter << count;
}

void TestPinyin::level2TableCounts()
{
    QFETCH(char, letter);
    QFETCH(int, count);
    const QByteArrayView table = pinyinLevel2Letters();
    // 32 areas of 94 characters each, with lead bytes D8 to F7, make 3008.
    QCOMPARE(table.size(), 3008);
    QCOMPARE(int(std::count(table.begin(), table.end(), letter)), count);
}

void TestPinyin::level2TableEnds()
{
    const QByteArrayView table = pinyinLevel2Letters();
    // Counts alone would not notice entries in the wrong order; the two ends show a table that has
    // shifted.
    QCOMPARE(table.first(16).toByteArray(), QByteArray("CJWGNSPGCGNE[Y[B"));
    QCOMPARE(table.last(18).toByteArray(), QByteArray("CYXYQDLQCAFYWYXQHZ"));
    // Every entry is a letter of a pinyin initial or the radical mark.
    for (const char c : table)
        QVERIFY2(QByteArrayView("ABCDEFGHJKLMNOPQRSTWXYZ[").contains(c), QByteArray(1, c).constData());
    // The characters at both ends, through the table's own index rule.
    QCOMPARE(PinyinCode(QStringLiteral("亍丌兀丐廿卅丕亘丞鬲孬噩丨禺丿匕")),
             QStringLiteral("CJWGNSPGCGNE[Y[B"));
    // The last character, 齄, is F7 FE: 31 full areas of 94 plus 93 is index 3007, the final entry.
    QCOMPARE(PinyinCode(QStringLiteral("黜黝黠黟黢黩黧黥黪黯鼢鼬鼯鼹鼷鼽鼾齄")),
             QStringLiteral("CYXYQDLQCAFYWYXQHZ"));
}

void TestPinyin::level2TableRadicals()
{
    const QString radicals = QStringLiteral("丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵艹廾扌囗彳彡犭夂饣"
                                            "忄丬氵宀辶彐屮纟攵灬礻肀钅疒衤虍");
    // Guards the list itself, so a radical lost in editing is not mistaken for a coding error. 41
    // is also the number of [ entries counted in the table, so these are all of them.
    QCOMPARE(radicals.size(), 41);
    QCOMPARE(PinyinCode(radicals), QString(41, QLatin1Char('[')));
}

void TestPinyin::level1Boundaries_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("first");
    QTest::addColumn<char>("letter");
    QTest::addColumn<char>("before");
    // The code is the area times 100 plus the position in it: 1601 is area 16, position 1. The
    // letter is the one that starts there, and before is the one that ends just ahead of it.
    const struct {
        int code;
        const char *first;
        char letter;
        char before;
    } rows[] = {
        {1601, "啊", 'A', 0},   {1637, "芭", 'B', 'A'}, {1833, "擦", 'C', 'B'}, {2078, "搭", 'D', 'C'},
        {2274, "蛾", 'E', 'D'}, {2302, "发", 'F', 'E'}, {2433, "噶", 'G', 'F'}, {2594, "哈", 'H', 'G'},
        {2787, "击", 'J', 'H'}, {3106, "喀", 'K', 'J'}, {3212, "垃", 'L', 'K'}, {3472, "妈", 'M', 'L'},
        {3635, "拿", 'N', 'M'}, {3722, "哦", 'O', 'N'}, {3730, "啪", 'P', 'O'}, {3858, "期", 'Q', 'P'},
        {4027, "然", 'R', 'Q'}, {4086, "撒", 'S', 'R'}, {4390, "塌", 'T', 'S'}, {4558, "挖", 'W', 'T'},
        {4684, "昔", 'X', 'W'}, {4925, "压", 'Y', 'X'}, {5249, "匝", 'Z', 'Y'},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << r.code << QString::fromUtf8(r.first) << r.letter << r.before;
}

void TestPinyin::level1Boundaries()
{
    QFETCH(int, code);
    QFETCH(QString, first);
    QFETCH(char, letter);
    QFETCH(char, before);
    // Both halves of the code are offset by 0xA0 to make the GBK bytes: 1601 becomes B0 A1.
    auto bytesOf = [](int c) {
        QByteArray b;
        b.append(char(c / 100 + 0xA0));
        b.append(char(c % 100 + 0xA0));
        return b;
    };
    QCOMPARE(toGbk(first), bytesOf(code));
    QCOMPARE(PinyinCode(first), QString(QLatin1Char(letter)));
    // 啊 opens level 1, so no letter comes before it and its row carries 0.
    if (before) {
        // The last character of the previous letter sits just before the boundary,
        // possibly at the end of the previous area.
        const int previous = code % 100 == 1 ? (code / 100 - 1) * 100 + 94 : code - 1;
        // The neighbour is built from its code and passed as bytes, since the rows name only the
        // first character of each letter. For 1637 it is 1636, bytes B0 C4, which must still give
        // A.
        QCOMPARE(PinyinInitials(bytesOf(previous)), QByteArray(1, before));
    }
}

void TestPinyin::pinyinCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("company") << QStringLiteral("广告公司") << QStringLiteral("GGGS");
    QTest::newRow("mixed") << QStringLiteral("光明 Design 2017") << QStringLiteral("GM Design 2017");
    QTest::newRow("lower case kept") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("1601") << QStringLiteral("啊") << QStringLiteral("A");
    QTest::newRow("1636") << QStringLiteral("澳") << QStringLiteral("A");
    QTest::newRow("1637") << QStringLiteral("芭") << QStringLiteral("B");
    QTest::newRow("5589 last level-1") << QStringLiteral("座") << QStringLiteral("Z");
    QTest::newRow("first level-2") << QStringLiteral("亍") << QStringLiteral("C");
    QTest::newRow("last level-2") << QStringLiteral("齄") << QStringLiteral("Z");
    QTest::newRow("radical") << QStringLiteral("丨") << QStringLiteral("[");
    // A character with several readings gets one letter only, decided by its place in the
    // character set and not by the word it stands in.
    QTest::newRow("polyphone") << QStringLiteral("拗") << QStringLiteral("A");
    QTest::newRow("full-width letter") << QStringLiteral("Ａ") << QStringLiteral("Ａ");
    // Symbols and full-width forms are two-byte characters too, but they lie outside both levels
    // and are copied whole.
    QTest::newRow("reference mark") << QStringLiteral("※") << QStringLiteral("※");
    QTest::newRow("full-width punctuation") << QStringLiteral("（广告）") << QStringLiteral("（GG）");
    // The character passes through GBK on the way, so its question mark stays in the code.
    QTest::newRow("not in GBK") << QStringLiteral("广😀告") << QStringLiteral("G?G");
    // The text stops counting at a zero character, even though QString itself can hold more after
    // it.
    QTest::newRow("ends at NUL") << QStringLiteral("广告") + QChar(0) + QStringLiteral("公司")
                                 << QStringLiteral("GG");
}

void TestPinyin::pinyinCode()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(PinyinCode(text), code);
}

void TestPinyin::initialsBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("ascii") << QByteArray("Ab 1-") << QByteArray("Ab 1-");
    // The trail byte lies below the usual range: 0x40 - 0xA0 wraps in a byte to 160, so the code
    // is 1600 + 160 = 1760. That falls between 1637 and 1833, hence B. Without the wrap it would
    // be 1504, ahead of the first letter.
    QTest::newRow("GBK B040 by arithmetic") << QByteArray("\xB0\x40") << QByteArray("B");
    // The same wrap in the table: 0x40 - 0xA1 is 159 in a byte, and the first area adds nothing,
    // so entry 159 supplies the X.
    QTest::newRow("GBK D840 level-2 index 159") << QByteArray("\xD8\x40") << QByteArray("X");
    QTest::newRow("lead 81 copied") << QByteArray("\x81\x40") << QByteArray("\x81\x40");
    QTest::newRow("lead A0 copied") << QByteArray("\xA0\xFE") << QByteArray("\xA0\xFE");
    // Area 55, position 90: level 1 ends at 5589, so this pair is copied although its area is
    // partly in use.
    QTest::newRow("area 55 past level-1") << QByteArray("\xD7\xFA") << QByteArray("\xD7\xFA");
    QTest::newRow("area 88 past level-2") << QByteArray("\xF8\xA1") << QByteArray("\xF8\xA1");
    QTest::newRow("symbol area 1") << QByteArray("\xA1\xF9") << QByteArray("\xA1\xF9");
    // The length is given explicitly because the literal contains a zero byte, at which the
    // constructor would otherwise stop.
    QTest::newRow("stops at zero") << QByteArray("ab\0\xB0\xA1", 5) << QByteArray("ab");
    // A lead byte at the very end has no partner to form a character with and is copied as it is.
    QTest::newRow("lone lead byte") << QByteArray("a\xB0") << QByteArray("a\xB0");
}

void TestPinyin::initialsBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QCOMPARE(PinyinInitials(input), output);
}

void TestPinyin::resultIsCutAtCharacterBoundary()
{
    // 200 reference marks stay two-byte characters: 255 bytes hold 127 of them, not half of one more.
    const QString marks(200, QChar(0x203B));
    const QString code = PinyinCode(marks);
    QCOMPARE(code, QString(127, QChar(0x203B)));
    // 127 characters of two bytes are 254; the one byte left over stays unused.
    QCOMPARE(toGbk(code).size(), 254);

    const QString letters = QString(300, QChar(0x554A)); // 啊
    // The limit applies to the result and not the input: these 300 characters take 600 bytes in
    // GBK, yet 255 letters come out. Cutting the input at 255 bytes would leave only 127.
    QCOMPARE(PinyinCode(letters), QString(255, QLatin1Char('A')));
}

// The tests work on plain values, so no application object is needed.
QTEST_APPLESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
