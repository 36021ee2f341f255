// The SMS windows as the form registry opens them.
#pragma once

namespace xh::client {

class FormRegistry;

// 短信模板 (N106), 发送策略 (N107), 发送短信 (N108), 短信查询 (N110); the dialog about one order or open item (Openable::RecordMessage, which
// ShowSmsSend opens) and the one to ticked customers or staff (Openable::CustomerMessages,
// StaffMessages).
void RegisterSmsForms(FormRegistry &r);

} // namespace xh::client
