// Reading a dataset straight from the JSON text of a reply. A list of 100,000 rows is
// 17 MB of text and over a million values: going through a tree of JSON values first
// costs more than the parse itself, so the rows are built as the parser meets them.
#include "dataset.h"

#include <QByteArray>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace xh {

namespace {

// Values as the parser meets them: qint64, double, bool, QString or null. The column's
// type is known only at the end when the columns follow the rows (as the server writes
// them), so they are brought into the column's form afterwards.
class DataSetTextHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DataSetTextHandler> {
public:
    // Keeps the pointer without copying, so the member name must outlive the handler. Null means
    // that the text is itself the dataset object.
    explicit DataSetTextHandler(const char *member) : member_(member) {}

    DataSet dataSet;
    // The three flags record which keys were met. They are read after the parse to report what is
    // absent, and during it to tell a repeated key.
    bool sawMember = false;
    bool sawColumns = false;
    bool sawRows = false;
    const char *fault = nullptr; // set when the handler stopped the parse
    DataSetFormatError::Fault faultKind = DataSetFormatError::Fault::BadDataSet;

    bool Null() { return scalar(QVariant()); }
    // The "hidden" key is the one column member that takes a yes/no; for a name or type, scalar
    // stops the parse.
    bool Bool(bool b)
    {
        if (state_ == State::ColumnMember && columnKey_ == ColumnKey::Hidden) {
            columnHidden_ = b;
            state_ = State::Column;
            return true;
        }
        return scalar(QVariant(b));
    }
    // All integers are widened to qint64, so that the later conversion has a single integer type
    // to deal with.
    bool Int(int i) { return scalar(QVariant(qint64(i))); }
    bool Uint(unsigned u) { return scalar(QVariant(qint64(u))); }
    bool Int64(int64_t i) { return scalar(QVariant(qint64(i))); }
    bool Uint64(uint64_t u)
    {
        // A number above the qint64 range is kept as a double rather than wrapping to a negative
        // one. An integer column later refuses it, while a number column can still use it.
        return scalar(u <= uint64_t(std::numeric_limits<qint64>::max()) ? QVariant(qint64(u)) : QVariant(double(u)));
    }
    bool Double(double d) { return scalar(QVariant(d)); }
    // The parser's characters lie in the text buffer, which does not outlive the read, so fromUtf8
    // makes a copy of them. A text given for "hidden" is accepted but changes nothing.
    bool String(const char *s, rapidjson::SizeType n, bool)
    {
        if (state_ == State::ColumnMember) {
            if (columnKey_ == ColumnKey::Name)
                columnName_ = QString::fromUtf8(s, qsizetype(n));
            else if (columnKey_ == ColumnKey::Type)
                columnType_ = QString::fromUtf8(s, qsizetype(n));
            state_ = State::Column;
            return true;
        }
        if (state_ == State::Row) {
            row_.append(QVariant(QString::fromUtf8(s, qsizetype(n))));
            return true;
        }
        // The null is a mere placeholder: rows were dealt with above, so scalar only moves the
        // state on or stops, and the value is not stored.
        return scalar(QVariant()); // elsewhere a text stands where any single value would
    }

    // What an opening brace means depends on the state: it enters the outer object, the dataset or
    // a column, deepens a value being skipped, or is an error where a plain value or an array must
    // stand.
    bool StartObject()
    {
        switch (state_) {
        case State::Top:
            state_ = member_ ? State::Outer : State::DataSetObject;
            return true;
        case State::MemberValue:
            state_ = State::DataSetObject;
            return true;
        case State::Columns:
            // Clears what the previous column left, so that a column without "hidden" does not
            // inherit its predecessor's flag, and one without a name is noticed.
            columnName_.clear();
            columnType_.clear();
            columnHidden_ = false;
            state_ = State::Column;
            return true;
        case State::Skip:
            ++skipDepth_;
            return true;
        case State::ColumnMember:
            return stop("dataset column with a name or type that is not text");
        case State::Row:
            return stop("dataset value that is neither a number, text, yes/no nor null");
        case State::Rows:
            return stop("dataset row is not an array");
        case State::ColumnsValue:
        case State::RowsValue:
            return stop("dataset without columns or rows");
        default:
            return stop("not a dataset", DataSetFormatError::Fault::NotJson);
        }
    }

