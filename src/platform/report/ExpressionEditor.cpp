/*
 * Gathers what a report offers for writing into texts, shows it as a tree, and edits one text or
 * expression with that tree beside it. DesignData takes the data sets and user functions from the
 * engine; DataTree turns them into items whose data roles hold the kind, the text to insert and
 * the hint. ExpressionDialog reads those roles back when an item is picked, so the roles are the
 * contract between the two. Picking puts text in at the caret without checking it; the parser runs
 * when the dialog is accepted, and a text it refuses keeps the dialog open.
 */
#include "ExpressionEditor.h"

#include "DesignerScene.h"
#include "Expression.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace xh::report {

QStringList DesignData::dataSetNames() const
{
    QStringList names;
    for (const DataSetFields &d : dataSets)
        names << d.name;
    return names;
}

// Data set names and columns are copied, so the tree can be built without going back to the
// sources. A source that is null or has no columns is left out, as it would show a data set with
// nothing to pick.
DesignData DesignData::fromEngine(const ReportEngine &engine)
{
    DesignData d;
    for (const QString &name : engine.dataSourceNames())
        if (const ReportDataSource *s = engine.dataSource(name)) {
            const QStringList fields = s->columnNames();
            if (!fields.isEmpty())
                d.dataSets.append({name, fields});
        }
    d.functions = engine.functions();
    return d;
}

// Built on the first call and kept to the end of the program, so callers may hold the reference.
// The insert texts leave gaps for the arguments, and insertItem relies on their form: a format in
// single quotes, if there is one, comes first and is followed by a comma and a space.
const QList<PickEntry> &builtinFunctions()
{
    static const QList<PickEntry> list = {
        {QStringLiteral("IIF"), QStringLiteral("IIF(, , )"), QStringLiteral("IIF(条件, 值1, 值2)：条件成立时取值1，否则取值2")},
        {QStringLiteral("FormatFloat"), QStringLiteral("FormatFloat('0.00', )"), QStringLiteral("FormatFloat(格式, 数值)：按格式显示数值，如 '#,##0.00'")},
        {QStringLiteral("FormatDateTime"), QStringLiteral("FormatDateTime('yyyy-mm-dd', )"),
         QStringLiteral("FormatDateTime(格式, 日期)：按格式显示日期，如 'yyyy-mm-dd hh:nn:ss'")},
        {QStringLiteral("Round"), QStringLiteral("Round(, 2)"), QStringLiteral("Round(数值, 小数位数)：四舍五入")},
        {QStringLiteral("Abs"), QStringLiteral("Abs()"), QStringLiteral("Abs(数值)：绝对值")},
        {QStringLiteral("Trim"), QStringLiteral("Trim()"), QStringLiteral("Trim(文本)：去掉首尾空格")},
        {QStringLiteral("UpperCase"), QStringLiteral("UpperCase()"), QStringLiteral("UpperCase(文本)：转为大写字母")},
        {QStringLiteral("LowerCase"), QStringLiteral("LowerCase()"), QStringLiteral("LowerCase(文本)：转为小写字母")},
        {QStringLiteral("Length"), QStringLiteral("Length()"), QStringLiteral("Length(文本)：文本的长度")},
        {QStringLiteral("Copy"), QStringLiteral("Copy(, 1, )"), QStringLiteral("Copy(文本, 起始位置, 长度)：取文本的一部分，位置从1起")},
    };
    return list;
}

// COUNT() is complete as inserted, since it counts rows and takes at most a band; the other four
// need an expression put in first.
const QList<PickEntry> &aggregateFunctions()
{
    static const QList<PickEntry> list = {
        {QStringLiteral("SUM"), QStringLiteral("SUM()"), QStringLiteral("SUM(表达式[, 数据带])：合计")},
        {QStringLiteral("AVG"), QStringLiteral("AVG()"), QStringLiteral("AVG(表达式[, 数据带])：平均值")},
        {QStringLiteral("MIN"), QStringLiteral("MIN()"), QStringLiteral("MIN(表达式[, 数据带])：最小值")},
        {QStringLiteral("MAX"), QStringLiteral("MAX()"), QStringLiteral("MAX(表达式[, 数据带])：最大值")},
        {QStringLiteral("COUNT"), QStringLiteral("COUNT()"), QStringLiteral("COUNT([数据带])：行数")},
    };
    return list;
}

