// What a window still lets the operator change, for the tests of windows opened to be looked
// at: its live fields, its buttons other than 退出, the line grids that take typing and the
// line-menu entries that delete; each named by its object name (its class without one), a
// button with its text, sorted.
#pragma once

#include "client/frames/bill/BillLineGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace xh::test {

inline QString liveName(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

inline QStringList changeableInputs(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QWidget *parent = w->parentWidget();
        const bool partOfAnother = qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!edit->isReadOnly() && !partOfAnother)
                out << liveName(edit);
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(w); !spin || !spin->isReadOnly())
                out << liveName(w);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().startsWith(QStringLiteral("退出")) && !partOfAnother)
                out << liveName(button) + QLatin1Char(' ') + button->text();
        } else if (auto *grid = qobject_cast<xh::client::BillLineGrid *>(w)) {
            if (grid->editTriggers() != QAbstractItemView::NoEditTriggers)
                out << liveName(grid);
        }
    }
    for (QMenu *menu : window->findChildren<QMenu *>())
        for (QAction *a : menu->actions())
            if (a->isEnabled() && a->text().contains(QStringLiteral("删除")))
                out << liveName(menu) + QLatin1Char('/') + a->text();
    out.sort();
    return out;
}

} // namespace xh::test
