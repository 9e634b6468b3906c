#pragma once

class QLabel;
class QString;
class QWidget;

namespace NuvToast {

// The face the kit's toasts share: a dark rounded box that lets clicks through, deletes itself
// when closed and holds one white plain-text label (returned), styled by the toast's object name.
QLabel *buildFace(QWidget *toast, const QString &objectName);

} // namespace NuvToast