// These are inserted as they stand, without parentheses, so insertItem leaves the caret behind
// them.
const QList<PickEntry> &systemVariables()
{
    static const QList<PickEntry> list = {
        {QStringLiteral("Page#"), QStringLiteral("Page#"), QStringLiteral("当前页码")},
        {QStringLiteral("TotalPages#"), QStringLiteral("TotalPages#"), QStringLiteral("总页数")},
        {QStringLiteral("Line#"), QStringLiteral("Line#"), QStringLiteral("数据带内的行号")},
        {QStringLiteral("Date"), QStringLiteral("Date"), QStringLiteral("打印日期")},
        {QStringLiteral("Time"), QStringLiteral("Time"), QStringLiteral("打印时间")},
        {QStringLiteral("Now"), QStringLiteral("Now"), QStringLiteral("打印日期和时间")},
    };
    return list;
}

// DataTree ----------------------------------------------------------------------------------

namespace {

// A heading that opens and closes but cannot be selected or dragged, as its flags are
// ItemIsEnabled alone. Its kind makes insertItem ignore a double click on it.
QTreeWidgetItem *groupItem(QTreeWidgetItem *parent, const QString &text)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setData(0, DataTree::KindRole, DataTree::GroupEntry);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The items get no DataSetRole or FieldRole, which is why mimeData tests the kind before it reads
// those roles.
void addEntries(QTreeWidgetItem *parent, const QList<PickEntry> &entries, int kind)
{
    for (const PickEntry &e : entries) {
        auto *item = new QTreeWidgetItem(parent, {e.name});
        item->setData(0, DataTree::KindRole, kind);
        item->setData(0, DataTree::InsertRole, e.insert);
        item->setData(0, DataTree::HintRole, e.hint);
        item->setToolTip(0, e.hint);
    }
}

} // namespace

