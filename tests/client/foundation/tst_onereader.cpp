// Every figure a user types is read by one reader (client/foundation/helpers/TypedFigures.h,
// through the figure boxes and the line grid's cells): no other code of the client parses the
// text of a box, a cell or a condition into a number, and none installs a validator of its own.
// Texts nobody types (a server's reply, a setting, a file, the command line) are read through
// the named readers of client/foundation/helpers/StoredText.h, which no box's text may reach.
//
// The check reads the client's sources as text: comments and string literals left out, it finds
// a validator or an input mask, a free function that turns text into a number, a conversion of
// a QString (a box's text, a call giving a QString, a variable declared as one) into a number,
// and a stored-text reader handed a box's text; each finding names the file, the line and why.
// The detector is itself tested on snippets it must find and snippets it must let pass, so that
// the check cannot pass by finding nothing.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Finding {
    int line = 0;
    QString why;
};

// The text with comments and the contents of string and character literals blanked (line
// breaks kept, so that lines still count).
QString codeOnly(const QString &text)
{
    QString out = text;
    enum class In { Code, Line, Block, String, Char, Raw } in = In::Code;
    QString rawEnd;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (in) {
        case In::Code:
            if (c == u'/' && next == u'/') {
                in = In::Line;
                out[i] = u' ';
            } else if (c == u'/' && next == u'*') {
                in = In::Block;
                out[i] = u' ';
            } else if (c == u'R' && next == u'"') {
                const qsizetype open = out.indexOf(u'(', i + 2);
                if (open > 0) {
                    rawEnd = u')' + out.mid(i + 2, open - i - 2) + u'"';
                    in = In::Raw;
                    i = open;
                }
            } else if (c == u'"') {
                in = In::String;
            } else if (c == u'\'' && !(i > 0 && out[i - 1].isDigit())) { // 1'000'000 is a number
                in = In::Char;
            }
            break;
        case In::Line:
            if (c == u'\n')
                in = In::Code;
            else
                out[i] = u' ';
            break;
        case In::Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                in = In::Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        case In::String:
        case In::Char:
            if (c == u'\\') {
                out[i] = u' ';
                if (i + 1 < out.size() && out[i + 1] != u'\n')
                    out[++i] = u' ';
            } else if ((in == In::String && c == u'"') || (in == In::Char && c == u'\'')) {
                in = In::Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        case In::Raw:
            if (out.mid(i, rawEnd.size()) == rawEnd) {
                i += rawEnd.size() - 1;
                in = In::Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        }
    }
    return out;
}

int lineAt(const QString &text, qsizetype at)
{
    return int(text.left(at).count(u'\n')) + 1;
}

// The expression a member call is made on: from the point before the '.' or '->', back over
// names, '::', '.', '->' and balanced brackets.
QString receiverBefore(const QString &code, qsizetype dot)
{
    qsizetype i = dot - 1;
    while (i >= 0 && code[i].isSpace())
        --i;
    const qsizetype end = i + 1;
    while (i >= 0) {
        const QChar c = code[i];
        if (c == u')' || c == u']') {
            const QChar open = c == u')' ? u'(' : u'[';
            int depth = 0;
            for (; i >= 0; --i) {
                if (code[i] == c)
                    ++depth;
                else if (code[i] == open && --depth == 0)
                    break;
            }
            --i;
        } else if (c.isLetterOrNumber() || c == u'_') {
            --i;
        } else if (c == u'.' || c == u':') {
            --i;
        } else if (c == u'>' && i > 0 && code[i - 1] == u'-') {
            i -= 2;
        } else {
            break;
        }
    }
    return code.mid(i + 1, end - i - 1).simplified();
}

// Whether the name, where it is used, was last declared as one of the types: the nearest
// declaration of it before the use (a parameter or a variable; another function's variable of
// the same name further up does not count).
bool declaredAs(const QString &name, const QString &types, const QString &code, qsizetype use)
{
    const QRegularExpression declaration(QStringLiteral("\\b([A-Za-z_][\\w:]*(?:<[^;(){}]*>)?)(?:\\s+|\\s*[&*]\\s*)")
                                         + QRegularExpression::escape(name) + QStringLiteral("\\s*(?:[=;,){]|\\((?!\\s*\\)))"));
    static const QStringList notTypes{QStringLiteral("return"), QStringLiteral("case"), QStringLiteral("else"), QStringLiteral("new"),
                                      QStringLiteral("delete"), QStringLiteral("throw"), QStringLiteral("goto")};
    QString last;
    for (auto it = declaration.globalMatch(code.left(use)); it.hasNext();) {
        const auto m = it.next();
        if (!notTypes.contains(m.captured(1)))
            last = m.captured(1);
    }
    return QRegularExpression(QStringLiteral("^(?:") + types + QStringLiteral(")$")).match(last).hasMatch();
}

// Whether the expression is, by its last step, a QString (a text): a call that gives one (a
// box's text, a piece of a text, a variant made text), an element of a list of texts, or a
// variable declared as a text.
bool isText(const QString &receiver, const QString &code, qsizetype use)
{
    static const QStringList textCalls{
        QStringLiteral("text"),      QStringLiteral("currentText"), QStringLiteral("toPlainText"), QStringLiteral("displayText"),
        QStringLiteral("selectedText"), QStringLiteral("placeholderText"), QStringLiteral("trimmed"), QStringLiteral("simplified"),
        QStringLiteral("section"),   QStringLiteral("mid"),         QStringLiteral("left"),        QStringLiteral("right"),
        QStringLiteral("chopped"),   QStringLiteral("sliced"),      QStringLiteral("remove"),      QStringLiteral("replace"),
        QStringLiteral("toString"),  QStringLiteral("arg"),         QStringLiteral("toUpper"),     QStringLiteral("toLower"),
        QStringLiteral("windowTitle"), QStringLiteral("fromUtf8"),  QStringLiteral("fromLatin1"),  QStringLiteral("readAll"),
        QStringLiteral("readLine"),  QStringLiteral("join"),        QStringLiteral("replyText")};
    static const QStringList elementCalls{QStringLiteral("value"), QStringLiteral("at"), QStringLiteral("first"), QStringLiteral("last")};
    static const QString textTypes = QStringLiteral("QString|QStringView|QByteArray|QLatin1String|std::string");
    QString r = receiver;
    if (r.endsWith(u')')) {
        // The last call: its name and what it is called on.
        int depth = 0;
        qsizetype open = r.size() - 1;
        for (; open >= 0; --open) {
            if (r[open] == u')')
                ++depth;
            else if (r[open] == u'(' && --depth == 0)
                break;
        }
        static const QRegularExpression lastName(QStringLiteral("(?:^|(\\.|->|::))\\s*([A-Za-z_]\\w*)\\s*$"));
        const QRegularExpressionMatch m = lastName.match(r.left(open));
        if (!m.hasMatch())
            return false;
        const QString name = m.captured(2);
        if (textCalls.contains(name))
            return true;
        if (!elementCalls.contains(name) || m.captured(1).isEmpty())
            return false;
        static const QRegularExpression object(QStringLiteral("([A-Za-z_]\\w*)$"));
        const QRegularExpressionMatch o = object.match(r.left(m.capturedStart(1)).trimmed());
        return o.hasMatch() && declaredAs(o.captured(1), QStringLiteral("QStringList"), code, use);
    }
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_]\\w*$"));
    if (!plainName.match(r).hasMatch())
        return false;
    if (declaredAs(r, textTypes, code, use))
        return true;
    // auto given a text: the nearest declaration is auto, made from a call that gives one.
    const QRegularExpression autoText(QStringLiteral("\\bauto\\s*&?\\s*") + QRegularExpression::escape(r)
                                      + QStringLiteral("\\s*=[^;]*(?:text|Text|toPlainText|trimmed|simplified|section|mid)\\s*\\("));
    return declaredAs(r, QStringLiteral("auto"), code, use) && autoText.match(code.left(use)).hasMatch();
}

