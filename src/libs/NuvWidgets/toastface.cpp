/*
 * Gives a toast widget its look and an empty label for the caller to fill. It installs the
 * widget's layout, so it is meant to run once per toast, before the toast is sized.
 */
#include "toastface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace NuvToast {

namespace {

constexpr int MaxTextWidth = 360;

} // namespace

QLabel *buildFace(QWidget *toast, const QString &objectName)
{
    toast->setObjectName(objectName);
    // close() also frees the toast, so its creator must not delete it afterwards.
    toast->setAttribute(Qt::WA_DeleteOnClose, true);
    toast->setAttribute(Qt::WA_StyledBackground, true);
    // Clicks go through to whatever lies under the toast.
    toast->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The name selector limits the dark background to the toast itself, so objectName must be
    // usable as a style sheet identifier.
    toast->setStyleSheet(QStringLiteral("#%1 { background: rgba(0, 0, 0, 178); border-radius: 4px; }"
                                        "QLabel { color: white; font-size: 14px; }")
                             .arg(objectName));
    auto *layout = new QHBoxLayout(toast);
    layout->setContentsMargins(16, 10, 16, 10);
    auto *label = new QLabel(toast);
    label->setTextFormat(Qt::PlainText);
    label->setMaximumWidth(MaxTextWidth);
    layout->addWidget(label);
    return label;
}

} // namespace NuvToast
