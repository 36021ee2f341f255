// The helper's replies: names, a sheet and a failure come back as sent; a reply cut short at
// any byte, with bytes after its end, or of another kind reads as no reply.
#include "platform/sheets/SheetWire.h"

#include <QTest>

using namespace xh::sheets;

// Encodes replies and decodes them again, without a helper process. The first test checks that
// content survives the round trip; the second cuts, lengthens or alters encoded replies and
// expects an empty optional, so that a partial reply cannot pass for a shorter sheet.
class TstSheetWire : public QObject {
    Q_OBJECT

private slots:
    void repliesComeBackAsSent()
    {
        // The empty name in the middle must keep its place, or later names would shift.
        const QStringList names{QStringLiteral("数据"), QString(), QStringLiteral("空表")};
        const std::optional<SheetReply> n = DecodeSheetReply(EncodeSheetNames(names));
        QVERIFY(n && !n->failure);
        QCOMPARE(n->names, names);

        Sheet sheet;
        sheet.header = {QStringLiteral("电话"), QStringLiteral("F2")};
        // Empty cells and the blanks around a text have to survive as well.
        sheet.rows = {{QStringLiteral("13905910001"), QString()}, {QString(), QStringLiteral(" 福州 ")}};
        const std::optional<SheetReply> s = DecodeSheetReply(EncodeSheet(sheet));
        QVERIFY(s && !s->failure);
        QCOMPARE(s->sheet.header, sheet.header);
        QCOMPARE(s->sheet.rows, sheet.rows);

        const std::optional<SheetReply> f = DecodeSheetReply(EncodeSheetFailure(QStringLiteral("工作表不存在：x")));
        QVERIFY(f && f->failure);
        QCOMPARE(*f->failure, QStringLiteral("工作表不存在：x"));
    }

    void incompleteRepliesAreNone()
    {
        Sheet sheet;
        sheet.header = {QStringLiteral("a"), QStringLiteral("b")};
        sheet.rows = {{QStringLiteral("1"), QStringLiteral("2")}};
        for (const QByteArray &whole : {EncodeSheet(sheet), EncodeSheetNames({QStringLiteral("x")}), EncodeSheetFailure(QStringLiteral("y"))}) {
            // Runs from no bytes at all to one byte short of the whole.
            for (qsizetype n = 0; n < whole.size(); ++n)
                QVERIFY2(!DecodeSheetReply(whole.left(n)), qPrintable(QString::number(n)));
            QVERIFY(!DecodeSheetReply(whole + QByteArray(1, '\0')));
            // Shows that the refusals above come from the changed length alone.
            QVERIFY(DecodeSheetReply(whole));
        }
        QByteArray otherKind = EncodeSheetFailure(QStringLiteral("y"));
        // Changes one byte and keeps the length, so the refusal must come from the value 9 at this
        // place.
        otherKind[8] = char(9);
        QVERIFY(!DecodeSheetReply(otherKind));
        QVERIFY(!DecodeSheetReply("garbage that is no reply"));
    }
};

QTEST_APPLESS_MAIN(TstSheetWire)
#include "tst_sheetwire.moc"