    bool Key(const char *s, rapidjson::SizeType n, bool)
    {
        // Compares the lengths first, so "row" or "rows2" does not pass for "rows". The text need
        // not end in a null character for this.
        const auto is = [&](const char *name) { return std::strlen(name) == n && std::memcmp(name, s, n) == 0; };
        switch (state_) {
        case State::Outer:
            // The first occurrence counts; a repeated member falls into the other branch and is
            // passed over. member_ is not null here, because Outer is entered only when it is set.
            if (!sawMember && is(member_)) {
                sawMember = true;
                state_ = State::MemberValue;
            } else {
                skipFrom(State::Outer);
            }
            return true;
        case State::DataSetObject:
            if (is("columns")) {
                // A second list would add to the first one, so it stops the parse instead.
                if (sawColumns)
                    return stop("dataset with two column lists");
                sawColumns = true;
                state_ = State::ColumnsValue;
            } else if (is("rows")) {
                if (sawRows)
                    return stop("dataset with two row lists");
                sawRows = true;
                state_ = State::RowsValue;
            } else {
                skipFrom(State::DataSetObject);
            }
            return true;
        case State::Column:
            columnKey_ = is("name") ? ColumnKey::Name : is("type") ? ColumnKey::Type : is("hidden") ? ColumnKey::Hidden : ColumnKey::Other;
            // An unknown key may have a value of any shape, which is skipped whole before the
            // column goes on.
            if (columnKey_ == ColumnKey::Other)
                skipFrom(State::Column);
            else
                state_ = State::ColumnMember;
            return true;
        default:
            return true; // keys inside a value being passed over
        }
    }

    bool EndObject(rapidjson::SizeType)
    {
        switch (state_) {
        case State::Skip:
            return endSkipped();
        case State::Column:
            return addColumn();
        case State::DataSetObject:
            // With a member, the rest of the outer object still has to be parsed, and its
            // remaining keys are skipped.
            state_ = member_ ? State::Outer : State::Done;
            return true;
        case State::Outer:
            state_ = State::Done;
            return true;
        default:
            return true;
        }
    }

    bool StartArray()
    {
        switch (state_) {
        case State::ColumnsValue:
            state_ = State::Columns;
            return true;
        case State::RowsValue:
            state_ = State::Rows;
            return true;
        case State::Rows:
            row_ = QVariantList();
            // Reserves as many values as an earlier row held, sparing the regrowth for each row.
            // For the first row the width is 0 and nothing is reserved.
            row_.reserve(rowWidth_);
            state_ = State::Row;
            return true;
        case State::Skip:
            ++skipDepth_;
            return true;
        case State::Top:
            return stop("not a dataset", member_ ? DataSetFormatError::Fault::NotJson : DataSetFormatError::Fault::NotADataSet);
        case State::MemberValue:
            return stop("not a dataset", DataSetFormatError::Fault::NotADataSet);
        case State::Columns:
            return stop("dataset column is not an object");
        case State::ColumnMember:
            return stop("dataset column with a name or type that is not text");
        case State::Row:
            return stop("dataset value that is neither a number, text, yes/no nor null");
        default:
            return stop("not a dataset");
        }
    }

    bool EndArray(rapidjson::SizeType)
    {
        switch (state_) {
        case State::Skip:
            return endSkipped();
        case State::Row:
            // Set from the first row that is not empty and used as a reservation hint only. Rows
            // of another width are still stored here; dataSetFromJsonText refuses them once the
            // columns are known.
            if (rowWidth_ == 0)
                rowWidth_ = row_.size();
            dataSet.rows.append(std::move(row_));
            row_ = QVariantList();
            state_ = State::Rows;
            return true;
        case State::Rows:
        case State::Columns:
            // Both lists lead back to the dataset object, which is what lets them come in either
            // order.
            state_ = State::DataSetObject;
            return true;
        default:
            return true;
        }
    }

private:
    enum class State {
        Top,           // before the first value
        Outer,         // inside the object that holds the dataset under member_
        MemberValue,   // member_'s value comes next
        DataSetObject, // inside the dataset object
        ColumnsValue,  // "columns"' value comes next
        Columns,       // inside the column array
        Column,        // inside one column object
        ColumnMember,  // a column's name or type comes next
        RowsValue,     // "rows"' value comes next
        Rows,          // inside the row array
        Row,           // inside one row
        Skip,          // passing over a value nobody reads
        Done,
    };
    enum class ColumnKey { Name, Type, Hidden, Other };

