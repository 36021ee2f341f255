// The lookup combos of a master-record editor: editable combo boxes that keep the id of
// a record picked from a lookup frame under them (LookupFrame.h), configured per combo
// with its table and where the focus goes after a pick. The editor keeps one frame of
// each kind on its panel; they are made when first needed.
//
//     lookups = new MasterLookups(Panel1);
//     LookupSpec area(QStringLiteral("aa_area"), QStringLiteral("areaid"));
//     area.missingText = QStringLiteral("该区域不存在，请重新选择！");
//     lookups->add(BoxArea, LookupKind::OneColumn, area, Edit17);
//     lookups->add(BoxType, LookupKind::Tree, LookupSpec("aa_customertype", "customertypeid"), BoxArea);
//
// A tree combo never picks on Enter (the editor's Enter chain moves on, the tree closes);
// a click on a node picks it. The other frames pick on Enter and on a click.
#pragma once

#include "client/frames/lookups/LookupFrame.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace xh::client {

class TForm_AA_One_Select1;
class TForm_AA_Two_Select1;
class TForm_AA_Tree_Select1;

enum class LookupKind { OneColumn, TwoColumn, Tree };

// The lookups the customer and supplier editors share: 业务员 among the salesmen in use
// (a two-column list by code) and 区域.
LookupSpec SalesmanLookupSpec();
LookupSpec AreaLookupSpec();

class MasterLookups : public QObject {
    Q_OBJECT
public:
    // host: the panel the frames lie on (the combos must be inside it).
    explicit MasterLookups(QWidget *host);

    // Prepares the combo (editable, no items, no completion, 20 rows) and attaches it to the
    // frame of its kind; after a pick the focus goes to focusAfterPick.
    void add(QComboBox *combo, LookupKind kind, const LookupSpec &spec, QWidget *focusAfterPick);

    bool has(const QComboBox *combo) const { return entries_.contains(combo); }
    LookupKind kind(const QComboBox *combo) const { return entries_.value(combo).kind; }
    LookupFrame *frameOf(const QComboBox *combo) const;
    // Whether the combo's frame shows under it.
    bool isOpen(const QComboBox *combo) const;

    // The id chosen in the combo, 0 for none.
    qint64 id(QComboBox *combo) const;
    // Shows a record as chosen (name empty and id 0 for none).
    void setChosen(QComboBox *combo, qint64 id, const QString &name);
    void closeAll();

    TForm_AA_One_Select1 *oneColumnFrame();
    TForm_AA_Two_Select1 *twoColumnFrame();
    TForm_AA_Tree_Select1 *treeFrame();

signals:
    void picked(QComboBox *combo, qint64 id, const QString &name);

private:
    struct Entry {
        LookupKind kind = LookupKind::OneColumn;
        QPointer<QWidget> focusAfterPick;
    };
    LookupFrame *frame(LookupKind kind);
    void taken(QComboBox *combo, qint64 id, const QString &name);

    QWidget *host_;
    QHash<const QComboBox *, Entry> entries_;
    TForm_AA_One_Select1 *one_ = nullptr;
    TForm_AA_Two_Select1 *two_ = nullptr;
    TForm_AA_Tree_Select1 *tree_ = nullptr;
};

} // namespace xh::client
