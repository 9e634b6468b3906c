#pragma once

#include <QScrollArea>

// The kit's scroll area. With transparentBackground its viewport paints no background of its own,
// so the page behind it shows through.
class NuvScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit NuvScrollArea(QWidget *parent = nullptr, bool transparentBackground = false);
    ~NuvScrollArea() override;

    bool isTransparentBackground() const;

private:
    bool m_transparentBackground = false;
};