    // Records the reason and returns false, which makes the parser give up at once. The event
    // methods return the result directly, so the first fault found is the one reported.
    bool stop(const char *why, DataSetFormatError::Fault kind = DataSetFormatError::Fault::BadDataSet)
    {
        fault = why;
        faultKind = kind;
        return false;
    }

    // Takes a value that is neither object nor array, in whatever state it turns up: a row stores
    // it, a skipped value may end with it, and elsewhere it is an error whose kind depends on the
    // place.
    bool scalar(QVariant &&v)
    {
        switch (state_) {
        case State::Row:
            row_.append(std::move(v));
            return true;
        case State::Skip:
            // At depth 0 this single value is the entire skipped one; deeper down it is just a
            // part of it and is ignored.
            return skipDepth_ == 0 ? endSkipped() : true;
        case State::ColumnMember:
            return stop("dataset column with a name or type that is not text");
        case State::Top:
            return stop("not a dataset", member_ ? DataSetFormatError::Fault::NotJson : DataSetFormatError::Fault::NotADataSet);
        case State::MemberValue:
            return stop("not a dataset", DataSetFormatError::Fault::NotADataSet);
        case State::ColumnsValue:
        case State::RowsValue:
            return stop("dataset without columns or rows");
        case State::Rows:
            return stop("dataset row is not an array");
        case State::Columns:
            return stop("dataset column is not an object");
        default:
            return stop("not a dataset");
        }
    }

    // The next value is read by nobody: its events are counted until it ends.
    void skipFrom(State back)
    {
        // The state to return to is remembered because skipping can begin in the outer object, in
        // the dataset or in a column.
        skipReturn_ = back;
        skipDepth_ = 0;
        state_ = State::Skip;
    }

    bool endSkipped()
    {
        // For a skipped {"a":[1]} the depth goes 1, 2 on the way in; the closing bracket brings it
        // to 1 and stays in Skip, the closing brace brings it to 0 and restores the earlier state.
        // A plain value arrives with depth 0 and restores it at once.
        if (skipDepth_ > 0 && --skipDepth_ > 0)
            return true;
        state_ = skipReturn_;
        return true;
    }

    // Runs at the column's closing brace, when its keys have been read in whatever order they
    // came.
    bool addColumn()
    {
        state_ = State::Columns;
        if (columnName_.isEmpty())
            return stop("dataset column without a name");
        // The exception for an unknown type is turned into a stop here, so it does not travel
        // through the parser.
        try {
            dataSet.columns.append({columnName_, columnTypeFromName(columnType_), columnHidden_});
        } catch (const std::invalid_argument &) {
            return stop("dataset column of an unknown type");
        }
        return true;
    }