// The tree is filled once and keeps no link to data, so a later change to the data sets needs a
// new tree.
DataTree::DataTree(const DesignData &data, bool withFunctions, QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("DataTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    auto *root = invisibleRootItem();
    QTreeWidgetItem *sets = groupItem(root, QStringLiteral("数据集"));
    for (const DesignData::DataSetFields &d : data.dataSets) {
        auto *ds = new QTreeWidgetItem(sets, {d.name});
        ds->setData(0, KindRole, DataSetEntry);
        ds->setData(0, DataSetRole, d.name);
        // Not selectable, because a data set without a column is no expression.
        ds->setFlags(Qt::ItemIsEnabled);
        for (const QString &f : d.fields) {
            auto *item = new QTreeWidgetItem(ds, {f});
            item->setData(0, KindRole, FieldEntry);
            item->setData(0, DataSetRole, d.name);
            item->setData(0, FieldRole, f);
            // Stored without square brackets; insertItem and mimeData add them where they are
            // needed. Data set Orders with field Qty gives Orders."Qty".
            item->setData(0, InsertRole, QStringLiteral("%1.\"%2\"").arg(d.name, f));
            item->setToolTip(0, QStringLiteral("%1.\"%2\"").arg(d.name, f));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    // The placeholder is a group item too, so it cannot be picked by mistake.
    if (data.dataSets.isEmpty())
        groupItem(sets, QStringLiteral("（没有数据集）"));
    if (withFunctions) {
        addEntries(groupItem(root, QStringLiteral("系统变量")), systemVariables(), VariableEntry);
        QTreeWidgetItem *functions = groupItem(root, QStringLiteral("函数"));
        addEntries(groupItem(functions, QStringLiteral("常用函数")), builtinFunctions(), FunctionEntry);
        addEntries(groupItem(functions, QStringLiteral("聚合函数")), aggregateFunctions(), FunctionEntry);
        QHash<QString, QTreeWidgetItem *> categories;
        for (const ReportFunction &f : data.functions) {
            // A reference into the hash, so that the assignment below also stores the new group
            // under its category. Functions of one category share a group even when they are not
            // neighbours in the list, and the groups stand in the order their categories first
            // appear.
            QTreeWidgetItem *&cat = categories[f.category];
            if (!cat)
                cat = groupItem(functions, f.category.isEmpty() ? QStringLiteral("自定义函数") : f.category);
            addEntries(cat, {{f.name, f.name + QStringLiteral("()"), f.declaration + QLatin1Char('\n') + f.description}}, FunctionEntry);
        }
    }
    // Opens the two upper levels, so that fields and functions are visible without a click.
    expandToDepth(1);
}

// Data set names are compared without regard to case, field names exactly; null when nothing fits.
// The iterator wants a non-const tree, hence the cast, but nothing is changed through it.
QTreeWidgetItem *DataTree::fieldItem(const QString &dataSet, const QString &field) const
{
    for (QTreeWidgetItemIterator it(const_cast<DataTree *>(this)); *it; ++it)
        if ((*it)->data(0, KindRole).toInt() == FieldEntry
            && (*it)->data(0, DataSetRole).toString().compare(dataSet, Qt::CaseInsensitive) == 0
            && (*it)->data(0, FieldRole).toString() == field)
            return *it;
    return nullptr;
}

// The kind is tested as well as the text, so that a group or field with the same caption is not
// taken. If a user function bears the name of a built-in one, the built-in entry stands earlier in
// the tree and is the one returned.
QTreeWidgetItem *DataTree::entryItem(const QString &name) const
{
    for (QTreeWidgetItemIterator it(const_cast<DataTree *>(this)); *it; ++it) {
        const int kind = (*it)->data(0, KindRole).toInt();
        if ((kind == VariableEntry || kind == FunctionEntry) && (*it)->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

QStringList DataTree::mimeTypes() const
{
    return {DesignerScene::FieldMime};
}

// Packs a field twice: data set, tab and field name in UTF-8 for the designer, and the bracketed
// expression as plain text. Field Qty of Orders becomes Orders, a tab and Qty, and as text
// [Orders."Qty"]. Only the first item counts.
QMimeData *DataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // A null result gives the view nothing to drag, so variables, functions and groups stay where
    // they are.
    if (items.isEmpty() || items.first()->data(0, KindRole).toInt() != FieldEntry)
        return nullptr;
    auto *mime = new QMimeData;
    const QTreeWidgetItem *f = items.first();
    mime->setData(DesignerScene::FieldMime,
                  (f->data(0, DataSetRole).toString() + QLatin1Char('\t') + f->data(0, FieldRole).toString()).toUtf8());
    mime->setText(QLatin1Char('[') + f->data(0, InsertRole).toString() + QLatin1Char(']'));
    return mime;
}

// ExpressionDialog ---------------------------------------------------------------------------

ExpressionDialog::ExpressionDialog(const DesignData &data, Mode mode, const QString &text, QWidget *parent)
    : QDialog(parent), mode_(mode)
{
    setObjectName(QStringLiteral("ExpressionDialog"));
    setWindowTitle(mode == Mode::Text ? QStringLiteral("编辑文本") : QStringLiteral("编辑表达式"));
    TextEdit = new QPlainTextEdit(text);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Starts the caret behind the given text, so that a first pick is added at the end and not put
    // in front.
    TextEdit->moveCursor(QTextCursor::End);
    PickTree = new DataTree(data, true);
    PickTree->setObjectName(QStringLiteral("PickTree"));
    HintLabel = new QLabel;
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setWordWrap(true);
    HintLabel->setText(mode == Mode::Text ? QStringLiteral("方括号中的内容是表达式，例如：开单人：[frxDBDataset1.\"开单人\"]")
                                          : QStringLiteral("输入一个表达式，例如：frxDBDataset1.\"数量\" > 0"));
    BtnInsert = new QPushButton(QStringLiteral("插入(&I)"));
    BtnInsert->setObjectName(QStringLiteral("BtnInsert"));
    BtnOk = new QPushButton(QStringLiteral("确定"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("取消"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // In a dialog, Enter presses an auto-default button; switched off, Enter in the tree cannot
    // close the dialog or insert something.
    for (QPushButton *b : {BtnInsert, BtnOk, BtnCancel})
        b->setAutoDefault(false);

    // The widgets above were made without a parent. Adding them to these layouts and to the
    // splitter hands them to the dialog, which deletes them with itself.
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(TextEdit, 1);
    leftLayout->addWidget(HintLabel);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PickTree, 1);
    rightLayout->addWidget(BtnInsert);
    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(640, 400);

    // The lambda drops the signal's column argument, which insertItem does not take.
    connect(PickTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { insertItem(item); });
    connect(PickTree, &QTreeWidget::currentItemChanged, this, &ExpressionDialog::showHint);
    connect(BtnInsert, &QPushButton::clicked, this, &ExpressionDialog::insertPicked);
    connect(BtnOk, &QPushButton::clicked, this, &ExpressionDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &ExpressionDialog::reject);
}

QString ExpressionDialog::text() const
{
    return TextEdit->toPlainText();
}

// Parses the current text and throws the result away; only the parser's message matters. A blank
// text is refused in Expression mode, before parsing, while Text mode leaves it to the template
// parser, as an empty memo is a legitimate text.
QString ExpressionDialog::problem() const
{
    QString error;
    if (mode_ == Mode::Text) {
        TextTemplate t;
        if (!parseTextTemplate(text(), true, &t, &error))
            return QStringLiteral("表达式有误：%1").arg(error);
        return {};
    }
    if (text().trimmed().isEmpty())
        return QStringLiteral("表达式不能为空。");
    ExprNode n;
    if (!parseExpression(text(), &n, &error))
        return QStringLiteral("表达式有误：%1").arg(error);
    return {};
}

// Scans from the start of the text to the caret, counting open brackets. In Expression mode the
// whole text is one expression, so the answer is yes at once. With "No. [Page#" before the caret
// the depth is 1 and a pick goes in bare; with "No. [Page#]" it is back to 0 and the pick gets its
// own brackets.
bool ExpressionDialog::caretInsideBrackets() const
{
    if (mode_ == Mode::Expression)
        return true;
    const QString before = text().left(TextEdit->textCursor().position());
    int depth = 0;
    QChar quote;
    for (QChar c : before) {
        // Inside an expression, brackets within quotes are part of a text or a column name and
        // must not change the depth. Outside brackets a quote is ordinary text, so an apostrophe
        // in the literal part opens nothing.
        if (depth > 0 && !quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (depth > 0 && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && depth > 0) {
            --depth;
        }
    }
    return depth > 0;
}

// Null and items that are neither field, variable nor function are ignored, so the callers can
// pass on whatever is current or clicked.
void ExpressionDialog::insertItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int kind = item->data(0, DataTree::KindRole).toInt();
    if (kind != DataTree::FieldEntry && kind != DataTree::VariableEntry && kind != DataTree::FunctionEntry)
        return;
    const QString inner = item->data(0, DataTree::InsertRole).toString();
    // Must be asked before the insertion, as it looks at the text up to the caret.
    const bool bare = caretInsideBrackets();
    const QString snippet = bare ? inner : QLatin1Char('[') + inner + QLatin1Char(']');
    // A copy of the editor's cursor; insertText also replaces a selection, if there is one.
    QTextCursor c = TextEdit->textCursor();
    c.insertText(snippet);
    // A call leaves the caret at its first argument.
    if (kind == DataTree::FunctionEntry) {
        const int open = inner.indexOf(QLatin1Char('('));
        int arg = open + 1;
        if (inner.mid(arg).startsWith(QLatin1Char('\''))) // a format comes first: the value after it
            arg = inner.indexOf(QLatin1String(", "), arg) + 2;
        // Counts back from the end of the inserted text to its start, then forward past an added
        // bracket to the argument. For FormatFloat('0.00', ) arg is 20 and the text 21 long: bare,
        // the caret lands 20 after the start; with brackets the text is 23 long and the caret
        // lands at 21. Both are just before the closing parenthesis.
        c.setPosition(c.position() - snippet.size() + (bare ? 0 : 1) + arg);
        TextEdit->setTextCursor(c);
    }
    TextEdit->setFocus();
}

// There may be no current item yet; insertItem takes the null.
void ExpressionDialog::insertPicked()
{
    insertItem(PickTree->currentItem());
}

// Items without a hint, such as fields and groups, leave the label as it is, so an example or an
// error message stays readable. A real hint also clears the red that accept sets.
void ExpressionDialog::showHint()
{
    const QTreeWidgetItem *item = PickTree->currentItem();
    if (item && !item->data(0, DataTree::HintRole).toString().isEmpty()) {
        HintLabel->setStyleSheet(QString());
        HintLabel->setText(item->data(0, DataTree::HintRole).toString());
    }
}

// The dialog closes only when problem finds nothing. Otherwise the reason replaces the hint in red
// and the focus goes back to the text for correction.
void ExpressionDialog::accept()
{
    const QString why = problem();
    if (!why.isEmpty()) {
        HintLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
        HintLabel->setText(why);
        TextEdit->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace xh::report
