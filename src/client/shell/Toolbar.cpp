/*
 * Draws the tool bar's pictures in code and fills the main window's bar with the signed-in
 * operator's buttons. The rows come from the server: stored rows decide the bar, no rows mean the
 * default entries, and a failed read leaves the bar untouched. A button takes its caption from the
 * menu item it stands for and runs that item's command, so hidden menu items get no button. Item
 * name, position and picture number are kept on the button as properties for later reading.
 */
#include "Toolbar.h"

#include "Main.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

namespace xh::client {

namespace {

// The glyph coordinates below are written for a 16 by 16 grid and do not scale with this value.
constexpr int Side = 16;

// Shapes of the generic pictures.
enum class Glyph { Document, Magnifier, Coins, Chart, Truck, Box, Door, Folder, Person, Gear, Calendar, Printer, Star, Envelope };

// Leaves its last pen and brush set in the painter, so each picture needs a painter of its own, as
// ToolbarPicture provides.
void drawGlyph(QPainter &p, Glyph g, const QColor &c)
{
    const QColor dark = c.darker(170);
    p.setPen(QPen(dark, 1));
    switch (g) {
    case Glyph::Document:
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        p.setPen(QPen(c, 1));
        // Three text lines, at y = 4, 7 and 10.
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(5, y, 11, y);
        break;
    case Glyph::Magnifier:
        p.setBrush(c.lighter(160));
        p.drawEllipse(1, 1, 9, 9);
        p.setPen(QPen(dark, 2.5));
        p.drawLine(9, 9, 14, 14);
        break;
    case Glyph::Coins:
        p.setBrush(QColor(240, 200, 40));
        p.drawEllipse(1, 6, 9, 9);
        p.setBrush(c);
        p.drawEllipse(6, 1, 9, 9);
        break;
    case Glyph::Chart:
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 14, 14);
        p.setBrush(c);
        // In each bar y plus height makes 14 (9 + 5, 5 + 9, 7 + 7), so the three stand on one base
        // line.
        p.drawRect(3, 9, 2, 5);
        p.drawRect(7, 5, 2, 9);
        p.drawRect(11, 7, 2, 7);
        break;
    case Glyph::Truck:
        p.setBrush(c);
        p.drawRect(1, 4, 9, 7);
        p.setBrush(c.lighter(150));
        p.drawRect(10, 6, 5, 5);
        p.setBrush(Qt::black);
        p.drawEllipse(3, 11, 3, 3);
        p.drawEllipse(11, 11, 3, 3);
        break;
    case Glyph::Box:
        p.setBrush(c.lighter(130));
        p.drawRect(2, 5, 12, 10);
        p.setBrush(c);
        p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(5, 1), QPoint(14, 1), QPoint(14, 5)}));
        break;
    case Glyph::Door:
        p.setBrush(c);
        p.drawRect(3, 1, 9, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(9, 8, 2, 2);
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(13, 8, 15, 8);
        break;
    case Glyph::Folder:
        p.setBrush(c);
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
        break;
    case Glyph::Person:
        p.setBrush(c.lighter(140));
        p.drawEllipse(5, 1, 6, 6);
        p.setBrush(c);
        p.drawRoundedRect(2, 8, 12, 7, 3, 3);
        break;
    case Glyph::Gear:
        p.setBrush(c);
        // Four bars through the centre, turned by 0, 45, 90 and 135 degrees, show as eight teeth.
        // The disc and the white hole are drawn afterwards to cover their crossing; save and
        // restore keep the shifted origin from reaching those two.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45 * i);
            p.drawRect(-1, -7, 2, 14);
            p.restore();
        }
        p.drawEllipse(3, 3, 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(6, 6, 4, 4);
        break;
    case Glyph::Calendar:
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 14, 13);
        p.setBrush(c);
        p.drawRect(1, 2, 14, 4);
        p.setPen(QPen(dark, 1));
        // Six day marks: x = 4, 8 and 12 in the rows y = 8 and 11.
        for (int x = 4; x <= 12; x += 4)
            for (int y = 8; y <= 12; y += 3)
                p.drawPoint(x, y);
        break;
    case Glyph::Printer:
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(c);
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
        break;
    case Glyph::Star: {
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, with even ones on the outer radius 7 and odd ones on
            // the inner radius 3. The angle starts at -90 degrees, which is up because y grows
            // downwards: corner 0 lies at (8, 1).
            const double r = i % 2 ? 3.0 : 7.0;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        path.closeSubpath();
        p.setBrush(c);
        p.drawPath(path);
        break;
    }
    case Glyph::Envelope:
        p.setBrush(Qt::white);
        p.drawRect(1, 3, 14, 10);
        p.setPen(QPen(c, 1.5));
        p.drawLine(1, 3, 8, 9);
        p.drawLine(8, 9, 15, 3);
        break;
    }
}

