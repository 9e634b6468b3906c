/*
 * Breaks and draws label text with QTextLayout instead of QLabel's own wrapping. Measuring and
 * painting both take their lines from wrappedLines, so the height promised to a layout matches
 * what is drawn at that width; a change to one side must be made to the other. With word wrap off,
 * the size and paint overrides hand over to QLabel.
 */
#include "wraplabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// The lines of the text at the width: word boundaries first, anywhere where a word is too long.
QStringList layoutLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            // Keeps a blank line in the text as a line of its own: "a", an empty line and "b"
            // count as three.
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, as this is what
            // fits the text into it. A zero or negative width becomes 1 pixel.
            line.setLineWidth(qMax(1, width));
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

} // namespace

WrapLabel::WrapLabel(QWidget *parent)
    : WrapLabel(QString(), parent)
{
}

WrapLabel::WrapLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

WrapLabel::~WrapLabel() = default;

void WrapLabel::setObjectName(const QString &name)
{
    // The base setter is not virtual, so a call through a QObject or QWidget pointer skips the new
    // polish below.
    QObject::setObjectName(name);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

QStringList WrapLabel::wrappedLines(int width) const
{
    return layoutLines(text(), font(), width);
}

bool WrapLabel::hasHeightForWidth() const
{
    return wordWrap();
}

int WrapLabel::heightForWidth(int width) const
{
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // Takes off the same space that paintEvent leaves free: with no contents margins and a
    // margin() of 4, a width of 200 leaves 192 for text.
    const int textWidth = width - margins.left() - margins.right() - 2 * margin();
    const int lineCount = wrappedLines(textWidth).size();
    // Three lines with a spacing of 16 and that margin of 4 give 48 + 8 = 56.
    return lineCount * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QSize WrapLabel::sizeHint() const
{
    if (!wordWrap())
        return QLabel::sizeHint();
    // QLabel suggests the width; the height is worked out again from this class's own line breaks.
    const int width = QLabel::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize WrapLabel::minimumSizeHint() const
{
    if (!wordWrap())
        return QLabel::minimumSizeHint();
    // About four characters by one line, so that a layout may squeeze the label far below its hint
    // and let the text wrap.
    return QSize(fontMetrics().averageCharWidth() * 4, fontMetrics().lineSpacing());
}

void WrapLabel::paintEvent(QPaintEvent *event)
{
    if (!wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = wrappedLines(area.width());
    const int lineHeight = fontMetrics().lineSpacing();
    const int textHeight = lines.size() * lineHeight;
    int y = area.top();
    // An area 100 high with 48 of text starts 26 below the top.
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - textHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - textHeight;
    // Swaps left and right for a right-to-left layout, unless the alignment is absolute.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString &line : lines) {
        // QRect::bottom() is the last row inside, so this stops at the first line that would start
        // below the area; a line only partly inside is still drawn.
        if (y >= area.bottom() + 1)
            break;
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), int(horizontal | Qt::AlignVCenter), line);
        y += lineHeight;
    }
}
