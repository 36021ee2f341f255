// 处理中......请耐心等待: the progress form of loops over many rows (batch audits and
// deletions, exports, imports, bulk messages). One instance, Form_Importprocess, lives
// from login to the end of the program; it is not modal, the loop runs on the main
// thread and repaints it.
//
// Use it through ProgressRun, which keeps the rule that the form is hidden, its bar back
// at 0 and its text back at the default when the loop ends, however it ends.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace xh::client {

class TForm_Importprocess : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *DefaultText = "正在处理数据，请稍候......";

    explicit TForm_Importprocess(QWidget *parent = nullptr);

    QLabel *StaticText1;
    QProgressBar *ProgressBar1;
};

// The one progress form; nullptr before CreateSharedForms().
extern TForm_Importprocess *Form_Importprocess;

// One loop over rows: shows the progress form with the bar's maximum at the row count
// (and the task's text, when given); hides it and restores the defaults when destroyed.
// Does nothing visible when there is no progress form.
class ProgressRun {
public:
    explicit ProgressRun(int rows, const QString &taskText = QString());
    ~ProgressRun();
    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;

    // One row done: the bar advances by one.
    void step();
    // Shows the text of the current part of the task.
    void setText(const QString &text);
};

} // namespace xh::client
