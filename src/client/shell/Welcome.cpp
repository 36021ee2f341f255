/*
 * Builds the navigation page of the main window from an HTML template and turns clicks on its
 * links into commands and windows. FillNavigationPage installs the assets, reads the announcements
 * and counters, fills the template, greys the links that cannot run, writes the page to disk and
 * has the web view load it. A click returns through CppWebBrowser1BeforeNavigate2, which queues
 * DispatchLink for the page's own links. Link names are the shared key: the tables below tie them
 * to menu items, restrictions and captions. Host stands between the page and the main window, and
 * is asked about a link both when the page is marked and when the link is clicked.
 */
#include "Welcome.h"

#include "client/foundation/helpers/StoredText.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/FormRegistry.h"
#include "Main.h"
#include "MenuTable.h"
#include "SessionCommands.h"
#include "Toolbar.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/web/PageView.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>

namespace xh::client {

namespace {

const QString DefaultTitle = QStringLiteral("翔衡软件");

// Count placeholders and the RE_AllReport column that fills each.
const std::pair<const char *, const char *> CountPlaceholders[] = {
    {"$ex_order$", "ex_order"},         {"$ex_out$", "ex_out"},         {"$is_order$", "is_order"},
    {"$is_out$", "is_out"},             {"$ot_order$", "ot_order"},     {"$PurOrdersDue$", "PurOrdersDue"},
    {"$LessStore$", "LessStore"},       {"$MoreStore$", "MoreStore"},   {"$ReceivDue$", "ReceivDue"},
    {"$PayDue$", "PayDue"},             {"$StaffBirthday$", "StaffBirthday"}, {"$CustomerBirthday$", "CustomerBirthday"},
    {"$ss_cnt1$", "sscnt1"},            {"$ss_cnt2$", "sscnt2"},        {"$ss_cnt3$", "sscnt3"},
    {"$bj_cnt1$", "bjcnt1"},            {"$ss_cnt5$", "sscnt5"},        {"$ss_cnt6$", "sscnt6"},
    {"$ss_cnt7$", "sscnt7"},            {"$ot_cnt1$", "otcnt1"},
};

// Process boxes: link name and the menu item whose command they run.
const std::pair<const char *, const char *> ProcessBoxes[] = {
    {"ShowForm_BJKD", "N213"}, {"ShowForm_BJCX", "N214"}, {"ShowForm_WXKD", "N61"},  {"ShowForm_WXCX", "N62"},
    {"ShowForm_YWKD", "N53"},  {"ShowForm_YWQR", "N143"}, {"ShowForm_SJYT", "N54"},  {"ShowForm_JGZZ", "N55"},
    {"ShowForm_SHAZ", "N57"},  {"ShowForm_YWJS", "N142"}, {"ShowForm_YWSH", "N25"},  {"ShowForm_YWCX", "N59"},
};

// Reminder links, the restriction that refuses them ("" none) and their text on the page.
struct ReminderLink {
    const char *link;
    // Works in reverse of a permission: an operator who holds this code is refused the link,
    // unless he is an administrator. An empty code refuses nobody.
    rights::Code restriction;
    // UTF-8 text, so it has to be read with fromUtf8; the link names are plain ASCII and are
    // compared as Latin-1.
    const char *caption;
};
const ReminderLink ReminderLinks[] = {
    {"ShowForm_DQSH", rights::restriction("查看业务单提醒"), "到期预约送货"},     {"ShowForm_CQSH", rights::restriction("查看业务单提醒"), "超期预约送货"},
    {"ShowForm_DQAZ", rights::restriction("查看业务单提醒"), "到期预约安装"},     {"ShowForm_CQAZ", rights::restriction("查看业务单提醒"), "超期预约安装"},
    {"ShowForm_DQWX", rights::restriction("查看外协单提醒"), "到/超期外协收货"},  {"ShowForm_DQCGDD", rights::restriction("查看采购订单提醒"), "到/过期采购订单"},
    {"ShowForm_DYZXKC", rights::restriction("查看库存提醒"), "低于最小库存"},   {"ShowForm_GYZDKC", rights::restriction("查看库存提醒"), "高于最大库存"},
    {"ShowForm_DQYSK", rights::restriction("查看应收款提醒"), "到/过期应收款"},   {"ShowForm_DQYFK", rights::restriction("查看应付款提醒"), "到/过期应付款"},
    {"ShowForm_YGSR", {}, "员工生日提醒"},            {"ShowForm_KHSR", {}, "客户生日提醒"},
};

const QString UpgradeLink = QStringLiteral("ShowForm_ZXSJ");
const QString RefillLink = QStringLiteral("ShowForm_SX");

// The menu item a process box runs, "" for another link.
QString processBoxItem(const QString &link)
{
    for (const auto &[name, item] : ProcessBoxes)
        if (link == QLatin1String(name))
            return QString::fromLatin1(item);
    return {};
}

// A prefix, not a whole link: the page appends the announcement's id, as in ShowForm_NBGG12.
const QString AnnouncementLink = QStringLiteral("ShowForm_NBGG");

// Carries out the page's requests on the main window. Form_main is tested at each call, and
// without it no link is available, no item visible and no command run.
class MainWindowHost : public NavigationHost {
public:
    bool LinkAvailable(const QString &linkName) const override
    {
        if (!Form_main)
            return false;
        if (const QString item = processBoxItem(linkName); !item.isEmpty())
            return Form_main->CommandAvailable(item);
        if (linkName == UpgradeLink)
            return Form_main->CommandAvailable(QStringLiteral("N181"));
        // A refill needs no window and the maker's pages have their own table, so neither is
        // looked up among the registered forms.
        if (linkName == RefillLink || FindMakerPage(linkName))
            return true;
        // Reminders and announcements end up here and need a form registered under exactly the
        // link name. The caller must therefore cut off an announcement's id first.
        return Forms().contains(linkName);
    }
    bool ItemVisible(const QString &item) const override
    {
        QAction *action = Form_main ? Form_main->MenuItem(item) : nullptr;
        return action && action->isVisible();
    }
    bool RunMenuCommand(const QString &item) override
    {
        // Carries the result out of the lambda; it stays false unless RunCommand was reached and
        // returned true.
        bool ran = false;
        Application::RunReported([&ran, &item] { ran = Form_main && Form_main->RunCommand(item); });
        return ran;
    }
    bool OpenPageWindow(const QString &linkName, const QString &argument) override
    {
        const FormEntry *entry = Forms().find(linkName);
        // A window that opens itself (a modal list) is registered as an operation.
        if (entry && !entry->create && entry->run && Form_main) {
            entry->run(*Form_main);
            return true;
        }
        if (!entry || !entry->create)
            return false;
        QWidget *w = entry->create(Form_main);
        if (!w)
            return false;
        // Set after the window is created but before exec or OpenChild, so a constructor cannot
        // read it yet. It holds the announcement's id, or an empty text for a reminder.
        w->setProperty("CallboardIdText", argument);
        if (auto *d = qobject_cast<QDialog *>(w)) {
            // exec returns once the dialog is closed, so the dialog can be deleted here. Another
            // kind of window stays open and is handed to OpenChild.
            d->exec();
            delete d;
        } else if (Form_main) {
            Form_main->OpenChild(w);
        }
        return true;
    }
};

// Gives an empty text when the read failed, brought no row or the column is null. A real count of
// zero gives "0", so the page tells "(0)" from the unknown "()".
QString countText(const std::optional<xh::DataSet> &counts, const char *column)
{
    if (!counts || counts->rowCount() == 0)
        return QString();
    const QVariant v = counts->value(0, QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

// Our pictures: a rounded tile with a glyph for the process boxes, arrows, title bars.
QImage tile(const QColor &color, const QString &glyph)
{
    QImage img(56, 56, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Clearing it keeps the corners outside the rounded tile
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 56);
    g.setColorAt(0, color.lighter(130));
    g.setColorAt(1, color);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 54, 54), 10, 10);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 56, 56), Qt::AlignCenter, glyph);
    return img;
}

