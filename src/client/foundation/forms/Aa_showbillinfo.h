// The failure list of batch actions (audit, unaudit, delete, mark received, ... over the
// ticked rows of a list): "以下为失败的记录：" and one line per failed row, the row's bill
// code, "：" and the server's error text. Nothing is shown when every row succeeded.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace xh::client {

class TForm_AA_ShowBillInfo : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_ShowBillInfo(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn3;

    // Adds the collected text (lines ending in CR LF) to the memo.
    void addText(const QString &text);

protected:
    void showEvent(QShowEvent *e) override;
};

// The failures of one batch action, collected as the failure list shows them.
class BatchFailures {
public:
    // Adds bill code + "：" + error text + CR LF.
    void add(const QString &billCode, const QString &errorText);
    bool isEmpty() const { return text_.isEmpty(); }
    int count() const { return count_; }
    QString text() const { return text_; }
    // Shows the failure list modally when any row failed; true when it was shown.
    bool show(QWidget *parent = nullptr) const;

private:
    QString text_;
    int count_ = 0;
};

// One row of a batch action.
struct BatchRow {
    qint64 id = 0;
    QString billCode;
};

// Runs the action over the rows under the progress form. The action returns the server's
// error text, empty on success. When it raises, the row fails with the server's own text
// if the server refused the call (no right, ...), else with failedCallText (the caller's
// words, such as "删除失败！"); either way the failure goes to the error log. Shows the
// failure list when any row failed, and returns the failures.
// With againWhileTaken, the rows refused are sent once more after the others, and again as long
// as a round takes one of them: an unaudit waits for the later bills of its products, which the
// same batch may take back after it, whatever order the rows are listed in. Only the refusals of
// the last round are listed.
BatchFailures RunBillBatch(const QList<BatchRow> &rows, const std::function<QString(const BatchRow &)> &action,
                           const QString &failedCallText, QWidget *parent = nullptr, bool againWhileTaken = false);

} // namespace xh::client
