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

struct Release {
    const char *date;
    QList<const char *> added;
    QList<const char *> fixed;
};

// Newest first.
const QList<Release> &releases()
{
    static const QList<Release> list = {
        {"20261213",
         {"客户端基础：服务器连接、重新连接、系统登陆与帐套选择",
          "客户端数据集：分页读取、类别树、单据明细变更的提交",
          "查询下拉框：按名称或拼音首字母查找、键盘选择、类别树选择",
          "选择材料类型、工艺要求、装订要求与提成角色；操作日志；批量操作的失败记录列表",
          "更改登陆密码与重置密码为空",
          "每日一贴与升级日志，文字中的网址可直接打开",
          "处理进度、加载提示与选择时间窗口"},
         {}},
    };
    return list;
}

} // namespace

QString TForm_XT_UpdateLog::ReleaseHistory()
{
    QStringList lines;
    lines << Rule;
    lines << QStringLiteral("翔衡客户端 6.1 升级日志")
          << QStringLiteral("广告标识行业业务管理系统客户端，与翔衡应用服务器配套使用")
          << QStringLiteral("使用中的问题与建议，请联系本单位的系统管理员");
    lines << Rule;
    for (const Release &r : releases()) {
        lines << QString::fromLatin1(r.date) + QStringLiteral("升级内容：");
        const QList<std::pair<QString, QList<const char *>>> groups = {{QStringLiteral("增加："), r.added},
                                                                       {QStringLiteral("修正："), r.fixed}};
        for (const auto &[title, items] : groups) {
            if (items.isEmpty())
                continue;
            lines << title;
            for (int i = 0; i < items.size(); ++i)
                lines << QStringLiteral("%1、%2").arg(i + 1).arg(QString::fromUtf8(items[i]));
        }
        lines << Rule;
    }
    lines << QStringLiteral("2026年12月 6.1 版开始构建，首先完成客户端基础部分。");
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
    resize(QSize(s.MainClientWidth, s.MainClientHeight).expandedTo(minimumSize()));
}

void TForm_XT_UpdateLog::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_XT_UpdateLog::FormShow()
{
    QTextDocument *doc = RichEdit1->document();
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
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TForm_XT_UpdateLog::closeEvent(QCloseEvent *e)
{
    SelectOrCloseNavTab(0, windowTitle());
    QWidget::closeEvent(e);
}

void TForm_XT_UpdateLog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TForm_XT_UpdateLog *OpenUpdateLog(QMdiArea *area)
{
    for (QMdiSubWindow *sub : area->subWindowList())
        if (auto *open = qobject_cast<TForm_XT_UpdateLog *>(sub->widget())) {
            area->setActiveSubWindow(sub);
            return open;
        }
    auto *form = new TForm_XT_UpdateLog;
    QMdiSubWindow *sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(NavTabTitle(form->windowTitle()));
    sub->show();
    area->setActiveSubWindow(sub);
    return form;
}

} // namespace xh::client
