// The floor of a window's open: the same widgets, texts, rows and places, made with Qt's own
// widget classes alone (the cells painted by the lists' cell painter), placed where the window
// has them without layouts, from a blueprint read off a window already shown. No server, no
// column layouts, no model of our own, no layouts: what Qt itself costs for such a window.
#pragma once

#include "client/frames/lists/PlainCellDelegate.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <optional>

namespace xh::bench {

// The four QVariants hold what the model answered for their role. One the model left unset stays
// invalid, and MakeBare then skips it, so the copied item keeps Qt's default.
struct BareCell {
    QString text;
    QVariant foreground, background, alignment, check;
};

// One widget of the blueprint. The kind decides which of the shared fields ReadBlueprint fills and
// MakeBare reads; the rest keep their defaults. Geometry is relative to the parent widget, as
// QWidget::geometry gives it.
struct BareNode {
    enum Kind { Plain, Frame, Label, ToolButton, PushButton, CheckBox, DateTime, Combo, Edit, Table, Tree, Tabs, Splitter };
    Kind kind = Plain;
    QRect geometry;
    std::optional<QFont> font; // a font of its own
    QString text;              // a label's, a button's, an edit's, an editable combo box's
    QStringList items;         // a combo box's texts, a tab widget's tab texts, a tree's rows as "depth|text"
    int current = 0;           // a combo box's current item, a check box's state, a table's selection behaviour
    bool editable = false;     // a combo box's
    bool autoRaise = false;    // a tool button's
    QDateTime dateTime;        // a date edit's, with its display format
    QString displayFormat;
    int frameStyle = 0;        // a frame's
    Qt::Orientation orientation = Qt::Horizontal; // a splitter's, with its sizes
    QList<int> sizes;
    int rowHeight = 0;           // a table's, with its columns and cells
    QStringList headers;
    QList<int> widths;           // -1 for a hidden column
    QList<QList<BareCell>> rows;
    QList<BareNode> children;    // a tab widget's: one page each
};

// Declared ahead because ReadChildren and ReadBlueprint call each other.
inline BareNode ReadBlueprint(const QWidget *real);

// Takes direct child widgets in the order of children(), which is also their stacking order.
// isVisibleTo asks about visibility relative to real, so the widgets of a tab page that is not in
// front are still read, while explicitly hidden ones and separate windows are left out.
inline void ReadChildren(const QWidget *real, BareNode &node)
{
    for (QObject *o : real->children())
        if (auto *c = qobject_cast<const QWidget *>(o); c && !c->isWindow() && c->isVisibleTo(real))
            node.children.append(ReadBlueprint(c));
}

// Walks depth first and writes a parent before its children, the order MakeBare needs to rebuild
// the levels. A row A with a child B gives "0|A", "1|B". Only column 0 is read.
inline void ReadTree(const QAbstractItemModel *model, const QModelIndex &parent, int depth, QStringList &rows)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        rows << QStringLiteral("%1|%2").arg(depth).arg(i.data().toString());
        ReadTree(model, i, depth + 1, rows);
    }
}

