// 提成公式: the dialog in which a staff member's commission formula is composed from operand
// and operator buttons and checked (CheckFormula, the same check the server makes) before
// the staff editor takes it. It neither evaluates nor stores the formula.
#pragma once

#include "common/formula.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace xh::client {

class TForm_AA_Staff_Formula : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = xh::kFormulaMaxLength;

    explicit TForm_AA_Staff_Formula(QWidget *parent = nullptr);

    bool Accepted = false;  // cleared at every show; set by 确定 when the text passes
    QString FormulaAtShow;  // the text as it stood when the dialog was shown

    QPlainTextEdit *RichEdit1; // the formula, at most 500 characters (FormulaTooLongText)
    QLabel *Label1;
    QPushButton *BitBtn1;      // 确定(&O)
    QPushButton *BitBtn2;      // 取消(&C)
    QList<QPushButton *> OperandButtons;  // "<caption>" at the caret; the first six are the roles
    QList<QPushButton *> OperatorButtons; // + - * / ( ) [ ] { }

    // The text the caller takes: the formula without blanks and control characters at either end.
    QString TakenFormula() const;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    // Puts the text in place of the selection (at the caret when nothing is selected).
    void InsertText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString lastAccepted_; // the text before an edit that went past the maximum
};

// The text without the blanks and control characters at either end.
QString TrimFormula(const QString &text);
// What an edit that would put the formula over characters past its maximum is refused with:
// nothing of it is taken.
QString FormulaTooLongText(int over);

} // namespace xh::client