// The findings of one source file's text.
QList<Finding> findingsIn(const QString &source)
{
    const QString code = codeOnly(source);
    QList<Finding> out;
    static const QRegularExpression validator(QStringLiteral("\\b(?:setValidator|setInputMask|Q\\w*Validator)\\b"));
    for (auto it = validator.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << Finding{lineAt(code, m.capturedStart()), QStringLiteral("installs a validator or an input mask: ") + m.captured(0)};
    }
    static const QRegularExpression freeParser(QStringLiteral(
        "\\b(?:ParseNumber|std::sto(?:i|l|ll|ul|ull|f|d|ld)|strto(?:d|f|l|ll|ul|ull|ld)|atof|atoi|atol|atoll|sscanf|from_chars|"
        "Money::parse)\\s*\\("));
    for (auto it = freeParser.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << Finding{lineAt(code, m.capturedStart()), QStringLiteral("turns text into a number: ") + m.captured(0)};
    }
    static const QRegularExpression localeParse(QStringLiteral("\\bQLocale\\b[^;]*\\.to(?:Double|Float|Int|LongLong|UInt|ULongLong|Short|UShort|Long|ULong)\\s*\\("));
    for (auto it = localeParse.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << Finding{lineAt(code, m.capturedStart()), QStringLiteral("turns text into a number by a locale")};
    }
    static const QRegularExpression conversion(
        QStringLiteral("(?:\\.|->)(toDouble|toFloat|toInt|toLongLong|toUInt|toULongLong|toShort|toUShort|toLong|toULong)\\s*\\("));
    for (auto it = conversion.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const QString receiver = receiverBefore(code, m.capturedStart());
        if (isText(receiver, code, m.capturedStart()))
            out << Finding{lineAt(code, m.capturedStart()), QStringLiteral("turns a text into a number: ") + receiver + u'.' + m.captured(1)};
    }
    static const QRegularExpression storedOfABox(QStringLiteral(
        "\\bStored\\w*\\s*\\([^;]*(?:\\.|->)(?:text|currentText|displayText|toPlainText|selectedText)\\s*\\(\\s*\\)"));
    for (auto it = storedOfABox.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << Finding{lineAt(code, m.capturedStart()), QStringLiteral("hands a box's text to a reader of stored text")};
    }
    return out;
}

