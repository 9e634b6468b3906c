/*
 * Answers two calls of a cloud-disk page: key data goes straight on through
 * callSetCbKeyDataFunc(), and a request to open a file gets false, whatever its JSON holds.
 */
#include "clouddiskbridge.h"

CloudDiskBridge::CloudDiskBridge(NuvWebView *webView, EnFromType fromType, QObject *parent)
    : WebSubWindowBridge(webView, parent)
    , m_fromType(fromType)
{
}

CloudDiskBridge::~CloudDiskBridge() = default;

void CloudDiskBridge::setCbKeyData(const QString &data)
{
    callSetCbKeyDataFunc(data);
}

bool CloudDiskBridge::openCloudFile(const QString &fileJson)
{
    Q_UNUSED(fileJson)
    return false;
}
