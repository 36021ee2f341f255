// The one-column lookup frame: the names of a master table in a grid under a combo box
// (see LookupFrame for how an editor embeds it). Rows come from the server's provider
// into ClientDataSet1, so a host can read any column of the current row after a take.
#pragma once

#include "client/frames/lookups/LookupFrame.h"

class QTableView;

namespace xh::data {
class ClientDataSet;
class ClientDataSetModel;
} // namespace xh::data

namespace xh::client {

class TForm_AA_One_Select1 : public LookupFrame {
    Q_OBJECT
public:
    explicit TForm_AA_One_Select1(QWidget *host);

    QTableView *DBGridEh1;
    xh::data::ClientDataSet *ClientDataSet1;
    xh::data::ClientDataSetModel *DataSource1;

    // Loads the rows of the table: AA_GetPackData ["0", table, fields, orderBy, "1", where],
    // then the provider's rows. A failed load leaves the list empty, without a message.
    void LoadLookup(const QString &table, const QString &keyColumn, const QString &fields, const QString &orderBy,
                    const QString &where);

    // Every second row in the tooltip colour, the current one in aqua (on by default).
    void setRowColoring(bool on);

    void moveCursorBy(int delta) override;
    std::optional<std::pair<qint64, QString>> currentChoice() const override;

    // The width a grid column gets: 64 is taken as 63.
    static int gridWidth(int width) { return width == 64 ? 63 : width; }

protected:
    TForm_AA_One_Select1(QWidget *host, bool twoColumns);
    void loadFor(const LookupSpec &spec, const QString &condition) override;
    int loadNamed(const LookupSpec &spec, const QString &name) override;
    // Lays out the grid's columns for the frame's width; called by every load.
    virtual void setupColumns();

private:
    void followCursor();
    QString keyColumn_;
};

} // namespace xh::client
