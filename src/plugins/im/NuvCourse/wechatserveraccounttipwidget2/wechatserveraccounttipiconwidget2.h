#pragma once

#include "wechatserveraccounttipwidget/wechatserveraccounttipiconwidget.h"

// The icon of the second service-account bar: the same SVG painter as the first bar's.
class WeChatServerAccountTipIconWidget2 : public WeChatServerAccountTipIconWidget
{
    Q_OBJECT
public:
    using WeChatServerAccountTipIconWidget::WeChatServerAccountTipIconWidget;
};
