/*
 * Shows tips from a SQLite file one at a time in a small dialog. Each show that the program itself
 * causes rereads the tips and the start-up flag, then draws the tip at index_. The next button
 * moves index_ and draws again without touching the file. The check box writes its flag to the
 * configuration on the click. ShowKnows reuses a visible dialog before it makes a new one.
 */
#include "client/foundation/forms/Xt_knows.h"

#include "client/foundation/helpers/LinkedText.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/localdb/ConfigIni.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextCursor>
#include <QUuid>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString Heading = QStringLiteral("  您知道吗？");

// The tips of knows.mdb, highest recid first; none when the file is missing or unreadable.
QStringList readKnows(const QString &appDir)
{
    const QString path = QDir(appDir).filePath(QStringLiteral("knows.mdb"));
    if (!QFile::exists(path))
        return {};
    QStringList out;
    // Qt keeps connections in a registry by name, and adding a name twice replaces the earlier
    // one. The fresh UUID keeps this connection apart from the others.
    const QString name = QStringLiteral("xh_knows_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The inner block destroys q and db before removeDatabase runs. Qt warns that a connection
        // is still in use when a copy of it is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only also means that SQLite fails on a missing file instead of creating an empty
        // one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // A failed query leaves the list empty, as a missing file does. A row with null
            // content still adds an empty tip.
            if (q.exec(QStringLiteral("select * from knows order by recid desc")))
                while (q.next())
                    out << q.value(QStringLiteral("content")).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The block break comes before the text, so no empty line trails the last one. A cleared document
// already holds one empty block, which the first line fills.
void appendLine(QTextCursor &c, const QString &text, const QColor &color, int points, bool bold, bool first)
{
    QTextCharFormat f;
    f.setForeground(color);
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    if (!first)
        c.insertBlock();
    c.insertText(text, f);
}

} // namespace

TForm_XT_Knows::TForm_XT_Knows(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Knows"));
    setWindowTitle(QStringLiteral("每日一贴"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    // A pointer to this dialog is valid only until it closes, and the dialog must be made with
    // new.
    setAttribute(Qt::WA_DeleteOnClose);

    RichEdit1 = new LinkedTextView;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    CheckBox1 = new QCheckBox(QStringLiteral("总是在启动时显示本页"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn2 = new QPushButton(QStringLiteral("下一条(&N)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("关闭(&C)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // A QDialog makes its buttons auto-default, so Enter in the check box would press one of them.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(buttons);
    resize(364, 215);
    // The fixed size grows when the contents need more: a minimum hint of 380 x 200 gives 380 x
    // 215.
    setFixedSize(size().expandedTo(minimumSizeHint()));

    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_Knows::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_Knows::BitBtn1Click);
    // The signal is clicked, not toggled, because setChecked in FormShow emits toggled and would
    // write the flag back while loading it.
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm_XT_Knows::CheckBox1Click);
}

void TForm_XT_Knows::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window.
    // Skipping them keeps the current tip instead of going back to the first.
    if (!e->spontaneous())
        FormShow();
}

void TForm_XT_Knows::FormShow()
{
    readTips();
    CheckBox1->setChecked(xh::localdb::ConfigIni(signIn().AppDir).knowsFlag() != 0);
    ShowTip();
    BitBtn2->setFocus();
}

void TForm_XT_Knows::readTips()
{
    tips_ = readKnows(signIn().AppDir);
    index_ = tips_.isEmpty() ? -1 : 0;
}

void TForm_XT_Knows::ShowTip()
{
    RichEdit1->clear();
    QTextCursor c(RichEdit1->document());
    const QColor text = palette().color(QPalette::WindowText);
    appendLine(c, Heading, Qt::gray, 14, true, true);
    appendLine(c, QString(85, QLatin1Char('-')), text, 9, false, false);
    // Without tips index_ is -1, and an empty line is drawn instead of reading the list out of
    // range.
    appendLine(c, index_ >= 0 ? tips_.at(index_) : QString(), QColor(0x00, 0x80, 0x00), 9, false, false);
    RichEdit1->markWebLinks();
    QTextCursor start(RichEdit1->document());
    RichEdit1->setTextCursor(start);
}

void TForm_XT_Knows::BitBtn2Click()
{
    if (tips_.isEmpty())
        return;
    // With three tips the index runs 0, 1, 2, 0. The check above keeps the divisor from being
    // zero.
    index_ = (index_ + 1) % int(tips_.size());
    ShowTip();
}

void TForm_XT_Knows::BitBtn1Click()
{
    close();
}

void TForm_XT_Knows::CheckBox1Click()
{
    xh::localdb::ConfigIni(signIn().AppDir).setKnowsFlag(CheckBox1->isChecked() ? 1 : 0);
}

TForm_XT_Knows *ShowKnows(QWidget *parent)
{
    // The visibility test matters because a closed dialog can still be listed until its deferred
    // deletion runs.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *open = qobject_cast<TForm_XT_Knows *>(w); open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
    auto *knows = new TForm_XT_Knows(parent);
    knows->show();
    return knows;
}

bool KnowsAtStart()
{
    return xh::localdb::ConfigIni(signIn().AppDir).knowsFlag() != 0;
}

} // namespace xh::client