// The path is drawn around the origin pointing right, after the origin has been moved to the
// middle of the picture. As y grows downwards, rotation is clockwise: 90 points down and 180
// points left.
QImage arrow(const QColor &color, int degrees)
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(20, 20);
    p.rotate(degrees);
    QPainterPath path;
    path.moveTo(-14, -4);
    path.lineTo(4, -4);
    path.lineTo(4, -10);
    path.lineTo(15, 0);
    path.lineTo(4, 10);
    path.lineTo(4, 4);
    path.lineTo(-14, 4);
    path.closeSubpath();
    p.fillPath(path, color);
    return img;
}

QImage bar(const QColor &top, const QColor &bottom)
{
    QImage img(8, 35, QImage::Format_ARGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 35);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // Covers the whole picture, so this one needs no clearing beforehand.
    p.fillRect(img.rect(), g);
    return img;
}

} // namespace

// Trimming only decides whether the default applies. Any other name comes back as stored, with its
// outer blanks, and is not yet escaped for HTML.
QString NavigationTitle(const QString &naviName)
{
    const QString t = naviName.trimmed();
    return t.isEmpty() || t == DefaultTitle ? DefaultTitle : naviName;
}

int NavigationTitleWidth(const QString &naviName)
{
    const QString t = naviName.trimmed();
    if (t.isEmpty() || t == DefaultTitle)
        return 129;
    // 30 pixels per character plus 9, never below the default's 129: four characters give 129,
    // five give 159. The untrimmed name is counted, as that is what NavigationTitle returns.
    return std::max(129, 30 * int(naviName.size()) + 9);
}

