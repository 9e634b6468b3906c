#pragma once

#include <QLabel>

class QPaintEvent;

// A plain-text label that wraps its text inside its width even where a line has no blank to break
// at (a long word, or a sentence in a script written without blanks): lines break at a word
// boundary when there is one, else anywhere. Word wrap is on from the start; setWordWrap(false)
// gives back QLabel's one-line drawing.
class WrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrapLabel(QWidget *parent = nullptr);
    explicit WrapLabel(const QString &text, QWidget *parent = nullptr);
    ~WrapLabel() override;

    // Names the label and polishes it again, so that a style sheet rule on the new name applies at once.
    void setObjectName(const QString &name);

    // The lines the text takes at the width in the label's font (at least one, for an empty text).
    QStringList wrappedLines(int width) const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