// The files allowed to read text into numbers, each with its reason.
bool readsTextByRight(const QString &relative)
{
    static const QStringList allowed{
        // The one reader of what a user types.
        QStringLiteral("src/client/foundation/helpers/TypedFigures.cpp"),
        QStringLiteral("src/client/foundation/helpers/TypedFigures.h"),
        // The readers of texts nobody types: replies, settings, files, the command line.
        QStringLiteral("src/client/foundation/helpers/StoredText.cpp"),
        QStringLiteral("src/client/foundation/helpers/StoredText.h"),
    };
    return allowed.contains(relative);
}

} // namespace

class TstOneReader : public QObject {
    Q_OBJECT

private slots:
    // The detector finds every way of reading a box's text seen in the client's history, and
    // lets the reading of stored values pass.
    void theDetectorFindsWhatItMust_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("found");
        const auto bad = [](const char *tag, const char *src) { QTest::newRow(tag) << QString::fromUtf8(src) << true; };
        const auto good = [](const char *tag, const char *src) { QTest::newRow(tag) << QString::fromUtf8(src) << false; };
        bad("a box's text to a double", "double v = Edit1->text().toDouble();");
        bad("trimmed first", "int port = Edit2->text().trimmed().toInt(&ok);");
        bad("a combo's text", "const int y1 = ComboBox1->currentText().toInt(&ok[0]);");
        bad("a short name kept", "std::optional<int> f(const QString &text)\n{\n    const QString t = text.trimmed();\n    if (!ok)\n        return std::nullopt;\n    return t.toInt(&ok);\n}");
        bad("a text kept in a variable", "const QString t = box->text();\nbool ok = false;\nqint64 v = t.toLongLong(&ok);");
        bad("a text by auto", "const auto t = edit->text().trimmed();\nreturn t.toDouble();");
        bad("a parameter of text", "int days(const QString &text) { return text.toInt(); }");
        bad("the shared number parser", "const std::optional<double> v = ParseNumber(edit->text());");
        bad("the books' parser", "auto m = xh::Money::parse(Edit1->text());");
        bad("a locale", "const double q = QLocale::c().toDouble(quantityText.trimmed(), &ok);");
        bad("the C library", "double d = atof(s.toLatin1().constData());");
        bad("a validator", "edit->setValidator(new QRegularExpressionValidator(re, edit));");
        bad("an input mask", "edit->setInputMask(QStringLiteral(\"999\"));");
        bad("a grid item's text", "list << ListView1->item(row, 0)->text().toLongLong();");
        bad("a text through toString", "const int n = v.toString().toInt(&ok);");
        bad("a list of texts", "const QStringList parts = s.split(u',');\nreturn parts.at(1).toInt();");
        bad("a box's text to a stored-text reader", "const auto n = StoredWhole(Edit1->text());");
        good("a dataset's value", "const double v = ds.value(QStringLiteral(\"qty\")).toDouble();");
        good("a combo's item data", "const int id = BoxBillType->currentData().toInt();");
        good("a variant", "QVariant v = row[2];\nreturn v.toLongLong();");
        good("a variant of a name once a text elsewhere", "void a(const QString &v) { f(v); }\nint b() { const QVariant v = g();\nreturn v.toInt(); }");
        bad("a text of a name once a variant elsewhere", "int a() { const QVariant v = g(); return v.toInt(); }\nint b(const QString &v) { return v.toInt(); }");
        good("a figure box read", "const auto fee = FigureValue(Edit13);");
        good("money to a double", "const double d = fee->toDouble();");
        good("a reply through a stored-text reader", "const auto id = StoredWhole(replyText(*reply, 1));");
        good("a comment", "// Edit1->text().toDouble() was how it was read\nint x = 0;");
        good("a string literal", "ShowInfo(QStringLiteral(\"text().toDouble(\"));");
    }
    void theDetectorFindsWhatItMust()
    {
        QFETCH(QString, source);
        QFETCH(bool, found);
        const QList<Finding> f = findingsIn(source);
        QVERIFY2(f.isEmpty() != found, qPrintable(f.isEmpty() ? QStringLiteral("nothing found") : f.first().why));
    }

    // No source of the client reads a text into a number but the readers named above.
    void noClientCodeReadsATextOfItsOwn()
    {
        const QDir root(QStringLiteral(QT_TESTCASE_SOURCEDIR));
        QVERIFY2(root.exists(QStringLiteral("src/client")), qPrintable(root.absolutePath()));
        QStringList findings;
        int files = 0;
        QDirIterator it(root.absoluteFilePath(QStringLiteral("src/client")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            ++files;
            if (readsTextByRight(relative))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const Finding &f : findingsIn(QString::fromUtf8(file.readAll())))
                findings << QStringLiteral("%1:%2: %3").arg(relative).arg(f.line).arg(f.why);
        }
        QVERIFY2(files > 300, qPrintable(QString::number(files)));
        for (const QString &f : std::as_const(findings))
            qWarning("%s", qPrintable(f));
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 places read a text of their own (listed above)").arg(findings.size())));
    }
};

QTEST_APPLESS_MAIN(TstOneReader)
#include "tst_onereader.moc"
