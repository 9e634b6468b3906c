#pragma once

#include <QString>

#include <functional>

class QWidget;

// Short ways to the kit's message boxes.
namespace MessageBoxUtils {

// A light-themed box with only an OK button, opened without blocking (NuvModal::open). The
// callback, when given, runs once the box is closed, however it was closed. The text is plain.
void tipWithLightMessageBoxOkOnly(QWidget *parent, const QString &title, const QString &text,
                                  const std::function<void()> &callback = std::function<void()>());

} // namespace MessageBoxUtils
