/*
 * Plain QWidget without a parent or any content of its own.
 */
#pragma once

#include <QWidget>

class PublicClassCreateWidget : public QWidget
{
public:
    PublicClassCreateWidget() = default;
};
