// What the designer offers to write into texts and expressions: the report's data sets
// with their fields, the system variables and the functions (built in and registered),
// as a tree to pick from, and the expression dialog that inserts the picked entry where
// the caret is and checks the result before it is taken.
#pragma once

#include "ReportEngine.h"

#include <QDialog>
#include <QTreeWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace xh::report {

// The data sets of the report being designed and the engine's user functions.
struct DesignData {
    struct DataSetFields {
        QString name;
        QStringList fields;
    };
    QList<DataSetFields> dataSets;
    QList<ReportFunction> functions;

    QStringList dataSetNames() const;
    // The data sets of an engine that have columns, in the order they were given.
    static DesignData fromEngine(const ReportEngine &engine);
};

// A function or variable as the pickers offer it.
struct PickEntry {
    QString name;
    QString insert; // the text put in (a call gets its parentheses)
    QString hint;
};
const QList<PickEntry> &builtinFunctions();
const QList<PickEntry> &aggregateFunctions();
const QList<PickEntry> &systemVariables();

class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole, DataSetRole, FieldRole, InsertRole, HintRole };
    enum Kind { GroupEntry = 1, DataSetEntry, FieldEntry, VariableEntry, FunctionEntry };

    // withFunctions adds the variables and functions under the data sets.
    DataTree(const DesignData &data, bool withFunctions, QWidget *parent = nullptr);
    QTreeWidgetItem *fieldItem(const QString &dataSet, const QString &field) const;
    // A variable or function by name (case-insensitive).
    QTreeWidgetItem *entryItem(const QString &name) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};

class ExpressionDialog : public QDialog {
    Q_OBJECT
public:
    // Text: a memo's text with expressions in brackets; Expression: one expression.
    enum class Mode { Text, Expression };

    ExpressionDialog(const DesignData &data, Mode mode, const QString &text, QWidget *parent = nullptr);
    QString text() const;
    // Why the text cannot be taken, or empty.
    QString problem() const;

    QPlainTextEdit *TextEdit;
    DataTree *PickTree;
    QLabel *HintLabel;
    QPushButton *BtnInsert;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

public slots:
    // Puts the entry in at the caret: inside brackets as it is, outside in brackets.
    void insertItem(QTreeWidgetItem *item);
    void insertPicked();
    void accept() override;

private slots:
    void showHint();

private:
    bool caretInsideBrackets() const;
    Mode mode_;
};

} // namespace xh::report
