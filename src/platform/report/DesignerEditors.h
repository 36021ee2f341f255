// The property editors of the report designer: one per object kind, registered in the
// table objectKinds() together with what a new object of the kind looks like. An editor
// shows a copy of one object and reports each change as a new value of the object; the
// designer turns that into an undo step. It never touches the template itself.
#pragma once

#include "ExpressionEditor.h"
#include "ReportTemplate.h"

#include <QToolButton>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace xh::report {

// A colour swatch; a click picks another colour. With allowNone it also offers "无".
class ColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColorButton(bool allowNone = false, QWidget *parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor &c);

signals:
    void colorPicked(const QColor &c);

private slots:
    void pick();

private:
    QColor color_;
    bool allowNone_;
};

class ObjectEditor : public QWidget {
    Q_OBJECT
public:
    explicit ObjectEditor(const DesignData &data, QWidget *parent = nullptr);
    // Shows the object; reports nothing.
    void setObject(const ReportObject &o);
    const ReportObject &object() const { return object_; }

    QLineEdit *NameEdit;
    QDoubleSpinBox *LeftBox;
    QDoubleSpinBox *TopBox;
    QDoubleSpinBox *WidthBox;
    QDoubleSpinBox *HeightBox;
    QCheckBox *VisibleBox;
    QLabel *ProblemLabel; // what is wrong with the last expression typed

signals:
    // The object with one property changed; name is the object's name before the change.
    void edited(const QString &name, const xh::report::ReportObject &value, const QString &property);

protected:
    // Fills the kind's own controls from object().
    virtual void load() = 0;

    // Applies a change to a copy of the object and reports it (not while loading).
    template <typename T, typename F>
    void edit(const QString &property, F &&f)
    {
        if (loading_)
            return;
        ReportObject o = object_;
        f(std::get<T>(o));
        emit edited(xh::report::objectName(object_), o, property);
    }
    // The same for the properties every kind has.
    template <typename F>
    void editAny(const QString &property, F &&f)
    {
        if (loading_)
            return;
        ReportObject o = object_;
        std::visit(f, o);
        emit edited(xh::report::objectName(object_), o, property);
    }

    // Rows shared by several kinds; each wires its controls.
    template <typename T>
    void addFrameRows();
    QLineEdit *addExpressionRow(const QString &label, const QString &objectName, ExpressionDialog::Mode mode,
                                std::function<void(const QString &)> commit);
    // Loading helpers that leave a control alone when it already shows the value.
    static void put(QLineEdit *e, const QString &v);
    static void put(QPlainTextEdit *e, const QString &v);
    static void put(QDoubleSpinBox *b, double v);
    static void put(QCheckBox *b, bool v);
    static void put(QComboBox *b, int index);
    // Opens the expression dialog; false when it was cancelled.
    bool pickExpression(ExpressionDialog::Mode mode, QString *text);
    void showProblem(const QString &why);

    QFormLayout *form_;
    const DesignData &data_;
    ReportObject object_;
    bool loading_ = false;

private:
    void loadCommon();
    std::vector<std::function<void()>> frameLoaders_;
};

// One kind of report object: its element name, what the designer calls it, a new object
// of the kind (unnamed, at the top left corner) and its property editor.
struct ObjectKind {
    QString element;
    QString caption;
    ReportObject (*create)();
    ObjectEditor *(*editor)(const DesignData &data, QWidget *parent);
};

// In the order of ReportObject's alternatives, so that objectKinds()[o.index()] is o's kind.
const std::vector<ObjectKind> &objectKinds();
inline const ObjectKind &kindOf(const ReportObject &o)
{
    return objectKinds()[o.index()];
}

// A spin box for lengths in millimetres.
QDoubleSpinBox *makeMmBox(double min = -10000, double max = 10000);

} // namespace xh::report