// Picks the kind by the first cast that fits, so subclasses are recorded as their Qt base.
// Composite controls such as combo boxes, date edits and tables end the descent: their inner
// widgets are made by the Qt class itself and would otherwise appear twice.
inline BareNode ReadBlueprint(const QWidget *real)
{
    BareNode n;
    n.geometry = real->geometry();
    // The attribute is set only on a widget given its own font. An inherited font is left out, and
    // the copy inherits from its own parent in the same way.
    if (real->testAttribute(Qt::WA_SetFont))
        n.font = real->font();
    if (auto *label = qobject_cast<const QLabel *>(real)) {
        n.kind = BareNode::Label;
        n.text = label->text();
    } else if (auto *button = qobject_cast<const QToolButton *>(real)) {
        n.kind = BareNode::ToolButton;
        n.text = button->text();
        n.autoRaise = button->autoRaise();
    } else if (auto *push = qobject_cast<const QPushButton *>(real)) {
        n.kind = BareNode::PushButton;
        n.text = push->text();
    } else if (auto *check = qobject_cast<const QCheckBox *>(real)) {
        n.kind = BareNode::CheckBox;
        n.text = check->text();
        n.current = check->checkState();
    } else if (auto *date = qobject_cast<const QDateTimeEdit *>(real)) {
        n.kind = BareNode::DateTime;
        n.dateTime = date->dateTime();
        n.displayFormat = date->displayFormat();
    } else if (auto *combo = qobject_cast<const QComboBox *>(real)) {
        n.kind = BareNode::Combo;
        for (int i = 0; i < combo->count(); ++i)
            n.items << combo->itemText(i);
        n.current = combo->currentIndex();
        n.editable = combo->isEditable();
        // Kept beside the index because an editable combo box can show text that is none of its
        // items.
        n.text = combo->currentText();
    } else if (auto *edit = qobject_cast<const QLineEdit *>(real)) {
        n.kind = BareNode::Edit;
        n.text = edit->text();
    } else if (auto *table = qobject_cast<const QTableView *>(real)) {
        n.kind = BareNode::Table;
        n.rowHeight = table->verticalHeader()->defaultSectionSize();
        n.current = table->selectionBehavior();
        const QAbstractItemModel *m = table->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            n.headers << m->headerData(c, Qt::Horizontal).toString();
            // Qt reports width 0 for a hidden column, so -1 marks hiding separately from any real
            // width.
            n.widths << (table->isColumnHidden(c) ? -1 : table->columnWidth(c));
        }
        for (int r = 0; r < m->rowCount(); ++r) {
            QList<BareCell> row;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                // The values must stay in the order of BareCell's fields, since they are assigned
                // by position.
                row.append({i.data().toString(), i.data(Qt::ForegroundRole), i.data(Qt::BackgroundRole), i.data(Qt::TextAlignmentRole),
                            i.data(Qt::CheckStateRole)});
            }
            n.rows.append(row);
        }
    } else if (auto *tree = qobject_cast<const QTreeView *>(real)) {
        n.kind = BareNode::Tree;
        ReadTree(tree->model(), QModelIndex(), 0, n.items);
    } else if (auto *tabs = qobject_cast<const QTabWidget *>(real)) {
        n.kind = BareNode::Tabs;
        for (int i = 0; i < tabs->count(); ++i) {
            n.items << tabs->tabText(i);
            BareNode page;
            // Only the page's children are read. The tab widget places its pages itself, so the
            // page node keeps its default kind and an empty geometry, neither of which is used.
            ReadChildren(tabs->widget(i), page);
            n.children.append(page);
        }
    } else if (auto *splitter = qobject_cast<const QSplitter *>(real)) {
        n.kind = BareNode::Splitter;
        n.orientation = splitter->orientation();
        n.sizes = splitter->sizes();
        // Goes by widget(i) rather than ReadChildren, which would also pick up the splitter's
        // handles and skip hidden panes. This way there is one child for each entry of sizes.
        for (int i = 0; i < splitter->count(); ++i)
            n.children.append(ReadBlueprint(splitter->widget(i)));
    } else {
        // Tested last because labels, tables, trees and splitters are QFrames too and would all be
        // taken for plain frames here.
        if (auto *frame = qobject_cast<const QFrame *>(real)) {
            n.kind = BareNode::Frame;
            n.frameStyle = frame->frameStyle();
        }
        ReadChildren(real, n);
    }
    return n;
}

inline QWidget *MakeBare(const BareNode &n, QWidget *parent);

inline void MakeChildren(const BareNode &n, QWidget *w)
{
    for (const BareNode &c : n.children)
        MakeBare(c, w);
}

