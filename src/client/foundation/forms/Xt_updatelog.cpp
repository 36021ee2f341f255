/*
 * Builds the release log as plain text from a table and shows it in a subwindow of the main area.
 * The constructor loads the text, and FormShow colours it afterwards by finding lines through
 * their position and wording. The text made in ReleaseHistory and the searches in FormShow must
 * therefore change together. OpenUpdateLog keeps one log per area.
 */
#include "client/foundation/forms/Xt_updatelog.h"

#include "client/foundation/helpers/LinkedText.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString Rule(170, QLatin1Char('-'));

// The pointers refer to string literals, so nothing has to be freed. An empty list means that the
// release has no such group.
struct Release {
    const char *date;
    QList<const char *> added;
    QList<const char *> fixed;
};

// Newest first. An empty item stands for the empty line the release of 20150805 has
// between its third and fourth addition.
const QList<Release> &releases()
{
    // Both are local statics: the list is built on the first call, and later calls return the same
    // one.
    static const char *const Details = "修正其他细节问题";
    static const QList<Release> list = {
        {"20170804", {}, {Details}},
        {"20170715", {"增加未审核提成明细显示功能"}, {Details}},
        {"20170613", {"增加服务器程序退出时备份数据功能", "增加客户端程序备份数据功能"}, {Details}},
        {"20170605", {"增加业务开单时项目中添加送货员功能", "增加业务开单时项目中添加安装员功能", "增加业务开单时项目成本价等于外协单价功能"}, {Details}},
        {"20170408", {}, {Details}},
        {"20170321", {}, {Details}},
        {"20170313", {}, {Details}},
        {"20170309", {}, {Details}},
        {"20170307", {}, {"修正业务查询中实际金额和未收款金额显示不正确问题", Details}},
        {"20170210", {"增加短信模板中总金额和未结金额功能"}, {Details}},
        {"20161220", {}, {Details}},
        {"20161117", {}, {Details}},
        {"20160816", {}, {Details}},
        {"20160815", {}, {Details}},
        {"20160414", {}, {Details}},
        {"20160331", {}, {Details}},
        {"20160320", {}, {Details}},
        {"20160318", {}, {Details}},
        {"20160221", {}, {Details}},
        {"20151029", {}, {Details}},
        {"20150921", {}, {Details}},
        {"20150823", {}, {Details}},
        {"20150812",
         {"增加报价开单中自动识别图片尺寸并匹配项目功能(图文自动匹配项目中)", "增加业务开单中自动识别图片尺寸并匹配项目功能(图文自动匹配项目中)",
          "增加客户折扣功能"},
         {Details}},
        {"20150805", {"增加报价开单中图文自动匹配项目功能", "增加业务开单中图文自动匹配项目功能", "增加业务确认中批量新增图文功能", "", "增加设计样图中批量新增图文功能"},
         {Details}},
        {"20150804", {"增加工具栏默认配置功能", "增加选择产品中新增、修改功能", "增加结算收款中勾选打印单据功能"},
         {"修正自动生成外协单提示错误问题", Details}},
    };
    return list;
}

} // namespace

QString TForm_XT_UpdateLog::ReleaseHistory()
{
    QStringList lines;
    // FormShow relies on this opening: one rule, then exactly three header lines.
    lines << Rule;
    lines << QStringLiteral("翔衡客户端 6.1 升级日志")
          << QStringLiteral("广告标识行业业务管理系统客户端，与翔衡应用服务器配套使用")
          << QStringLiteral("使用中的问题与建议，请联系本单位的系统管理员");
    lines << Rule;
    for (const Release &r : releases()) {
        // FormShow finds the release lines by the words after the date.
        lines << QString::fromLatin1(r.date) + QStringLiteral("升级内容：");
        const QList<std::pair<QString, QList<const char *>>> groups = {{QStringLiteral("增加："), r.added},
                                                                       {QStringLiteral("修正："), r.fixed}};
        for (const auto &[title, items] : groups) {
            // A group without items gets no title either. The release of 20170804 thus has only
            // its date line, the second title, item 1 and the closing rule.
            if (items.isEmpty())
                continue;
            lines << title;
            int number = 0;
            // An empty item becomes an empty line and does not advance the number, because
            // ++number runs only for items with text. The additions of 20150805 come out as 1, 2,
            // 3, an empty line, 4.
            for (const char *item : items)
                lines << (*item ? QStringLiteral("%1、%2").arg(++number).arg(QString::fromUtf8(item)) : QString());
        }
        lines << Rule;
    }
    lines << QStringLiteral("2015年7月正式版发布！");
    return lines.join(QLatin1Char('\n'));
}

