// 选择材料类型 / 选择工艺要求 / 选择装订要求: the picker of standard texts for order lines.
// The opener sets SelectMode (2 materials, 3 craft requirements, 4 binding requirements),
// shows it modally and, when Accepted, writes ResultText into the line. Double clicks add
// the row's name to the 已添加 box, separated by ",".
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace xh::client {

class SortedListView;

class TForm_AA_OneFld_Select1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_OneFld_Select1(QWidget *parent = nullptr);

    int SelectMode = 0;
    bool Accepted = false;
    QString ResultText;

    QToolButton *SpBtOk;
    QToolButton *SpBtClose;
    QLineEdit *Edit3;
    QToolButton *SpeedButton3;
    SortedListView *ListView1;
    QTabWidget *PageControl1;
    QPlainTextEdit *Edit1;

    // The table, key column and condition of the list.
    QString tableName() const { return table_; }
    QString keyColumn() const { return key_; }
    QString condition() const { return condition_; }

public slots:
    void FormShow();
    void Edit3Change();
    void SpeedButton3Click();
    void ListView1DblClick(int row);
    void Edit1DblClick();
    void SpBtOkClick();
    void SpBtCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void LoadRows();
    void search(bool evenWhenEmpty);

    QString table_;
    QString key_;
    QString condition_;
};

} // namespace xh::client