// Builds the widget and, through MakeChildren, what lies below it. The parent owns the result;
// with a null parent the caller does. Nothing is shown here: the children appear when their top
// widget is shown.
inline QWidget *MakeBare(const BareNode &n, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (n.kind) {
    case BareNode::Label:
        w = new QLabel(n.text, parent);
        break;
    case BareNode::ToolButton: {
        auto *b = new QToolButton(parent);
        b->setText(n.text);
        b->setAutoRaise(n.autoRaise);
        w = b;
        break;
    }
    case BareNode::PushButton:
        w = new QPushButton(n.text, parent);
        break;
    case BareNode::CheckBox: {
        auto *c = new QCheckBox(n.text, parent);
        c->setCheckState(Qt::CheckState(n.current));
        w = c;
        break;
    }
    case BareNode::DateTime: {
        auto *d = new QDateTimeEdit(n.dateTime, parent);
        d->setDisplayFormat(n.displayFormat);
        w = d;
        break;
    }
    case BareNode::Combo: {
        auto *c = new QComboBox(parent);
        // The order matters: the line edit must exist before setEditText can work, addItems
        // selects the first item of an empty box, so the index (-1 for none) is set afterwards,
        // and choosing an index overwrites the edit text, so that text comes last.
        c->setEditable(n.editable);
        c->addItems(n.items);
        c->setCurrentIndex(n.current);
        if (n.editable)
            c->setEditText(n.text);
        w = c;
        break;
    }
    case BareNode::Edit:
        w = new QLineEdit(n.text, parent);
        break;
    case BareNode::Table: {
        auto *t = new QTableView(parent);
        // The view is the parent of both model and delegate because setModel and setItemDelegate
        // do not take ownership.
        auto *m = new QStandardItemModel(int(n.rows.size()), int(n.headers.size()), t);
        m->setHorizontalHeaderLabels(n.headers);
        for (int r = 0; r < n.rows.size(); ++r)
            for (int c = 0; c < n.rows[r].size(); ++c) {
                const BareCell &cell = n.rows[r][c];
                auto *item = new QStandardItem(cell.text);
                if (cell.foreground.isValid())
                    item->setData(cell.foreground, Qt::ForegroundRole);
                if (cell.background.isValid())
                    item->setData(cell.background, Qt::BackgroundRole);
                if (cell.alignment.isValid())
                    item->setData(cell.alignment, Qt::TextAlignmentRole);
                // Only cells whose model answered the check role become checkable, so other cells
                // draw no box.
                if (cell.check.isValid()) {
                    item->setCheckable(true);
                    item->setData(cell.check, Qt::CheckStateRole);
                }
                m->setItem(r, c, item);
            }
        t->setItemDelegate(new client::PlainCellDelegate(t));
        t->setWordWrap(false);
        t->setModel(m);
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(n.rowHeight);
        // Runs after setModel, since the header has no columns to size before that. Widths 80, -1,
        // 120 give a first column of 80, a hidden second and a third of 120.
        for (int c = 0; c < n.widths.size(); ++c) {
            if (n.widths[c] < 0)
                t->setColumnHidden(c, true);
            else
                t->setColumnWidth(c, n.widths[c]);
        }
        // Set before the current index, because selecting the first cell follows this behaviour
        // and may take the whole row. In an empty table the index is invalid and nothing becomes
        // current.
        t->setSelectionBehavior(QAbstractItemView::SelectionBehavior(n.current));
        t->setCurrentIndex(m->index(0, 0));
        w = t;
        break;
    }
    case BareNode::Tree: {
        auto *t = new QTreeView(parent);
        auto *m = new QStandardItemModel(t);
        // last[d] is the item that rows of depth d are appended to, starting with the invisible
        // root. For "0|A", "1|B", "0|C": A goes under the root and is stored at 1, B goes under
        // last[1], which is A, then C cuts the list back to the root. A depth may therefore exceed
        // the previous one by at most one, as ReadTree ensures.
        QList<QStandardItem *> last{m->invisibleRootItem()};
        for (const QString &row : n.items) {
            const int depth = row.section(QLatin1Char('|'), 0, 0).toInt();
            // Takes everything after the first bar, so a text containing bars survives: "1|a|b"
            // gives "a|b".
            auto *item = new QStandardItem(row.section(QLatin1Char('|'), 1));
            last.resize(depth + 1);
            last[depth]->appendRow(item);
            last.append(item);
        }
        t->setItemDelegate(new client::PlainCellDelegate(t));
        t->setHeaderHidden(true);
        t->setModel(m);
        // Opens the first top-level row only, and needs the model to be set already.
        t->expand(m->index(0, 0));
        w = t;
        break;
    }
    case BareNode::Tabs: {
        auto *t = new QTabWidget(parent);
        for (int i = 0; i < n.items.size(); ++i) {
            // Made without a parent; addTab hands it to the tab widget. Items and children have
            // equal length because ReadBlueprint appends to both in the same pass.
            auto *page = new QWidget;
            MakeChildren(n.children[i], page);
            t->addTab(page, n.items[i]);
        }
        w = t;
        break;
    }
    case BareNode::Splitter: {
        auto *s = new QSplitter(n.orientation, parent);
        for (const BareNode &c : n.children)
            s->addWidget(MakeBare(c, nullptr));
        // Follows the loop because sizes apply only to panes already added. The splitter then
        // decides the panes' places, over the geometry MakeBare gave them.
        s->setSizes(n.sizes);
        w = s;
        break;
    }
    case BareNode::Frame: {
        auto *f = new QFrame(parent);
        f->setFrameStyle(n.frameStyle);
        MakeChildren(n, f);
        w = f;
        break;
    }
    case BareNode::Plain:
        w = new QWidget(parent);
        MakeChildren(n, w);
        break;
    }
    // Applied after the children exist; Qt passes it down to those without a font of their own.
    if (n.font)
        w->setFont(*n.font);
    w->setGeometry(n.geometry);
    return w;
}

} // namespace xh::bench
