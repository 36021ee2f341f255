// The Enter key of an editor: Enter in one field moves the focus to the next field of a
// fixed order, which need not be the tab order (a field on another page, read-only boxes,
// the save buttons at the end). The key is taken, so it never reaches the dialog's
// default button.
//
//     chain = new EnterChain(this);
//     chain->follow({Edit1, Edit24, Edit2});
//     chain->link(Edit2, BoxType, [this] { PageControl1->setCurrentIndex(0); });
//     chain->link(Edit14, chain->firstEnabled({BitBtn1, BitBtn2}, BitBtn3));
//
// Lookup combos take part like any field; while a combo's lookup frame shows, Enter is left to
// it (give the window's LookupBoxes with setLookups): it takes the frame's current row, or the
// category tree's current node, and the frame moves on after it; a tree with no node current
// leaves Enter to the chain.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace xh::client {

class LookupBoxes;

class EnterChain : public QObject {
    Q_OBJECT
public:
    using Target = std::function<QWidget *()>;

    explicit EnterChain(QObject *parent);

    // Enter in from focuses to (running before first, when given).
    void link(QWidget *from, QWidget *to, std::function<void()> before = {});
    void link(QWidget *from, Target to, std::function<void()> before = {});
    // Links each field to the one after it.
    void follow(const QList<QWidget *> &fields);
    // A target: the first enabled of the widgets, else the fallback.
    static Target firstEnabled(const QList<QWidget *> &widgets, QWidget *fallback);

    void setLookups(LookupBoxes *lookups);

    // Where Enter in the widget goes, nullptr when it is not in the chain.
    QWidget *nextOf(QWidget *from) const;
    // Moves the focus on from the widget as Enter does; false when it is not in the chain.
    bool advance(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Step {
        Target to;
        std::function<void()> before;
    };
    QHash<QObject *, Step> steps_;
    QPointer<LookupBoxes> lookups_;
};

} // namespace xh::client
