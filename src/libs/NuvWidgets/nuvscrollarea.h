#pragma once

#include <QScrollArea>

// The kit's scroll area. With a transparent background it has no frame and its viewport paints no
// background of its own, so the page behind it shows through.
class NuvScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit NuvScrollArea(QWidget *parent = nullptr, bool transparentBackground = false);
    ~NuvScrollArea() override;

    bool isTransparentBackground() const;
    // The same as the constructor's flag, for areas made by designer forms; false gives back the
    // frame and the own backgrounds.
    void setTransparentBackground(bool transparent);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    bool m_transparentBackground = false;
};
