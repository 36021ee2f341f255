// Files as Base64 JSON strings: every length around the groups of three written as Qt's
// own Base64 (the quotes around it, the room it says it needs) and read back; every text
// that is not well-formed Base64 refused.
#include "common/filebytes.h"

#include <QRandomGenerator>
#include <QTest>

using namespace xh;

// Tests writing bytes as a quoted Base64 string and reading Base64 back, with Qt's own toBase64 as
// the measure. Reading is tried on whole texts through fromBase64 and in pieces through
// Base64Decoder, which must agree on what they accept. The lengths are chosen so that the last
// group ends with no, one or two pads.
class TstFileBytes : public QObject {
    Q_OBJECT

private:
    // Gives the writer exactly the room that jsonTextSize promises, then cuts the buffer at the
    // end pointer it returns. The cut can only shorten, so a writer that uses less than promised
    // fails the size check in the caller; the '#' filling is no Base64 character and would show up
    // as a gap.
    static QByteArray written(const QByteArray &bytes)
    {
        QByteArray out(filebytes::jsonTextSize(bytes.size()), '#');
        char *const end = filebytes::writeJson(out.data(), bytes);
        out.truncate(end - out.constData());
        return out;
    }

private slots:
    void bytesBothWays()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QList<QByteArray> cases{all};
        // Lengths 0 to 7 pass through every remainder of three more than once, taken from the low
        // end of the byte values and from the high end.
        for (int n = 0; n <= 7; ++n)
            cases << all.left(n) << all.right(n);
        QByteArray random(100003, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (char &c : random)
            c = char(gen.bounded(256));
        cases << random;
        for (const QByteArray &bytes : cases) {
            const QByteArray text = written(bytes);
            // Exactly the room it asked for, the quotes around Qt's Base64.
            QCOMPARE(text.size(), filebytes::jsonTextSize(bytes.size()));
            // For 4 bytes that is two groups of four characters and two quotes, 10 in all.
            QCOMPARE(text, '"' + bytes.toBase64() + '"');
            // fromBase64 takes the text without its quotes, hence the cut of one character at
            // either end.
            QCOMPARE(filebytes::fromBase64(text.mid(1, text.size() - 2)), std::optional<QByteArray>(bytes));
        }
        // This looks at single characters, not at groups: nine characters with a pad pass,
        // although they are no well-formed Base64.
        QCOMPARE(filebytes::isBase64Text("AZaz09+/="), true);
        QCOMPARE(filebytes::isBase64Text("AZ az"), false);
    }

    // A text read in parts (as a reply arrives) gives the same bytes wherever it is cut,
    // and what is refused whole is refused in parts.
    void base64ReadInParts()
    {
        QByteArray bytes(1000, Qt::Uninitialized);
        QRandomGenerator gen(11);
        for (char &c : bytes)
            c = char(gen.bounded(256));
        // 1000, 998 and 999 bytes leave 1, 2 and 0 over a multiple of three, so the texts end with
        // two, one and no pads.
        for (const QByteArray &whole : {bytes, bytes.left(998), bytes.left(999)}) {
            const QByteArray text = whole.toBase64();
            for (int part = 1; part <= 9; ++part) {
                // The constructor gets the true size for odd parts and 0 for even ones; the result
                // must not depend on it.
                filebytes::Base64Decoder d(part % 2 ? whole.size() : 0);
                for (qsizetype at = 0; at < text.size(); at += part)
                    QVERIFY(d.feed(text.mid(at, part)));
                QCOMPARE(d.finish(), std::optional<QByteArray>(whole));
            }
        }
        for (const QByteArray &bad : {QByteArray("AAE=AAAA"), QByteArray("AAF/gP8"), QByteArray("AAF/g*8A"), QByteArray("AA==A")}) {
            for (int part = 1; part <= 5; ++part) {
                filebytes::Base64Decoder d;
                // The result of feed is left aside on purpose: a group cut short shows only at
                // finish, and after a refused part further feeding must not make the text good
                // again.
                for (qsizetype at = 0; at < bad.size(); at += part)
                    d.feed(bad.mid(at, part));
                QVERIFY2(!d.finish(), bad.constData());
            }
        }
    }

    void onlyWellFormedBase64IsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        // Empty text is a valid reading of no bytes, so the test asks has_value and not whether
        // the bytes are empty.
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("two pads") << QByteArray("/w==") << true;
        QTest::newRow("one pad") << QByteArray("AAE=") << true;
        QTest::newRow("whole groups") << QByteArray("AAF/gP8A") << true;
        QTest::newRow("cut group") << QByteArray("AAF") << false;
        QTest::newRow("no padding") << QByteArray("/w") << false;
        QTest::newRow("blank") << QByteArray("AA F") << false;
        QTest::newRow("line break") << QByteArray("AAAA\nAAAA") << false;
        QTest::newRow("url alphabet") << QByteArray("AA-_") << false;
        QTest::newRow("other character") << QByteArray("AA*=") << false;
        QTest::newRow("pad inside") << QByteArray("A=AA") << false;
        QTest::newRow("three pads") << QByteArray("A===") << false;
        QTest::newRow("pad then letter") << QByteArray("AA=A") << false;
        QTest::newRow("pad in an earlier group") << QByteArray("AA==AAAA") << false;
        QTest::newRow("quote") << QByteArray("AA\"=") << false;
    }
    void onlyWellFormedBase64IsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const std::optional<QByteArray> bytes = filebytes::fromBase64(text);
        QCOMPARE(bytes.has_value(), read);
        // Encoding the bytes again must give the same text, which checks the contents without a
        // column of expected bytes.
        if (read)
            QCOMPARE(bytes->toBase64(), text);
    }
};

QTEST_GUILESS_MAIN(TstFileBytes)
#include "tst_filebytes.moc"
