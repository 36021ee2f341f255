#include "PermissionCatalogue.h"

#include "client/foundation/helpers/Rights.h"

namespace xh::client {

namespace {

QStringList split(const char *s)
{
    return QString::fromUtf8(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::vector<CatalogueGroup> buildCatalogue()
{
    struct Row {
        const char *caption;
        const char *functions;
        const char *actions;
    };
    // Captions contain no blanks, so each list is one blank-separated text.
    static const Row rows[] = {
        {"基础数据", "系统字典 部门目录 技术等级 员工目录 仓库目录 产品分类 产品目录 厂商分类 厂商目录 客户分类 客户目录 结算项目 结算账户 结算方式",
         "隐藏 浏览 新增 修改 删除 导出"},
        {"报价开单", "报价开单", "隐藏 浏览 新增 打印"},
        {"报价查询", "报价查询", "隐藏 浏览 修改 转确认 删除 导出 打印"},
        {"业务开单", "业务开单", "隐藏 浏览 新增 确认 打印"},
        {"业务确认", "业务确认", "隐藏 浏览 修改单据 确认通过 删除 发送短信 打印"},
        {"设计样图", "设计样图", "隐藏 浏览 设计完工 返回确认 发送短信 编辑图文 下载图文 修改单据 打印"},
        {"加工制作", "加工制作", "隐藏 浏览 制作员 使用材料 加工完工 返回确认 返回设计 发送短信 下载图文 修改单据 打印"},
        {"送货安装", "送货安装", "隐藏 浏览 送货安装派工 送货安装完工 返回确认 返回设计 返回加工 发送短信 修改单据 打印"},
        {"业务结算", "业务结算", "隐藏 浏览 结算收款 返回确认 返回设计 返回加工 返回送货安装 发送短信 修改单据 打印 导出"},
        {"业务审核", "业务审核", "隐藏 浏览 审核通过 修改提成奖惩 返回结算 发送短信 导出"},
        {"业务查询", "业务查询", "隐藏 浏览 反审核 发送短信 打印 导出"},
        {"外协开单", "外协开单", "隐藏 浏览 新增 审核 打印"},
        {"外协查询", "外协查询", "隐藏 浏览 新增 修改 删除 打印 审核 反审核 收货"},
        {"采购管理", "采购订单 采购订单查询 采购开单 采购查询", "隐藏 浏览 新增 修改 删除 打印 审核 反审核"},
        {"仓库管理", "总库存 分仓库存 出入库开单 出入库查询 调拨开单 调拨查询 盘点开单 盘点查询 调价开单 调价查询",
         "隐藏 浏览 新增 修改 删除 打印 审核 反审核 导出"},
        {"账款管理",
         "收款开单 付款开单 收付款查询 其它收入 费用开支 收入费用查询 账户转账开单 账户转账查询 账户余额查询 补充应收应付开单 "
         "补充应收应付查询 应收应付对冲开单 应收应付对冲查询 未结应收应付 员工借款开单 员工借款查询",
         "隐藏 浏览 新增 修改 删除 打印 审核 反审核 导出"},
        {"办公管理", "短信模板 发送策略 发送短信 短信查询 共享文档 内部公告 内部消息 记事本 员工提成奖惩 员工工资汇总",
         "隐藏 浏览 新增 修改 删除 导出"},
        {"统计报表",
         "日营业额汇总表 月营业额汇总表 客户业务日报表 客户业务月报表 客户业务汇总表 客户业务对账表 外协业务汇总表 外协业务明细表 "
         "采购订单汇总表 采购订单明细表 采购入库汇总表 采购入库明细表 采购退货汇总表 采购退货明细表 库存汇总表 入库汇总表 入库明细表 "
         "出库汇总表 出库明细表 收支日报表 收支月报表 收支分布表 账户流水表 收入费用汇总表 收入费用明细表",
         "隐藏 浏览 导出"},
        {"菜单管理", "系统 基础数据 业务 采购 仓库 账款 办公 统计 工具", "隐藏"},
        {"其它",
         "查看其他业务员业务 查看其他设计员业务 查看其他制作员业务 查看其他送货员/安装业务 查看业务单提醒 查看采购订单提醒 "
         "查看库存提醒 查看应收款提醒 查看应付款提醒 查看业务明细毛利 查看库存总价值 查看入库价 查看收款单 查看付款单 "
         "查看外协单提醒 查看往来余款 查看外协价格 数据导入 打印配置 表格列配置 查看未结应收应付中外协明细 查看价格查询",
         "限制"},
    };
    std::vector<CatalogueGroup> out;
    for (const Row &r : rows)
        out.push_back({QString::fromUtf8(r.caption), split(r.functions), split(r.actions)});
    return out;
}

const CatalogueGroup *groupAt(int group)
{
    const auto &c = PermissionCatalogue();
    return group >= 1 && group <= int(c.size()) ? &c[size_t(group - 1)] : nullptr;
}

} // namespace

const std::vector<CatalogueGroup> &PermissionCatalogue()
{
    static const std::vector<CatalogueGroup> catalogue = buildCatalogue();
    return catalogue;
}

QString MakeRightCode(int group, int function, int action)
{
    return QStringLiteral("%1%2%3")
        .arg(group, 2, 10, QLatin1Char('0'))
        .arg(function, 3, 10, QLatin1Char('0'))
        .arg(action, 2, 10, QLatin1Char('0'));
}

std::optional<RightCodeParts> ReadRightCode(const QString &code)
{
    if (code.size() != 7)
        return std::nullopt;
    for (QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return RightCodeParts{code.left(2).toInt(), code.mid(2, 3).toInt(), code.mid(5, 2).toInt()};
}

bool IsCatalogueCode(const QString &code)
{
    const auto p = ReadRightCode(code);
    const CatalogueGroup *g = p ? groupAt(p->group) : nullptr;
    return g && p->function >= 1 && p->function <= g->functions.size() && p->action >= FirstActionNumber
           && p->action < FirstActionNumber + g->actions.size();
}

QStringList AllRightCodes()
{
    QStringList codes;
    const auto &c = PermissionCatalogue();
    for (int g = 1; g <= int(c.size()); ++g)
        for (int f = 1; f <= c[size_t(g - 1)].functions.size(); ++f)
            for (int a = 0; a < c[size_t(g - 1)].actions.size(); ++a)
                codes << MakeRightCode(g, f, a + FirstActionNumber);
    return codes;
}

QString GroupCaption(int group)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? g->caption : QString();
}

QString FunctionCaption(int group, int function)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? g->functions.value(function - 1) : QString();
}

QString ActionCaption(int group, int action)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? g->actions.value(action - FirstActionNumber) : QString();
}

int FunctionCount(int group)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? int(g->functions.size()) : 0;
}

int ActionCount(int group)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? int(g->actions.size()) : 0;
}

QString MissingRightText(const QString &code)
{
    const auto p = ReadRightCode(code);
    if (!p || !IsCatalogueCode(code))
        return {};
    QString place = GroupCaption(p->group);
    if (FunctionCount(p->group) > 1)
        place += QStringLiteral("->") + FunctionCaption(p->group, p->function);
    return RightToAddText(place, ActionCaption(p->group, p->action));
}

QString RestrictionInForceText(const QString &code)
{
    const auto p = ReadRightCode(code);
    if (!p || !IsCatalogueCode(code))
        return {};
    return RestrictionToLiftText(GroupCaption(p->group) + QStringLiteral("->") + FunctionCaption(p->group, p->function));
}

} // namespace xh::client