// The pictures the default entries use have their own look; the rest run through the
// glyphs in turn, each in its own colour.
struct Picture {
    Glyph glyph;
    QColor colour;
};

// Expects an index that is not negative, as ToolbarPicture has checked; a negative one would read
// outside the cycle table.
Picture pictureOf(int index)
{
    switch (index) {
    case 9: return {Glyph::Document, QColor(30, 110, 200)};   // 业务开单
    case 21: return {Glyph::Coins, QColor(220, 120, 30)};     // 业务结算
    case 28: return {Glyph::Document, QColor(40, 160, 70)};   // 报价开单
    case 30: return {Glyph::Box, QColor(170, 120, 60)};       // 总库存
    case 32: return {Glyph::Truck, QColor(60, 130, 170)};     // 外协开单
    case 36: return {Glyph::Chart, QColor(150, 60, 170)};     // 对账表
    case 38: return {Glyph::Door, QColor(140, 90, 50)};       // 退出系统
    case 46: return {Glyph::Magnifier, QColor(40, 120, 190)}; // 查询
    default: break;
    }
    static const Glyph cycle[] = {Glyph::Folder, Glyph::Person,  Glyph::Gear,     Glyph::Calendar, Glyph::Printer,
                                  Glyph::Star,   Glyph::Envelope, Glyph::Document, Glyph::Chart,    Glyph::Coins,
                                  Glyph::Box,    Glyph::Truck,    Glyph::Magnifier};
    const int n = int(std::size(cycle));
    // Glyph and hue repeat at different intervals, which keeps pictures with the same shape apart.
    // Indexes 10 and 23 both give the Box (23 % 13 = 10), but with hue 110 (470 % 360) and hue 1
    // (1081 % 360).
    return {cycle[index % n], QColor::fromHsv((index * 47) % 360, 170, 200)};
}

} // namespace

QPixmap ToolbarPicture(int index)
{
    // A number outside the range gives a null pixmap, which draws nothing.
    if (index < 0 || index >= ToolbarImageCount)
        return QPixmap();
    QPixmap pm(Side, Side);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const Picture pic = pictureOf(index);
    drawGlyph(p, pic.glyph, pic.colour);
    return pm;
}

const QList<QIcon> &ToolbarImages()
{
    // Drawn once, on the first call, and shared from then on. Pixmaps need the GUI application, so
    // that call must not come before it exists.
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        for (int i = 0; i < ToolbarImageCount; ++i)
            list << QIcon(ToolbarPicture(i));
        return list;
    }();
    return images;
}

std::optional<QList<StoredToolbarRow>> ReadToolbarRows(int operatorId)
{
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> ds = FetchDataSet(0, QStringLiteral("aa_stafftoolsbarbtn"), QStringLiteral("*"),
                                                       QStringLiteral("btnno asc"), 1,
                                                       Equals(QStringLiteral("opid"), operatorId), &failure);
    if (failure)
        failure->log(QStringLiteral("读取工具栏配置失败！"));
    // No value means the rows could not be read, while an empty list means the operator has stored
    // none; BuildOperatorToolbar treats the two differently.
    if (!ds)
        return std::nullopt;
    QList<StoredToolbarRow> rows;
    for (int i = 0; i < ds->rowCount(); ++i) {
        StoredToolbarRow r;
        r.menuitem = ds->value(i, QStringLiteral("menuitem")).toString();
        r.btnno = ds->value(i, QStringLiteral("btnno")).toInt();
        r.imageno = ds->value(i, QStringLiteral("imageno")).toInt();
        r.btnflag = ds->value(i, QStringLiteral("btnflag")).toInt();
        rows << r;
    }
    return rows;
}

