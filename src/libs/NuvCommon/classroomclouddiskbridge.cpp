/*
 * Adds only a type of its own: the constructor hands its arguments to CloudDiskBridge, which does
 * the work.
 */
#include "classroomclouddiskbridge.h"

ClassroomCloudDiskBridge::ClassroomCloudDiskBridge(NuvWebView *webView, EnFromType fromType, QObject *parent)
    : CloudDiskBridge(webView, fromType, parent)
{
}

ClassroomCloudDiskBridge::~ClassroomCloudDiskBridge() = default;
