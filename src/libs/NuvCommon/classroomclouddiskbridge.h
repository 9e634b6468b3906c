#pragma once

#include "clouddiskbridge.h"

// The same bridge for the cloud disk of a classroom's window.
class ClassroomCloudDiskBridge : public CloudDiskBridge
{
    Q_OBJECT
public:
    ClassroomCloudDiskBridge(NuvWebView *webView, EnFromType fromType, QObject *parent = nullptr);
    ~ClassroomCloudDiskBridge() override;
};
