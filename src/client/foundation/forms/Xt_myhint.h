// 提示: the busy hint shown around single long operations (loading a page or a report,
// refreshing, synchronising the clock, backups, downloads). One instance, Form_XT_MyHint,
// lives from login to the end of the program; it is not modal, the work runs on the main
// thread while it is on the screen.
//
// Use it through BusyHint, which hides it and restores its default text when the work
// ends, however it ends.
#pragma once

#include <QWidget>

class QLabel;

namespace xh::client {

class TForm_XT_MyHint : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *DefaultText = "正在加载数据，请稍候......";

    explicit TForm_XT_MyHint(QWidget *parent = nullptr);

    QLabel *StaticText1;
};

// The one busy hint; nullptr before CreateSharedForms().
extern TForm_XT_MyHint *Form_XT_MyHint;

// Shows the busy hint (with the task's text, when given) for its lifetime. Does nothing
// visible when there is no busy hint.
class BusyHint {
public:
    explicit BusyHint(const QString &taskText = QString());
    ~BusyHint();
    BusyHint(const BusyHint &) = delete;
    BusyHint &operator=(const BusyHint &) = delete;
};

} // namespace xh::client
