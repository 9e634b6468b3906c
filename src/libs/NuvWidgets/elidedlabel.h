#pragma once

#include <QLabel>

// A one-line plain-text label that shows its text elided at the right to its width; the whole
// text is kept (fullText) and shown again when the label grows.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    ~ElidedLabel() override;

    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;

public slots:
    void setText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateElided();

    QString m_fullText;
};
