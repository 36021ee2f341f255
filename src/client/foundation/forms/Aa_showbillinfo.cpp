/*
 * Runs one action over many rows and lists the rows it refused in a read-only memo. RunBillBatch
 * steps the progress form, gathers pairs of row and error, and moves what is left into a
 * BatchFailures, which keeps one growing text and a count. BatchFailures::show builds the dialog
 * on the stack and hands it that text through addText.
 */
#include "client/foundation/forms/Aa_showbillinfo.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/forms/Importprocess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace xh::client {

TForm_AA_ShowBillInfo::TForm_AA_ShowBillInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_ShowBillInfo"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(444, 288);

    Label1 = new QLabel(QStringLiteral("以下为"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("失败"));
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    Label3 = new QLabel(QStringLiteral("的记录："));
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(Label1);
    line->addWidget(Label2);
    line->addWidget(Label3);
    line->addStretch();

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedSize(425, 201);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: grey; border-bottom: 1px solid #c8c8c8; }"));

    BitBtn3 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(Memo1, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns CR LF into LF and drops one trailing LF, since appendPlainText starts a paragraph of its
// own: "A：x\r\nB：y\r\n" gives two lines and no blank one under them.
void TForm_AA_ShowBillInfo::addText(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    Memo1->appendPlainText(lines);
}

void TForm_AA_ShowBillInfo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Takes the focus from the memo, so the keyboard can close the list at once.
    BitBtn3->setFocus();
}

void BatchFailures::add(const QString &billCode, const QString &errorText)
{
    text_ += billCode + QStringLiteral("：") + errorText + QStringLiteral("\r\n");
    ++count_;
}

bool BatchFailures::show(QWidget *parent) const
{
    if (isEmpty())
        return false;
    TForm_AA_ShowBillInfo dialog(parent);
    dialog.addText(text_);
    dialog.exec();
    return true;
}

BatchFailures RunBillBatch(const QList<BatchRow> &rows, const std::function<QString(const BatchRow &)> &action,
                           const QString &failedCallText, QWidget *parent, bool againWhileTaken)
{
    // Declared outside the block because it outlives the progress form; it holds the refusals of
    // the latest round only.
    QList<QPair<BatchRow, QString>> refused;
    {
        // Lives only in this block: its destructor hides the progress form before the failure list
        // opens modally.
        ProgressRun progress(int(rows.size()));
        QList<BatchRow> round = rows;
        bool first = true;
        while (!round.isEmpty()) {
            refused.clear();
            for (const BatchRow &row : round) {
                QString error;
                try {
                    error = action(row);
                } catch (const std::exception &e) {
                    // Runs for each raise, so a row that raises in two rounds is logged twice
                    // though listed once.
                    logCallFailure(row.billCode + QStringLiteral("：") + failedCallText, e);
                    error = IsServerRefusal(e) ? CallFailureText(e) : failedCallText;
                }
                if (!error.isEmpty())
                    refused.append({row, error});
                // The bar's maximum is the number of rows, so later rounds must not step it.
                if (first)
                    progress.step();
            }
            first = false;
            // Another round only when this one took a row and left some refused.
            if (!againWhileTaken || refused.isEmpty() || refused.size() == round.size())
                break;
            // With rows A, B and C where A waits for C, round one refuses only A (1 of 3), so
            // round two sends A alone. Each further round is shorter than the one before, which
            // bounds the loop. The next round is filled here, before the top of the loop clears
            // refused.
            round.clear();
            for (const auto &r : refused)
                round << r.first;
        }
    }
    BatchFailures failures;
    for (const auto &r : refused)
        failures.add(r.first.billCode, r.second);
    failures.show(parent);
    return failures;
}

} // namespace xh::client
