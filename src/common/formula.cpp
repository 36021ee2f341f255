#include "formula.h"

namespace xh {

const QStringList &FormulaOperands()
{
    static const QStringList operands = {
        QStringLiteral("业务总额"), QStringLiteral("货运金额"), QStringLiteral("应交税额"), QStringLiteral("业务毛利"),
        QStringLiteral("材料成本"), QStringLiteral("外协成本"), QStringLiteral("安装提成"), QStringLiteral("制作员"),
        QStringLiteral("额外成本"), QStringLiteral("产品明细"), QStringLiteral("开单员"),   QStringLiteral("送货员"),
        QStringLiteral("设计员"),   QStringLiteral("安装员"),   QStringLiteral("业务员"),   QStringLiteral("技术等级"),
        QStringLiteral("其它费用"), QStringLiteral("送货提成"),
    };
    return operands;
}

QString CheckFormula(const QString &formula)
{
    QString t = formula;
    for (const QString &operand : FormulaOperands())
        t.replace(QLatin1Char('<') + operand + QLatin1Char('>'), QStringLiteral("0.1"));
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isSurrogate()) {
            const qsizetype n = t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
            return QStringLiteral("您输入的提成公式含有非法字符【%1】，请重新输入！").arg(t.mid(i, n));
        }
    }
    static const QString allowed = QStringLiteral("0123456789()*+-/.[]{}");
    for (QChar c : t)
        if (!allowed.contains(c))
            return QStringLiteral("您输入的提成公式含有非法运算符【%1】，请重新输入！").arg(c);
    return {};
}

} // namespace xh
