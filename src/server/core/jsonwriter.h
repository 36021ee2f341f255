// Replies written as JSON text straight into the reply body: a dataset goes from the
// statement's rows to the text without a tree of values and without a second copy (a
// small writer of its own: strings are copied in runs, numbers by std::to_chars). The
// text is the dataset form of common/dataset.h, with the same column types and values as
// Statement::readAll followed by dataSetToJson (the rows come first, then the columns,
// whose types are known only once the rows have been read).
#pragma once

#include "common/dataset.h"

#include <QJsonValue>
#include <QSet>
#include <QString>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace xh::server {

// JSON text kept in pieces that grow up to a megabyte each: what is written is never
// moved or copied again, and a large reply goes out piece by piece. The large pieces of a
// buffer that is done with are kept for the next ones (up to kKeptPiecesMax bytes in all), so
// that a large reply is written into memory the process already holds: fresh pages from the
// system are found and cleared at a fault each, which cost as much as writing the reply.
class JsonBuffer {
public:
    // Pieces from this size up are kept when a buffer lets them go; kKeptPiecesMax in all.
    static constexpr size_t kKeptPieceMin = size_t(64) * 1024;
    static constexpr size_t kKeptPiecesMax = size_t(8) * 1024 * 1024;

    JsonBuffer() = default;
    ~JsonBuffer();
    JsonBuffer(JsonBuffer &&) noexcept = default;
    JsonBuffer &operator=(JsonBuffer &&other) noexcept;
    JsonBuffer(const JsonBuffer &) = delete;
    JsonBuffer &operator=(const JsonBuffer &) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void append(const char *p, size_t n);
    void append(const std::string &s) { append(s.data(), s.size()); }
    // At least n contiguous bytes to write into; commit() then counts what was written.
    char *room(size_t n);
    void commit(size_t n);
    // Back to an earlier size (a failed part is dropped).
    void truncate(size_t size);
    // Calls fn(data, length) for each piece in order; stops when fn returns false.
    template <typename Fn>
    bool forEachPiece(Fn &&fn) const
    {
        for (const Piece &p : pieces_)
            if (p.used > 0 && !fn(p.data.get(), p.used))
                return false;
        return true;
    }
    // Copies bytes [offset, offset + length) to out.
    void copyTo(std::string &out) const;

    // The bytes of the pieces kept for later buffers, and handing them back to the system
    // (a quiet server does).
    static size_t keptPieceBytes();
    static void releaseKeptPieces();

private:
    struct Piece {
        std::unique_ptr<char[]> data;
        size_t used = 0;
        size_t capacity = 0;
    };
    void letGo(size_t keep);
    std::vector<Piece> pieces_;
    size_t size_ = 0;
};

class Statement;

// Appends the dataset of a statement's remaining rows (at most maxRows when not negative),
// stepping it through Statement::step; returns the number of rows. Throws what step()
// throws (DbError) when a step fails; out then holds what it held before. The columns named
// in nulled (lower case) are written as nulls, amounts the reader may not see.
qint64 appendStatementJson(JsonBuffer &out, Statement &stmt, qint64 maxRows = -1, const QSet<QString> &nulled = {});
// Appends a dataset held in memory.
void appendDataSetJson(JsonBuffer &out, const DataSet &ds);
// Appends any other JSON value (small replies).
void appendJsonValue(JsonBuffer &out, const QJsonValue &value);

} // namespace xh::server
