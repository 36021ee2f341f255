/*
 * Fills the sign-in state from the account set's key and value rows, refreshes the company data
 * and sets the main window's title. The Settings table ties each key to a member of SignInState,
 * and both the reset and the load walk through it. Loading fetches first, then resets, then
 * applies the rows through store, so a failed fetch leaves the earlier settings in place. Company
 * data and title follow in either case, and a failed fetch is reported last.
 */
#include "AccountSetConfig.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/StoredText.h"

#include <QWidget>
#include <limits>
#include <optional>
#include <variant>

namespace xh::client {

namespace {

enum class Kind {
    Integer, // decimal integer text
    Flag,    // an integer; any non-zero value is true
    Text,    // as it stands
};

// The kind and the member type in field must agree: store() reads the variant with std::get, which
// throws if, say, a Flag entry points to an int member.
struct Setting {
    const char *key;
    Kind kind;
    std::variant<int SignInState::*, bool SignInState::*, QString SignInState::*> field;
    int fallback = 0; // integers: the default, also for a value that is not an integer
};

// A new setting needs just a row here for reset and load to handle it. Keys are compared exactly,
// case included.
const Setting Settings[] = {
    {"pagesize", Kind::Integer, &SignInState::PageSize, 30},
    {"printpreview", Kind::Flag, &SignInState::PrintPreview},
    {"defaultprint", Kind::Flag, &SignInState::DefaultPrint},
    {"hidezerostock", Kind::Flag, &SignInState::HideZeroStock},
    {"defaultchargedate", Kind::Flag, &SignInState::DefaultChargeDate},
    {"defaultsalesman", Kind::Flag, &SignInState::DefaultSalesman},
    {"softname", Kind::Text, &SignInState::SoftName},
    {"naviname", Kind::Text, &SignInState::NaviName},
    {"defaultdesign", Kind::Flag, &SignInState::DefaultDesign},
    {"signature", Kind::Text, &SignInState::Signature},
    {"usenewprice", Kind::Flag, &SignInState::UseNewPrice},
    {"useaccountname", Kind::Flag, &SignInState::UseAccountName},
    {"amtpoint", Kind::Integer, &SignInState::AmtPoint, 2},
    {"acreagepoint", Kind::Integer, &SignInState::AcreagePoint, 3},
    {"outpricetoitemcostprice", Kind::Flag, &SignInState::OutPriceToItemCostPrice},
};

// A stored whole number (a sign allowed: -1 is 自动); nothing for a text that is none or no int.
std::optional<int> integerOf(const QString &text)
{
    const std::optional<qint64> n = StoredWhole(text);
    // The range is checked before narrowing: 2147483648 fits a qint64 but not an int, and gives
    // nothing instead of a wrapped number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

void store(SignInState &s, const Setting &setting, const QString &value)
{
    switch (setting.kind) {
    case Kind::Integer: {
        const auto field = std::get<int SignInState::*>(setting.field);
        std::optional<int> n = integerOf(value);
        // The server pages by 30 rows when the page size is no positive number; the lists
        // number their rows by the same size.
        if (field == &SignInState::PageSize && n && *n < 1)
            n.reset();
        // "abc" for amtpoint gives 2, and a pagesize of 0, cleared just above, gives 30. A
        // negative number in another integer setting is kept.
        s.*field = n.value_or(setting.fallback);
        break;
    }
    case Kind::Flag: {
        // "2" and "-1" count as on; "0", an empty text and a word all count as off.
        bool on = integerOf(value).value_or(0) != 0;
        auto field = std::get<bool SignInState::*>(setting.field);
        // These two defaults also need the operator's permission, so the Allowed members must be
        // set before the settings are loaded.
        if (field == &SignInState::DefaultSalesman)
            on = on && s.SalesmanDefaultAllowed;
        else if (field == &SignInState::DefaultDesign)
            on = on && s.DesignerDefaultAllowed;
        s.*field = on;
        break;
    }
    case Kind::Text:
        s.*std::get<QString SignInState::*>(setting.field) = value;
        break;
    }
}

} // namespace

void ResetAccountSetSettings()
{
    SignInState &s = signIn();
    for (const Setting &setting : Settings) {
        // The visitor is compiled once per member type: integers take the table's fallback, while
        // T() gives false for flags and an empty text for strings.
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(s.*field)>;
                if constexpr (std::is_same_v<T, int>)
                    s.*field = setting.fallback;
                else
                    s.*field = T();
            },
            setting.field);
    }
}

void LoadAccountSetConfig(QWidget *mainWindow)
{
    SignInState &s = signIn();
    std::optional<FetchFailure> failure;
    if (const auto rows = FetchDataSet(0, QStringLiteral("xt_accountset a"), QStringLiteral("cfgkey,cfgvalues"),
                                       QStringLiteral("accountsetid desc"), 1, QString(), &failure)) {
        // Resetting only once rows have arrived protects the old settings from a failed read;
        // doing it before the loop gives absent keys their defaults.
        ResetAccountSetSettings();
        const int keyColumn = rows->columnIndex(QStringLiteral("cfgkey"));
        const int valueColumn = rows->columnIndex(QStringLiteral("cfgvalues"));
        // If either column is missing the loop does not run, and every setting stays at its
        // default.
        for (int r = 0; keyColumn >= 0 && valueColumn >= 0 && r < rows->rowCount(); ++r) {
            const QString key = rows->rows[r].value(keyColumn).toString();
            // Keys without an entry are ignored. Each match overwrites the one before, which is
            // how the last row of a repeated key wins.
            for (const Setting &setting : Settings)
                if (key == QLatin1String(setting.key))
                    store(s, setting, rows->rows[r].value(valueColumn).toString());
        }
    }

    if (ShareDM1 && ShareDM1->hasProxy()) {
        if (const std::optional<QJsonArray> info = CallReply(
                QStringLiteral("读取公司资料失败！"), [](auto &proxy) { return proxy.XT_GetUserInfo(); }, CallFailureTold::Logged)) {
            // The order must match the positions in the reply. A shorter reply leaves the
            // remaining members as they were.
            QString *company[] = {&s.CompanyName, &s.CompanyPhone, &s.CompanyFax, &s.CompanyAddress, &s.CompanyPostcode};
            for (int i = 0; i < 5 && i < info->size(); ++i)
                *company[i] = xh::transport::replyText(*info, i);
        }
    }

    if (mainWindow)
        mainWindow->setWindowTitle(s.SoftName.trimmed().isEmpty() ? ApplicationTitle : s.SoftName);
    // The client goes on with the settings it had; the operator learns why they may be off.
    if (failure)
        failure->report(QStringLiteral("读取帐套设置失败！"));
}

} // namespace xh::client