TForm_XT_UpdateLog::TForm_XT_UpdateLog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm_XT_UpdateLog"));
    setWindowTitle(QStringLiteral("升级日志"));
    setMinimumSize(835, 500);
    RichEdit1 = new LinkedTextView;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setPlainText(ReleaseHistory());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
    const SignInState &s = signIn();
    // The form takes the size of the main client area but not less than its minimum: 800 x 600
    // becomes 835 x 600.
    resize(QSize(s.MainClientWidth, s.MainClientHeight).expandedTo(minimumSize()));
}

void TForm_XT_UpdateLog::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Restoring the window sends a spontaneous show. Skipping it avoids colouring again and keeps
    // the reader's place, since FormShow moves to the start.
    if (!e->spontaneous())
        FormShow();
}

void TForm_XT_UpdateLog::FormShow()
{
    QTextDocument *doc = RichEdit1->document();
    // Selects the whole block and merges the format, so only the colour, and the weight when bold
    // is asked for, change. Other properties of the text stay.
    auto look = [](QTextBlock block, const QColor &color, bool bold) {
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(color);
        if (bold)
            f.setFontWeight(QFont::Bold);
        c.mergeCharFormat(f);
    };
    // The three header lines after the first rule.
    QTextBlock block = doc->firstBlock().next();
    // These are blocks 1 to 3, as block 0 is the rule. The validity test ends the loop early if
    // the document is shorter.
    for (int i = 0; i < 3 && block.isValid(); ++i, block = block.next())
        look(block, QColor(0x00, 0x80, 0x00), false);
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
        if (b.text().contains(QStringLiteral("升级内容：")))
            look(b, Qt::red, true);
        else if (b.text().contains(QStringLiteral("正式版发布！")))
            look(b, QColor(0x80, 0x00, 0x00), true);
    }
    RichEdit1->markWebLinks();
    RichEdit1->setFocus();
    // The cursor goes to the start so that the newest release is in view.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TForm_XT_UpdateLog::closeEvent(QCloseEvent *e)
{
    SelectOrCloseNavTab(0, windowTitle());
    QWidget::closeEvent(e);
}

void TForm_XT_UpdateLog::keyPressEvent(QKeyEvent *e)
{
    // A plain QWidget does not close on Escape as a QDialog does, so the key is handled here.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TForm_XT_UpdateLog *OpenUpdateLog(QMdiArea *area)
{
    // The search goes by the type of the inner widget, not by title. A log that is already open is
    // activated and returned as it is.
    for (QMdiSubWindow *sub : area->subWindowList())
        if (auto *open = qobject_cast<TForm_XT_UpdateLog *>(sub->widget())) {
            area->setActiveSubWindow(sub);
            return open;
        }
    // The form is made without a parent because the subwindow takes it over.
    auto *form = new TForm_XT_UpdateLog;
    QMdiSubWindow *sub = area->addSubWindow(form);
    // Closing deletes the subwindow and the form in it, so the returned pointer is valid only
    // until then. Without this a closed subwindow would stay in the area's list, and the search
    // above would find it hidden.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(NavTabTitle(form->windowTitle()));
    sub->show();
    area->setActiveSubWindow(sub);
    return form;
}

} // namespace xh::client
