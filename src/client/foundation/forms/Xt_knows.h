// 每日一贴: one short tip at a time from knows.mdb of the application folder, highest
// recid first; "下一条(&N)" walks on and starts over after the last. The check box
// mirrors KnowsFlag of config.ini (section Cfg; missing counts as 1), which decides
// whether the main window opens this dialog at start. Modeless, on top, freed when closed.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;

namespace xh::client {

class LinkedTextView;

class TForm_XT_Knows : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Knows(QWidget *parent = nullptr);

    LinkedTextView *RichEdit1;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;

    // The tips read at show, highest recid first, and the one shown (-1 when none).
    QStringList tips() const { return tips_; }
    int tipIndex() const { return index_; }

public slots:
    void FormShow();
    void ShowTip();
    void BitBtn2Click();
    void BitBtn1Click();
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void readTips();
    QStringList tips_;
    int index_ = -1;
};

// What the help menu's 每日一贴 does: brings the open tips dialog to the front, or makes
// and shows one. Returns the dialog.
TForm_XT_Knows *ShowKnows(QWidget *parent = nullptr);
// Whether the main window opens the tips at start (KnowsFlag not 0).
bool KnowsAtStart();

} // namespace xh::client
