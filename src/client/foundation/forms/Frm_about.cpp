/*
 * Builds the about box once and fills it each time the program shows it. The constructor lays out
 * the captions and leaves the value labels empty; showEvent then calls FormShow, which writes the
 * version and the contact data into them. Label9 is a plain label that acts as a link: eventFilter
 * turns a left click on it into Label9Click.
 */
#include "client/foundation/forms/Frm_about.h"

#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/desktop/DesktopOpen.h"
#include "platform/localdb/ConfigIni.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TFrm_About::TFrm_About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_About"));
    setWindowTitle(QStringLiteral("关于..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(534, 355);

    Image1 = new QLabel(QStringLiteral("翔衡客户端 6.1"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(190);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f5fa8, stop:1 #6fb0e8);"
                                         "color: white; font-size: 30px; font-weight: bold"));
    Label3 = new QLabel(QStringLiteral("广告标识行业业务管理系统客户端"));
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    auto label = [](const char *name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label5 = label("Label5", QStringLiteral("版本："));
    Label7 = label("Label7", QString());
    Label8 = label("Label8", QStringLiteral("联系电话："));
    Label4 = label("Label4", QString());
    Label1 = label("Label1", QStringLiteral("Email："));
    Label2 = label("Label2", QString());
    Label6 = label("Label6", QStringLiteral("官方网站："));
    Label9 = label("Label9", QString());
    QFont link = Label9->font();
    link.setUnderline(true);
    Label9->setFont(link);
    Label9->setCursor(Qt::PointingHandCursor);
    Label9->setToolTip(QStringLiteral("访问官方网站"));
    // QLabel has no clicked signal, so the dialog watches the label's events itself; without this
    // line eventFilter would never see them.
    Label9->installEventFilter(this);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(24, 8, 24, 16);
    grid->addWidget(Label3, 0, 0, 1, 2);
    const QList<std::pair<QLabel *, QLabel *>> rows = {{Label5, Label7}, {Label8, Label4}, {Label1, Label2}, {Label6, Label9}};
    // Grid row 0 holds the notice across both columns, so pair i goes to row i + 1: the last pair,
    // Label6 and Label9 at index 3, lands in row 4.
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(rows[i].first, i + 1, 0);
        grid->addWidget(rows[i].second, i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->addLayout(grid);
    layout->addStretch();
}

void TFrm_About::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored; the labels are refilled only when the program itself shows the dialog.
    if (!e->spontaneous())
        FormShow();
}

void TFrm_About::FormShow()
{
    // No space is put before the bracket: build number 12 adds "(Build12)" directly after the
    // version.
    Label7->setText(GetExeVersion() + QStringLiteral("(Build") + QString::number(signIn().ClientBuildNumber)
                    + QLatin1Char(')'));
    const xh::localdb::ConfigIni ini(signIn().AppDir);
    const QList<std::tuple<QLabel *, QLabel *, QString>> contacts = {
        {Label8, Label4, ini.value(QStringLiteral("About/Phone"))},
        {Label1, Label2, ini.value(QStringLiteral("About/Email"))},
        {Label6, Label9, ini.value(QStringLiteral("About/Website"))}};
    // A value of blanks only counts as not set and hides both its caption and itself. Visibility
    // is set both ways, so a line hidden at one showing returns at the next once it has a value.
    for (const auto &[caption, value, text] : contacts) {
        value->setText(text.trimmed());
        caption->setVisible(!text.trimmed().isEmpty());
        value->setVisible(!text.trimmed().isEmpty());
    }
}

// Opens exactly the text on display, which FormShow has trimmed; with no address set the label is
// hidden and can't be clicked.
void TFrm_About::Label9Click()
{
    xh::desktop::openWebAddress(Label9->text());
}

bool TFrm_About::eventFilter(QObject *o, QEvent *e)
{
    if (o == Label9 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        Label9Click();
        // Ends the event here, so the label doesn't handle the release as well; everything else
        // goes on to QDialog.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace xh::client
