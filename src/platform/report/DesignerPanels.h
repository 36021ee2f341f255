// The designer's editors of what is not an object: a band's settings, the report's own
// settings, and the page setup dialog. Like the object editors they show copies and
// report new values; the designer makes the undo steps.
#pragma once

#include "DesignerDocument.h"
#include "ExpressionEditor.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace xh::report {

class BandEditor : public QWidget {
    Q_OBJECT
public:
    explicit BandEditor(const DesignData &data, QWidget *parent = nullptr);
    void setBand(int index, const Band &band);
    int bandIndex() const { return index_; }

    QLabel *KindLabel;
    QLineEdit *NameEdit;
    QDoubleSpinBox *HeightBox;
    QComboBox *DataSetBox;
    QLineEdit *ConditionEdit;
    QLineEdit *LinkEdit;
    QCheckBox *NewPageBox;
    QCheckBox *FirstPageBox;
    QCheckBox *LastPageBox;
    QLabel *ProblemLabel;

signals:
    void edited(int index, const xh::report::Band &value, const QString &property);

private:
    template <typename F>
    void edit(const QString &property, F &&f);
    void showProblem(const QString &why);
    void takeCondition(const QString &text);

    const DesignData &data_;
    int index_ = -1;
    Band band_;
    bool loading_ = false;
};

class ReportHeadEditor : public QWidget {
    Q_OBJECT
public:
    explicit ReportHeadEditor(QWidget *parent = nullptr);
    void setHead(const ReportHead &head);

    QLineEdit *ReportNameEdit;
    QCheckBox *DoublePassBox;
    QLabel *PaperLabel;
    QPushButton *PageSetupButton;

signals:
    void edited(const xh::report::ReportHead &value, const QString &property);
    void pageSetupRequested();

private:
    ReportHead head_;
    bool loading_ = false;
};

// The paper's name as the designer shows it (A4, 自定义 ...).
QString paperCaption(const PageSettings &p);

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(const PageSettings &page, QWidget *parent = nullptr);
    PageSettings settings() const;
    // Why the settings cannot be taken (margins wider than the paper), or empty.
    QString problem() const;

    QComboBox *PaperBox;
    QDoubleSpinBox *PaperWidthBox;
    QDoubleSpinBox *PaperHeightBox;
    QComboBox *OrientationBox;
    QDoubleSpinBox *MarginLeftBox;
    QDoubleSpinBox *MarginTopBox;
    QDoubleSpinBox *MarginRightBox;
    QDoubleSpinBox *MarginBottomBox;
    QComboBox *PrinterBox;
    QSpinBox *CopiesBox;
    QLabel *ProblemLabel;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

public slots:
    void accept() override;

private slots:
    void paperChosen();
};

} // namespace xh::report
