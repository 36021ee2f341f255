// Fuzz target: a method call as the HTTP route reads it: the Authorization header (the
// input's first line) and the body (the rest), then the body's inputs as the methods read
// them: arrays of texts, texts, integers, value lists, column lists, key conditions,
// "top N" field lists and the six change arrays of a bill save.
#include "bills/bills.h"
#include "core/fragments.h"
#include "bills/registries.h"
#include "core/request.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace xh::server;

namespace {

// What a CallContext needs besides its inputs, made once.
struct Fixture {
    QTemporaryDir dir;
    ServerConfig config;
    std::unique_ptr<Catalog> catalog;
    Registries registries;
    Session session;
    Fixture() : catalog(std::make_unique<Catalog>(dir.path(), sql::DialectFunctions{})) {}
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void readTexts(const QStringList &texts)
{
    for (const QString &t : texts) {
        try {
            parseValueList(t);
        } catch (const FragmentError &) {
        }
        splitList(t);
        keyConditionId(t, QStringLiteral("staffid"));
        try {
            splitTop(t);
        } catch (const FragmentError &) {
        }
        isPlainIdentifier(t);
    }
    for (int i = 0; i < texts.size() && i < 12; ++i) {
        try {
            intAt(texts, i, QStringLiteral("元素"));
        } catch (const MethodError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t newline = input.find('\n');
    if (newline != std::string::npos)
        parseBasicAuth(input.substr(0, newline));
    const std::string body = newline == std::string::npos ? input : input.substr(newline + 1);
    QString refusal;
    const std::optional<QJsonArray> params = parseCallBody(body, &refusal);
    if (!params) {
        if (refusal.isEmpty())
            std::abort(); // a refused body always says why
        return 0;
    }
    Fixture &f = fixture();
    CallContext ctx(f.session, *f.catalog, f.config, f.registries, *params);
    for (int i = 0; i < params->size() && i < 16; ++i) {
        ctx.isNull(i);
        ctx.text(i);
        try {
            ctx.integer(i);
        } catch (const MethodError &) {
        }
        try {
            readTexts(ctx.array(i));
        } catch (const MethodError &) {
        }
    }
    try {
        readChanges(ctx, 1).empty();
    } catch (const MethodError &) {
    }
    return 0;
}
