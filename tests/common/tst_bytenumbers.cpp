// Files as JSON arrays of byte values: every byte written as its number and read back, the
// blanks JSON allows, and every text that is not such an array refused (so that the caller
// reads it as plain JSON), with the read ending just after its bracket.
#include "common/bytenumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

using namespace xh;

class TstByteNumbers : public QObject {
    Q_OBJECT

private:
    static std::optional<QByteArray> readAll(const QByteArray &text, qsizetype *endAt = nullptr)
    {
        const char *end = nullptr;
        std::optional<QByteArray> out = bytenumbers::read(text.constData(), text.constData() + text.size(), &end);
        if (out && endAt)
            *endAt = end - text.constData();
        return out;
    }

private slots:
    void everyByteBothWays()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QByteArray text = bytenumbers::toText(all);
        // The same text as a JSON writer gives for the numbers.
        QJsonArray numbers;
        for (int b = 0; b < 256; ++b)
            numbers.append(b);
        QCOMPARE(text, QJsonDocument(numbers).toJson(QJsonDocument::Compact));
        QCOMPARE(readAll(text), std::optional<QByteArray>(all));
        QCOMPARE(bytenumbers::toText({}), QByteArray("[]"));
        QCOMPARE(readAll("[]"), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(readAll(" [ ] "), std::optional<QByteArray>(QByteArray()));

        // Large contents grow the output past its first room.
        QByteArray big(300000, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
        QCOMPARE(readAll(bytenumbers::toText(big)), std::optional<QByteArray>(big));
    }

    void readsWhatJsonAllows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("end");
        QTest::newRow("blanks everywhere") << QByteArray(" \t[ 1 ,\r\n2\t, 255 ]") << QByteArray("\x01\x02\xff", 3) << 18;
        QTest::newRow("zero alone") << QByteArray("[0,0]") << QByteArray(2, '\0') << 5;
        QTest::newRow("text after the bracket") << QByteArray("[7],[8]") << QByteArray("\x07", 1) << 3;
    }
    void readsWhatJsonAllows()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, end);
        qsizetype at = -1;
        QCOMPARE(readAll(text, &at), std::optional<QByteArray>(bytes));
        QCOMPARE(int(at), end);
    }

    void refusesAnythingElse_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char *t : {"", " ", "{}", "1", "\"[1]\"", "[", "[1", "[1,", "[1,]", "[,1]", "[1 2]", "[256]", "[1000]",
                              "[-1]", "[1.5]", "[1e2]", "[01]", "[00]", "[\"1\"]", "[null]", "[true]", "[[1]]", "[1;2]"})
            QTest::newRow(t) << QByteArray(t);
    }
    void refusesAnythingElse()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(readAll(text), std::optional<QByteArray>());
    }
};

QTEST_APPLESS_MAIN(TstByteNumbers)
#include "tst_bytenumbers.moc"
