#pragma once

#include "NuvWidgets/websubwindowbridge.h"

#include <QString>

// The bridge of the school's cloud-disk pages ("cloudDisk"): the page may close its window and
// keep data under a key for the window (setCbKeyData). The disk's files belong to the client's
// cloud-disk library, which this program does not have: a page asking to open one gets false.
class CloudDiskBridge : public WebSubWindowBridge
{
    Q_OBJECT
public:
    CloudDiskBridge(NuvWebView *webView, EnFromType fromType, QObject *parent = nullptr);
    ~CloudDiskBridge() override;

    EnFromType fromType() const { return m_fromType; }

    Q_INVOKABLE int getFromType() const { return m_fromType; }

public slots:
    // Called by the page: data for the window, handed to its key-data function.
    void setCbKeyData(const QString &data);
    // Called by the page: a file of the disk to open in the client. Nothing opens it here: false.
    bool openCloudFile(const QString &fileJson);

private:
    const EnFromType m_fromType;
};