namespace {

// The item can be seen in the menu: it and every menu above it are visible.
bool itemVisible(const QAction *action)
{
    if (!action || !action->isVisible())
        return false;
    // Goes up through the QObject parents, so it relies on an action being owned by its menu and a
    // submenu by the menu above it. One hidden menu on the way hides the item.
    for (QObject *o = action->parent(); o; o = o->parent())
        if (auto *menu = qobject_cast<QMenu *>(o))
            if (!menu->menuAction()->isVisible())
                return false;
    return true;
}

void addCommandButton(TForm_main &main, const QString &item, int imageno, int btnno)
{
    QAction *menuAction = main.MenuItem(item);
    // An item that is unknown or hidden is passed over without a message; the stored row itself is
    // not changed.
    if (!itemVisible(menuAction))
        return;
    // Takes out the shortcut marker, so 退出(&X) becomes 退出(X).
    const QString caption = menuAction->text().remove(QLatin1Char('&'));
    QAction *button = main.ToolBar1->addAction(QLatin1Char(' ') + caption + QLatin1Char(' '));
    button->setObjectName(QStringLiteral("ToolBtn_") + item);
    // ToolbarButtonItem reads this property back to find the command behind a button.
    button->setProperty("menuitem", item);
    button->setProperty("btnno", btnno);
    button->setProperty("imageno", imageno);
    // A picture number outside the range leaves the button with its caption alone; the property
    // above still holds the number as stored.
    if (imageno >= 0 && imageno < ToolbarImageCount)
        button->setIcon(ToolbarImages().at(imageno));
    // A command whose window is not in this build yet shows as such, as in the menu.
    const bool available = main.CommandAvailable(item);
    button->setEnabled(available);
    button->setToolTip(available ? caption : UnavailableCommandTip(caption));
    TForm_main *m = &main;
    // The main window is the context object, so the connection ends with it and the captured
    // pointer is not used afterwards. The item name is captured by copy because the caller's
    // string may be gone by then.
    QObject::connect(button, &QAction::triggered, m, [m, item] { Application::RunReported([m, item] { m->RunCommand(item); }); });
}

} // namespace

void BuildOperatorToolbar(TForm_main &main)
{
    const std::optional<QList<StoredToolbarRow>> rows = ReadToolbarRows(signIn().CurrentOperatorId);
    // After a failed read the defaults are not shown, since they could pass for the operator's own
    // choice.
    if (!rows)
        return;
    if (rows->isEmpty()) {
        const QList<ToolbarEntry> defaults = DefaultToolbarEntries();
        for (int i = 0; i < defaults.size(); ++i)
            addCommandButton(main, defaults[i].menuitem, defaults[i].imageno, i);
    } else {
        for (const StoredToolbarRow &r : *rows) {
            // A flag other than 0 makes the row a separator; its menu item and picture number are
            // ignored.
            if (r.btnflag != 0) {
                QAction *separator = main.ToolBar1->addSeparator();
                separator->setProperty("btnno", r.btnno);
                continue;
            }
            addCommandButton(main, r.menuitem, r.imageno, r.btnno);
        }
    }
    // Asks the bar and not the rows, because all the rows may belong to hidden items and add
    // nothing.
    if (!main.ToolBar1->actions().isEmpty())
        main.ToolBar1->setMinimumHeight(39);
}

// Only hands over the builder; the bar is filled when the main window calls it.
void InstallToolbar() { TForm_main::SetToolbarBuilder(BuildOperatorToolbar); }

QString UnavailableCommandTip(const QString &caption)
{
    return caption + QStringLiteral("（暂未开放）");
}

QString ToolbarButtonItem(const QAction *action)
{
    // Gives an empty string for a null action, a separator or an action without the property.
    return action && !action->isSeparator() ? action->property("menuitem").toString() : QString();
}

} // namespace xh::client