    const char *member_;
    State state_ = State::Top;
    State skipReturn_ = State::Top;
    int skipDepth_ = 0;
    ColumnKey columnKey_ = ColumnKey::Other;
    // The column being read is collected here until its closing brace; row_ does the same for a
    // row until its closing bracket.
    QString columnName_, columnType_;
    bool columnHidden_ = false;
    QVariantList row_;
    qsizetype rowWidth_ = 0;
};

// A whole number that fits a qint64, or a DataSetFormatError.
qint64 wholeNumberFor(double d)
{
    // Rejects what the cast could not hold: the bound is slightly below 2^63. Fractions pass and
    // are cut, so 3.7 gives 3.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        throw DataSetFormatError("integer column holds a value that is not an integer");
    return qint64(d);
}

// Brings a value as the parser made it into the form dataSetFromJson gives for the type.
void bringIntoColumnForm(QVariant &v, ColumnType type)
{
    // The handler stores only null, qint64, double, bool and QString, and the branches below rely
    // on that: where the other kinds have been ruled out, the value left over is a bool.
    const int id = v.metaType().id();
    if (id == QMetaType::UnknownType)
        return; // null
    switch (type) {
    case ColumnType::Int:
        if (id == QMetaType::LongLong)
            return;
        // Reached by fractions, exponent forms such as 1e3, and integers too large for a qint64.
        if (id == QMetaType::Double) {
            v = QVariant(wholeNumberFor(v.toDouble()));
            return;
        }
        if (id == QMetaType::QString) {
            bool ok = false;
            const qint64 n = v.toString().toLongLong(&ok);
            if (!ok)
                throw DataSetFormatError("integer column holds a value that is not an integer");
            v = QVariant(n);
            return;
        }
        v = QVariant(qint64(v.toBool() ? 1 : 0));
        return;
    case ColumnType::Float:
        if (id == QMetaType::Double)
            return;
        if (id == QMetaType::LongLong) {
            // Whole numbers in a number column arrive as integers, because the parser tells 5 from
            // 5.0; the variant must hold a double all the same.
            v = QVariant(double(v.toLongLong()));
            return;
        }
        if (id == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (!ok)
                throw DataSetFormatError("number column holds a value that is not a number");
            v = QVariant(d);
            return;
        }
        throw DataSetFormatError("number column holds a value that is not a number");
    case ColumnType::Bool:
        if (id == QMetaType::Bool)
            return;
        if (id == QMetaType::LongLong || id == QMetaType::Double) {
            v = QVariant(v.toDouble() != 0);
            return;
        }
        throw DataSetFormatError("yes/no column holds a value that is not yes or no");
    case ColumnType::Blob:
        // Values other than text give an empty blob, as in decodeValue.
        v = QVariant(id == QMetaType::QString ? QByteArray::fromBase64(v.toString().toLatin1()) : QByteArray());
        return;
    case ColumnType::DateTime:
    case ColumnType::Text:
        if (id == QMetaType::QString)
            return;
        // Integers are printed from the qint64 itself, so a long number in a text column keeps
        // every digit, which a detour through double would not ensure.
        if (id == QMetaType::LongLong)
            v = QVariant(QString::number(v.toLongLong()));
        else if (id == QMetaType::Double)
            v = QVariant(QString::number(v.toDouble(), 'g', 17));
        else
            v = QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    }
}

} // namespace

// Works in two passes: the parser fills the handler's dataset with raw values, then every cell is
// converted once the column types are known. The checks between the passes go from the most
// specific reason to the most general.
DataSet dataSetFromJsonText(std::string text, const char *member)
{
    DataSetTextHandler handler(member);
    rapidjson::Reader reader;
    // The parser decodes strings inside this buffer, so the text is overwritten as it goes and is
    // no longer usable as JSON. It needs a writable buffer ending in a null character, which
    // std::string::data provides.
    rapidjson::InsituStringStream stream(text.data());
    // Iterative: a hostile nesting depth costs heap, not the stack.
    constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag;
    const rapidjson::ParseResult parsed = reader.Parse<flags>(stream, handler);
    // Comes before the general test because a stop by the handler also shows up as a parse error;
    // the other way round, a malformed dataset would be reported as text that is no JSON.
    if (handler.fault)
        throw DataSetFormatError(handler.fault, handler.faultKind);
    if (parsed.IsError())
        throw DataSetFormatError("the text is no JSON", DataSetFormatError::Fault::NotJson);
    // Tested before the lists, since without the member neither list was looked for and the
    // message would mislead.
    if (member && !handler.sawMember)
        throw DataSetFormatError("the dataset is missing", DataSetFormatError::Fault::NoMember);
    if (!handler.sawColumns || !handler.sawRows)
        throw DataSetFormatError("dataset without columns or rows");
    DataSet ds = std::move(handler.dataSet);
    const qsizetype width = ds.columns.size();
    for (QVariantList &row : ds.rows) {
        // Each row must match the columns exactly before the loop below indexes them; this also
        // catches rows that came ahead of the column list.
        if (row.size() != width)
            throw DataSetFormatError("dataset row has the wrong number of values");
        for (qsizetype i = 0; i < width; ++i)
            bringIntoColumnForm(row[i], ds.columns[i].type);
    }
    return ds;
}

} // namespace xh