QString CallboardItemsHtml(const QList<CallboardItem> &items)
{
    // The entry for an empty list carries id 0, which DispatchLink ignores when it is clicked.
    if (items.isEmpty())
        return QStringLiteral("<li><a href=\"ShowForm_NBGG0\" title=\"暂无内部公告\">暂无内部公告！</a></li>");
    QString html;
    // The four texts go into a single arg call, which fills all places in one pass. With chained
    // calls a "%3" inside a title would be taken for a place to fill.
    for (const CallboardItem &i : items)
        html += QStringLiteral("<li><a href=\"ShowForm_NBGG%1\" title=\"点击查看详细内容\">%2(%3 发布于 %4)</a></li>")
                    .arg(QString::number(i.callboardid), i.title.toHtmlEscaped(), i.by_op.toHtmlEscaped(),
                         i.opdate.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    return html;
}

// Replaces each occurrence of a placeholder, so the template may use one several times. A count of
// 3 turns $PurOrdersDue$ into "(3)". An empty template gives an empty page.
QString FillNavigationTemplate(const QString &pageTemplate, const QString &naviName, const QList<CallboardItem> &items,
                               const std::optional<xh::DataSet> &counts)
{
    QString page = pageTemplate;
    // The counters and the width first: the name and the announcements are the server's
    // texts and are inserted last, so that a "$...$" in them stays as it is.
    for (const auto &[placeholder, column] : CountPlaceholders)
        page.replace(QString::fromLatin1(placeholder), QLatin1Char('(') + countText(counts, column) + QLatin1Char(')'));
    page.replace(QStringLiteral("$definewidth$"), QString::number(NavigationTitleWidth(naviName)));
    const QStringList pieces = page.split(QStringLiteral("$nbgg$"));
    page = pieces.join(CallboardItemsHtml(items));
    const QStringList parts = page.split(QStringLiteral("$definename$"));
    return parts.join(NavigationTitle(naviName).toHtmlEscaped());
}

QString NavigationTemplate()
{
    QFile f(QStringLiteral(":/navigator/template.html"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Writes only the files that are missing, so one already in the folder keeps its content, even
// when the program brings a newer picture or style sheet. To renew a file, it must be deleted
// first. Returns false when the folder or some file could not be written.
bool InstallNavigatorAssets(const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("images")))
        return false;
    bool ok = true;
    for (const char *name : {"navigator.css", "navigator.js"}) {
        const QString target = dir.filePath(QString::fromLatin1(name));
        if (QFile::exists(target))
            continue;
        // The copy stands before "&& ok" so that it is tried even after an earlier failure; the
        // other way round, one failure would skip the remaining files. The picture loops below do
        // the same.
        ok = QFile::copy(QStringLiteral(":/navigator/") + QString::fromLatin1(name), target) && ok;
        // A file copied out of Qt's resources is read-only, so the owner is given write permission
        // here.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Green marks the quotation and outside-work boxes, blue the business order boxes; the picture
    // names follow the link names in lower case.
    const QColor blue(0x2f, 0x6f, 0xc0), green(0x3a, 0x9a, 0x5b);
    const std::pair<const char *, QImage> images[] = {
        {"bjkd", tile(green, QStringLiteral("报"))},  {"bjcx", tile(green, QStringLiteral("确"))},
        {"ywkd", tile(blue, QStringLiteral("单"))},   {"ywqr", tile(blue, QStringLiteral("认"))},
        {"sjyt", tile(blue, QStringLiteral("设"))},   {"jgzz", tile(blue, QStringLiteral("制"))},
        {"shaz", tile(blue, QStringLiteral("送"))},   {"wxkd", tile(green, QStringLiteral("外"))},
        {"wxcx", tile(green, QStringLiteral("审"))},  {"ywcx", tile(blue, QStringLiteral("查"))},
        {"ywsh", tile(blue, QStringLiteral("核"))},   {"ywjs", tile(blue, QStringLiteral("结"))},
        {"g_arrow_right", arrow(green, 0)},           {"g_arrow_bottom", arrow(green, 90)},
        {"b_arrow_right", arrow(blue, 0)},            {"b_arrow_bottom", arrow(blue, 90)},
        {"b_arrow_left", arrow(blue, 180)},
    };
    for (const auto &[name, img] : images) {
        const QString target = dir.filePath(QStringLiteral("images/%1.png").arg(QString::fromLatin1(name)));
        if (!QFile::exists(target))
            ok = img.save(target, "PNG") && ok;
    }
    // The title bar's backgrounds keep the names the page uses; their content is PNG.
    const std::pair<const char *, QImage> bars[] = {{"menu_title3.gif", bar(QColor(0x2a, 0x5d, 0xa6), QColor(0x1b, 0x42, 0x7c))},
                                                    {"menu_title2.gif", bar(QColor(0x3b, 0x74, 0xc4), QColor(0x2a, 0x5d, 0xa6))}};
    // The format is named in save because it would otherwise be chosen from the .gif ending, and
    // Qt does not write GIF.
    for (const auto &[name, img] : bars) {
        const QString target = dir.filePath(QStringLiteral("images/") + QString::fromLatin1(name));
        if (!QFile::exists(target))
            ok = img.save(target, "PNG") && ok;
    }
    return ok;
}

QString NavigationLinkName(const QUrl &url)
{
    const QString text = url.toString();
    const qsizetype cut = std::max({text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')),
                                    text.lastIndexOf(QLatin1Char(':'))});
    return text.mid(cut + 1);
}

QJsonArray NavigationCountsRequest()
{
    return QJsonArray{QStringLiteral("100"), QStringLiteral("0"), QString(), QString(),
                      QString(), QString(), QStringLiteral("0"), QStringLiteral("0")};
}

// Goes through the tables in turn and falls back to the link name itself, so the tip has a text
// even for an unknown link. An announcement is recognised only without its id, which is how
// MarkUnavailableLinks passes it.
QString NavigationLinkCaption(const QString &linkName)
{
    if (const QString item = processBoxItem(linkName); !item.isEmpty())
        if (const MenuCommand *row = FindMenuCommand(item))
            return row->captionText();
    for (const ReminderLink &r : ReminderLinks)
        if (linkName == QLatin1String(r.link))
            return QString::fromUtf8(r.caption);
    if (linkName == AnnouncementLink)
        return QStringLiteral("内部公告");
    if (linkName == UpgradeLink)
        return QStringLiteral("在线升级");
    if (const MakerPage *page = FindMakerPage(linkName))
        return QString::fromUtf8(page->caption);
    return linkName;
}

// Rewrites the anchors of unavailable links and leaves the rest of the page as it is. The name and
// the digits are captured apart, so ShowForm_NBGG12 is asked about as ShowForm_NBGG while the new
// anchor keeps the 12. Announcement texts are already escaped at this point, so an anchor typed
// into a title does not match.
QString MarkUnavailableLinks(const QString &page, const std::function<bool(const QString &linkName)> &available)
{
    // <a href="ShowForm_X"> or <a href="ShowForm_NBGG12" title="...">; announcements by their link name.
    static const QRegularExpression anchor(QStringLiteral("<a href=\"(ShowForm_[A-Za-z]+)([0-9]*)\"( title=\"[^\"]*\")?"));
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = anchor.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString link = m.captured(1);
        // from is not moved here, so an available anchor is copied along with the text before the
        // next rewritten one.
        if (available(link))
            continue;
        out += page.mid(from, m.capturedStart() - from);
        out += QStringLiteral("<a href=\"%1%2\" class=\"unavailable\" title=\"%3\" style=\"opacity:0.4;cursor:default;pointer-events:none\"")
                   .arg(link, m.captured(2), UnavailableCommandTip(NavigationLinkCaption(link)).toHtmlEscaped());
        // The match ends before the closing ">", so that and any further attributes are copied
        // from the page. The old title is part of the match and is dropped for the tip.
        from = m.capturedEnd();
    }
    return out + page.mid(from);
}

// Finds the name of the restriction from its code and tells the operator which one has to be
// lifted, under "其它->". A code that is not in the table gives an empty text.
QString ReminderRefusalText(const QString &restriction)
{
    static const QHash<QString, QString> where = {
        {rights::restriction("查看业务单提醒").text(), QStringLiteral("查看业务单提醒")},   {rights::restriction("查看外协单提醒").text(), QStringLiteral("查看外协单提醒")},
        {rights::restriction("查看采购订单提醒").text(), QStringLiteral("查看采购订单提醒")}, {rights::restriction("查看库存提醒").text(), QStringLiteral("查看库存提醒")},
        {rights::restriction("查看应收款提醒").text(), QStringLiteral("查看应收款提醒")},   {rights::restriction("查看应付款提醒").text(), QStringLiteral("查看应付款提醒")},
    };
    const auto it = where.constFind(restriction);
    if (it == where.constEnd())
        return {};
    return RestrictionToLiftText(QStringLiteral("其它->") + it.value());
}

TForm_Welcome::TForm_Welcome(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm_Welcome"));
    setWindowTitle(NavigatorCaption);
    const SignInState &s = signIn();
    if (s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(s.MainClientWidth, s.MainClientHeight);
    // The host and the view must both exist before FillNavigationPage at the end, which asks Host
    // about each link and loads the page into the view. Host only points to the object; ownHost_
    // owns it.
    ownHost_ = std::make_unique<MainWindowHost>();
    Host = ownHost_.get();
    CppWebBrowser1 = xh::platform::PageView::create(this);
    CppWebBrowser1->setLinkHandler([this](const QUrl &url) { return CppWebBrowser1BeforeNavigate2(url); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CppWebBrowser1);
    FillNavigationPage();
}

TForm_Welcome::~TForm_Welcome() = default;

QString TForm_Welcome::PagePath() const
{
    return QDir(signIn().AppDir).filePath(QStringLiteral("Navigator/index.html"));
}

void TForm_Welcome::FillNavigationPage()
{
    const QString folder = QDir(signIn().AppDir).filePath(QStringLiteral("Navigator"));
    // Comes first because it also creates the folder that index.html is written to.
    InstallNavigatorAssets(folder);

    // The page shows what it can read; what it cannot leaves a trace in the error log and
    // an empty part of the page ("暂无内部公告！", counters "()").
    QList<CallboardItem> items;
    std::optional<FetchFailure> failure;
    // Reads the announcements whose period includes the present moment, newest id first. The times
    // are compared as "yyyy-mm-dd hh:mi:ss" texts, which sort in order of time, so both the first
    // and the last second count.
    const std::optional<xh::DataSet> rows = FetchDataSet(
        0, QStringLiteral("v_oa_callboard"), QStringLiteral("title,by_op,opdate,callboardid"), QStringLiteral("callboardid desc"), 1,
        QStringLiteral("convert(nvarchar(20),startdate,20)<=convert(nvarchar(20),getdate(),20) and "
                       "convert(nvarchar(20),enddate,20)>=convert(nvarchar(20),getdate(),20)"),
        &failure);
    if (failure)
        failure->log(QStringLiteral("读取内部公告失败！"));
    if (rows) {
        for (int r = 0; r < rows->rowCount(); ++r) {
            CallboardItem i;
            i.callboardid = rows->value(r, QStringLiteral("callboardid")).toLongLong();
            i.title = rows->value(r, QStringLiteral("title")).toString();
            i.by_op = rows->value(r, QStringLiteral("by_op")).toString();
            // A text in another form gives an invalid date, and the announcement is then listed
            // with an empty time.
            i.opdate = QDateTime::fromString(rows->value(r, QStringLiteral("opdate")).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            items << i;
        }
    }
    std::optional<xh::DataSet> counts;
    // Without them the counters show "()".
    if (ShareDM1)
        RunCall(
            QStringLiteral("读取系统提醒失败！"), [&](auto &proxy) { counts = proxy.RE_AllReport(NavigationCountsRequest()); },
            CallFailureTold::Logged);
    // Marked after filling, so that the announcement links just inserted are tested as well.
    pageText_ = MarkUnavailableLinks(FillNavigationTemplate(NavigationTemplate(), signIn().NaviName, items, counts),
                                     [this](const QString &link) { return Host->LinkAvailable(link); });
    // QSaveFile replaces index.html only on commit. If the file cannot be opened or committed, the
    // earlier page stays in place and is the one loaded below.
    QSaveFile out(PagePath());
    if (out.open(QIODevice::WriteOnly)) {
        out.write(pageText_.toUtf8());
        out.commit();
    }
    CppWebBrowser1->loadFile(PagePath());
}

// Decides what the view does with a link: false lets it load the address itself, true means the
// link is dealt with here.
bool TForm_Welcome::CppWebBrowser1BeforeNavigate2(const QUrl &url)
{
    // A web page never opens inside the navigation page: the system's browser shows it.
    static const QStringList webSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"), QStringLiteral("mailto")};
    if (webSchemes.contains(url.scheme(), Qt::CaseInsensitive)) {
        last_ = LinkOutcome::WebPage;
        // A copy, because the reference is gone by the time the queued call runs. With this as its
        // context, the call is dropped if the page is destroyed first.
        const QUrl address = url;
        QMetaObject::invokeMethod(this, [address] { xh::desktop::openWebAddress(address); }, Qt::QueuedConnection);
        return true;
    }
    const QString name = NavigationLinkName(url);
    // Names such as index.html are pages for the view itself, not links to dispatch.
    if (name.contains(QStringLiteral("html"))) {
        last_ = LinkOutcome::Navigate;
        return false;
    }
    // Run after the view's request has returned: a refill reloads the very view asking.
    QMetaObject::invokeMethod(this, [this, name] { DispatchLink(name); }, Qt::QueuedConnection);
    // For a queued link last_ still holds the previous outcome here; DispatchLink sets it when it
    // runs.
    return true;
}

// Sorts a link by name and runs it through Host, recording the outcome in last_ as well as
// returning it. The order matters: availability is settled before any branch that opens something,
// so those below can take it as given.
LinkOutcome TForm_Welcome::DispatchLink(const QString &name)
{
    last_ = LinkOutcome::Nothing;
    // Stands before the availability test, so the page can be refilled even without a main window.
    if (name == RefillLink) {
        FillNavigationPage();
        return last_ = LinkOutcome::Refilled;
    }
    // Cuts ShowForm_NBGG12 down to its prefix, the form under which LinkAvailable knows it.
    const QString announcement = name.startsWith(AnnouncementLink) ? AnnouncementLink : QString();
    // A link whose window is not part of this build does nothing (the page shows it grey).
    if (!Host->LinkAvailable(announcement.isEmpty() ? name : announcement)) {
        // Tells a link this page knows but cannot run, which is Unavailable, from a name found in
        // none of the tables, which is Nothing.
        const bool ours = name == UpgradeLink || FindMakerPage(name) || !processBoxItem(name).isEmpty() || !announcement.isEmpty()
                          || std::any_of(std::begin(ReminderLinks), std::end(ReminderLinks),
                                         [&name](const ReminderLink &r) { return name == QLatin1String(r.link); });
        return last_ = ours ? LinkOutcome::Unavailable : LinkOutcome::Nothing;
    }
    if (name == UpgradeLink) {
        Host->RunMenuCommand(QStringLiteral("N181"));
        return last_ = LinkOutcome::Command;
    }
    // 官方网站, 常见问题, 在线反馈, 联系我们: the maker's pages, as the 帮助 menu opens them.
    if (OpenMakerPageOf(name))
        return last_ = LinkOutcome::WebPage;
    if (const QString item = processBoxItem(name); !item.isEmpty()) {
        // An item hidden in the menu is not run from the page either. The click passes without a
        // message and the outcome stays Nothing.
        if (!Host->ItemVisible(item))
            return last_;
        Host->RunMenuCommand(item);
        return last_ = LinkOutcome::Command;
    }
    if (!announcement.isEmpty()) {
        const QString id = name.mid(AnnouncementLink.size());
        // Eighteen digits always fit a signed 64-bit number, whose largest value has nineteen. The
        // zero refused below is the id of the "no announcements" entry.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
        if (!digits.match(id).hasMatch() || StoredWhole(id).value_or(0) == 0)
            return last_;
        return last_ = Host->OpenPageWindow(AnnouncementLink, id) ? LinkOutcome::Opened : LinkOutcome::Unavailable;
    }
    for (const ReminderLink &r : ReminderLinks) {
        if (name != QLatin1String(r.link))
            continue;
        const QString code = r.restriction.empty() ? QString() : r.restriction.text();
        // Holding the code is what refuses the reminder, hence HasRight without a negation.
        // Birthday reminders have an empty code and skip the test.
        if (!code.isEmpty() && HasRight(code) && !IsAdministrator()) {
            ShowInfo(ReminderRefusalText(code));
            return last_ = LinkOutcome::Refused;
        }
        return last_ = Host->OpenPageWindow(name, QString()) ? LinkOutcome::Opened : LinkOutcome::Unavailable;
    }
    // Reached when a form is registered under the name but none of the tables lists it; the
    // outcome is still Nothing.
    return last_;
}

void TForm_Welcome::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Keeps the page at 835 × 500 or more: 600 × 700 becomes 835 × 700. The resize brings a second
    // event, but that one meets both limits, so it ends there.
    if (width() < 835 || height() < 500)
        resize(std::max(width(), 835), std::max(height(), 500));
}

} // namespace xh::client
