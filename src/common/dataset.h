// A dataset as it travels between server and client: typed columns and rows of values.
// JSON form: {"columns":[{"name":..,"type":"int|float|text|datetime|bool|blob"}],"rows":[[...],...]}
// Datetimes travel as "yyyy-mm-dd hh:mm:ss", blobs as base64 text, null as JSON null.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <string>

namespace xh {

enum class ColumnType { Int, Float, Text, DateTime, Bool, Blob };

QString columnTypeName(ColumnType t);
// Throws std::invalid_argument for an unknown name.
ColumnType columnTypeFromName(const QString &name);

struct DataColumn {
    QString name;
    ColumnType type = ColumnType::Text;
    // The column reads as null to the caller because it carries a figure hidden from him: a
    // total of it is no figure either.
    bool hidden = false;
    bool operator==(const DataColumn &) const = default;
};

struct DataSet {
    QList<DataColumn> columns;
    QList<QVariantList> rows; // each row holds columns.size() values; a null QVariant is SQL null

    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent
    int rowCount() const { return int(rows.size()); }
    // The value of a named column in a row, or a null QVariant when the column is absent.
    QVariant value(int row, const QString &column) const;
    // The names of the columns hidden from the caller (DataColumn::hidden).
    QStringList hiddenColumns() const;
};

struct DataSetFormatError : std::runtime_error {
    // What was wrong: the text is no JSON (or not the object expected), the named member
    // is missing, the member is not a dataset object, or the dataset itself is malformed.
    enum class Fault { NotJson, NoMember, NotADataSet, BadDataSet };
    explicit DataSetFormatError(const char *what, Fault fault = Fault::BadDataSet)
        : std::runtime_error(what), fault(fault)
    {
    }
    Fault fault;
};

QJsonObject dataSetToJson(const DataSet &ds);
// Throws DataSetFormatError when the object is not a well-formed dataset.
DataSet dataSetFromJson(const QJsonObject &obj);
// The same dataset read straight from JSON text, without a tree of JSON values: the text
// is a dataset object, or with `member` an object holding one under that key (a reply's
// {"result":{...}}); its other members are passed over. Columns may come before or after
// the rows. Integers keep all their digits. The text is parsed in place (taken by value:
// move it in). Throws DataSetFormatError, its fault saying what was wrong.
DataSet dataSetFromJsonText(std::string text, const char *member = nullptr);

} // namespace xh
