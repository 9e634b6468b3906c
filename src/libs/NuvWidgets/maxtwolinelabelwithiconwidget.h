#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A line of plain text of at most two lines, the second elided when the text is longer, with a
// small info icon beside it. The icon label is the caller's to watch (a click on it usually
// shows an explanation).
class MaxTwoLineLabelWithIconWidget : public QWidget
{
    Q_OBJECT
public:
    // showIcon: the icon is shown; maxTextWidth: the text wraps and elides at this width (pixels);
    // fontPixelSize: the text's size; iconAfterText: the icon follows the text (else precedes it);
    // bold: bold text; spacing: between the text and the icon.
    MaxTwoLineLabelWithIconWidget(QWidget *parent, bool showIcon, int maxTextWidth, int fontPixelSize,
                                  const QString &text, bool iconAfterText, bool bold, int spacing);
    ~MaxTwoLineLabelWithIconWidget() override;

    QLabel *getIconLabel() const { return m_iconLabel; }
    QLabel *getTextLabel() const { return m_textLabel; }

    // The text as plain text. With toolTipWhenElided, a text cut to two lines has the whole text
    // as its tooltip.
    void setText(const QString &text, bool toolTipWhenElided);
    QString text() const { return m_text; }
    // What the label shows: the text wrapped and elided to two lines.
    QString shownText() const;

private:
    QLabel *m_textLabel = nullptr;
    QLabel *m_iconLabel = nullptr;
    int m_maxTextWidth;
    QString m_text;
};
