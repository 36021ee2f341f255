// 导航窗口: the home page of the client. A page filled from our template (title, the
// valid announcements, the twenty counters of RE_AllReport family 100), written to
// Navigator/index.html and shown in a page view whose link requests are the dispatch
// below: the process boxes run the main window's menu commands, the reminder links open
// their lists after the restriction test, 刷新 fills the page again, 官方网站, 常见问题, 在线反馈
// and 联系我们 open the maker's pages as the 帮助 menu does (FindMakerPage).
#pragma once

#include "common/dataset.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace xh::platform {
class PageView;
}

namespace xh::client {

class TForm_main;

struct CallboardItem {
    qint64 callboardid = 0;
    QString title;
    QString by_op;
    QDateTime opdate;
};

// Title of the page's bar and the bar's width: "翔衡软件" and 129 for an empty, blank or
// "翔衡软件" name; else the name and 30 per character plus 9, at least 129.
QString NavigationTitle(const QString &naviName);
int NavigationTitleWidth(const QString &naviName);

// The "$nbgg$" items; server texts are HTML-escaped.
QString CallboardItemsHtml(const QList<CallboardItem> &items);

// The template filled; counts is the one row of RE_AllReport (nothing: the call failed,
// every counter shows "()").
QString FillNavigationTemplate(const QString &pageTemplate, const QString &naviName, const QList<CallboardItem> &items,
                               const std::optional<xh::DataSet> &counts);
// The shipped template.
QString NavigationTemplate();
// Writes navigator.css, navigator.js and the images into the folder (kept when present).
bool InstallNavigatorAssets(const QString &folder);

// The link name of a navigation request: the text after the last '/', '\' or ':'.
QString NavigationLinkName(const QUrl &url);

// What a link did.
enum class LinkOutcome {
    Navigate, // not a link of ours: the view goes there (the page itself, web pages)
    Nothing,  // cancelled, nothing done (unknown name, hidden box, id 0 or not digits)
    Command,  // a menu command of the main window was run
    Refilled, // 刷新
    Refused,  // a reminder restricted for the operator: the refusal was shown
    Opened,   // a reminder list, birthday list or announcement was opened
    Unavailable, // its window is not part of this build: nothing happens
    WebPage,  // a page of the web: the maker's page of the link (or why it cannot be opened) in the system's browser
};

// What the page needs of its surroundings; the main window in the program.
class NavigationHost {
public:
    virtual ~NavigationHost() = default;
    // Whether a link of the page can do what it stands for here: its menu command or its
    // window exists in this build. Announcement links are asked as "ShowForm_NBGG".
    virtual bool LinkAvailable(const QString &linkName) const { return !linkName.isEmpty(); }
    virtual bool ItemVisible(const QString &item) const = 0;
    virtual bool RunMenuCommand(const QString &item) = 0;
    // Opens a window the page owns: a reminder list ("ShowForm_DQSH"...), a birthday list
    // or the announcement with its id ("ShowForm_NBGG" + id). False when it does not exist.
    virtual bool OpenPageWindow(const QString &linkName, const QString &argument) = 0;
};

// RE_AllReport of the twenty counters (report family 100): ["100", "0", "", "", "", "",
// "0", "0"].
QJsonArray NavigationCountsRequest();

// The caption a link stands for: its menu command's, or its text on the page.
QString NavigationLinkCaption(const QString &linkName);
// The page with every link that is not available marked: grey, not clickable, and its
// command's name with "（暂未开放）" as its title.
QString MarkUnavailableLinks(const QString &page, const std::function<bool(const QString &linkName)> &available);

// The refusal text of a reminder restriction code ("" for another code).
QString ReminderRefusalText(const QString &restriction);

class TForm_Welcome : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Welcome(QWidget *parent = nullptr);
    ~TForm_Welcome() override;

    xh::platform::PageView *CppWebBrowser1;
    NavigationHost *Host = nullptr; // the main window's by default

    // Fills the template, writes AppDir/Navigator/index.html and loads it. The page text
    // written is kept for readers.
    void FillNavigationPage();
    QString PageText() const { return pageText_; }
    QString PagePath() const;

    // The link dispatch: true when the navigation is cancelled.
    bool CppWebBrowser1BeforeNavigate2(const QUrl &url);
    LinkOutcome DispatchLink(const QString &name);
    LinkOutcome LastOutcome() const { return last_; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QString pageText_;
    LinkOutcome last_ = LinkOutcome::Nothing;
    std::unique_ptr<NavigationHost> ownHost_;
};

} // namespace xh::client
