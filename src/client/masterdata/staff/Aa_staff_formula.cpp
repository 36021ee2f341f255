/*
 * Lets the user put a commission formula together from buttons or by typing, and releases it only
 * after a check. Every change of the text, from whatever source, runs through one length test that
 * restores the last text that fitted. Showing the dialog takes a snapshot of the text, so the
 * opener must fill RichEdit1 before exec. The OK button compares with that snapshot and checks a
 * changed formula; the opener then reads Accepted and TakenFormula.
 */
#include "client/masterdata/staff/Aa_staff_formula.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "common/formula.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The button refuses the focus so that a click leaves caret and selection in the formula, where
// the text is to go. Auto-default is off so that Enter does not press it. A width of 0 keeps the
// natural width.
QPushButton *formulaButton(QWidget *parent, int number, const QString &caption, const QColor &colour, int width)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

} // namespace

QString FormulaTooLongText(int over)
{
    return QStringLiteral("您输入的提成公式超过%1个字符（多出%2个字符），没有放入，请重新输入！")
        .arg(TForm_AA_Staff_Formula::MaxLength)
        .arg(over);
}

QString TrimFormula(const QString &text)
{
    // The kept part is the range from up to, but not including, to. For two blanks, "a b" and a
    // line feed, from ends at 2 and to at 5, which gives "a b"; inner blanks stay. Codes above
    // 0x20, such as the full-width space, are not trimmed.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    // The test against from stops the second loop on a text of blanks only, where from has already
    // reached the end; the result is then empty.
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

TForm_AA_Staff_Formula::TForm_AA_Staff_Formula(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff_Formula"));
    setWindowTitle(QStringLiteral("提成公式"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Operand buttons as they stand on the form; the role operands (red) first.
    const QList<QStringList> rows{
        {QStringLiteral("开单员"), QStringLiteral("业务员"), QStringLiteral("设计员"), QStringLiteral("制作员"), QStringLiteral("送货员"),
         QStringLiteral("安装员"), QStringLiteral("业务总额"), QStringLiteral("业务毛利")},
        {QStringLiteral("其它费用"), QStringLiteral("货运金额"), QStringLiteral("应交税额"), QStringLiteral("材料成本"),
         QStringLiteral("额外成本"), QStringLiteral("外协成本"), QStringLiteral("安装提成"), QStringLiteral("送货提成")},
        {QStringLiteral("产品明细"), QStringLiteral("技术等级")},
    };
    auto *grid = new QGridLayout;
    // One count runs through both groups: the operands get SpeedButton1 to SpeedButton18 and the
    // operators 19 to 28. A button put in between shifts the names of all that follow.
    int number = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const bool role = r == 0 && c < 6;
            QPushButton *b = formulaButton(this, ++number, rows[r][c], role ? QColor(Qt::red) : QColor(Qt::black), 0);
            OperandButtons << b;
            grid->addWidget(b, r, c);
            // The text is captured by value, since the loop's variables are gone by the time of a
            // click. The angle brackets mark an operand inside the formula.
            const QString text = QLatin1Char('<') + rows[r][c] + QLatin1Char('>');
            connect(b, &QPushButton::clicked, this, [this, text] { InsertText(text); });
        }
    }
    auto *operators = new QHBoxLayout;
    for (const char *op : {"+", "-", "*", "/", "(", ")", "[", "]", "{", "}"}) {
        QPushButton *b = formulaButton(this, ++number, QString::fromLatin1(op), QColor(Qt::blue), 30);
        OperatorButtons << b;
        operators->addWidget(b);
        const QString text = QString::fromLatin1(op);
        connect(b, &QPushButton::clicked, this, [this, text] { InsertText(text); });
    }
    operators->addStretch(1);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // At most MaxLength characters: an edit that goes past them (a key, a button, a paste) is
    // taken back whole, and the user is told how much would not fit once the edit is over.
    connect(RichEdit1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = RichEdit1->toPlainText();
        // A text that fits becomes the one to fall back on, so this must be noted on every change
        // and not just when the limit is near.
        if (text.size() <= MaxLength) {
            lastAccepted_ = text;
            return;
        }
        // With 498 characters accepted and 10 pasted the text has 508, so over is 8, yet all 10
        // are taken back.
        const int over = int(text.size()) - MaxLength;
        // Read before the text is replaced, which would move the caret. It is capped at the
        // restored length: a caret at 508 comes back to 498, as a position beyond the end is not
        // valid.
        const int caret = qMin(int(lastAccepted_.size()), RichEdit1->textCursor().position());
        {
            // Putting the old text back is a change too; with signals blocked it does not call
            // this handler again. The block ends with the braces, before the message is arranged.
            const QSignalBlocker block(RichEdit1);
            RichEdit1->setPlainText(lastAccepted_);
            QTextCursor cursor = RichEdit1->textCursor();
            cursor.setPosition(caret);
            RichEdit1->setTextCursor(cursor);
        }
        QTimer::singleShot(0, this, [this, over] { RefuseAt(FormulaTooLongText(over), RichEdit1); });
    });

    Label1 = new QLabel(QStringLiteral("*红色代表提成对象的角色；比如当提成对象的角色为“开单人”时，<开单员>=1，否则为0，比如提成公式<开单人>*\r\n\r\n"
                                       "<业务总额>*0.05 表示对“开单员按照实际业务总额的5%进行提成。"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    QPalette grey = Label1->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    Label1->setPalette(grey);
    BitBtn1 = DialogButton(QStringLiteral("BitBtn1"), QStringLiteral("确定(&O)"), this);
    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("取消(&C)"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AA_Staff_Formula::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_Staff_Formula::BitBtn2Click);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1, 1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(operators);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(bottom);
    setFixedSize(QSize(652, 375).expandedTo(sizeHint()));
}

void TForm_AA_Staff_Formula::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Resetting then would replace the snapshot in the middle of an edit.
    if (!event->spontaneous())
        FormShow();
}

void TForm_AA_Staff_Formula::FormShow()
{
    Accepted = false;
    FormulaAtShow = RichEdit1->toPlainText();
    // The opening text is also the first one to fall back on when an edit grows too long.
    lastAccepted_ = FormulaAtShow;
    RichEdit1->setFocus(Qt::OtherFocusReason);
    RichEdit1->moveCursor(QTextCursor::End);
}

void TForm_AA_Staff_Formula::InsertText(const QString &text)
{
    // This goes through the same length test as typing, so a button's text can be refused as well.
    RichEdit1->insertPlainText(text);
    RichEdit1->setFocus(Qt::OtherFocusReason);
}

QString TForm_AA_Staff_Formula::TakenFormula() const
{
    return TrimFormula(RichEdit1->toPlainText());
}

void TForm_AA_Staff_Formula::BitBtn1Click()
{
    const QString formula = TakenFormula();
    // An unchanged formula is taken as it is.
    if (formula != FormulaAtShow) {
        const QString refusal = xh::CheckFormula(formula);
        // An empty answer means the formula passed. Otherwise the reason is shown and the dialog
        // stays open with the text untouched.
        if (!refusal.isEmpty()) {
            ShowInfo(refusal);
            return;
        }
    }
    // Set before the dialog closes, because the opener goes by this flag.
    Accepted = true;
    accept();
}

void TForm_AA_Staff_Formula::BitBtn2Click()
{
    Accepted = false;
    reject();
}

} // namespace xh::client
