/*
 * Paints the page shown in place of lessons: a picture centred across the width and a line of text
 * beneath it. Whether lessons can be added selects both the wording and the height.
 */
#include "emptylessontipwidget.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int PictureWidth = 101;
constexpr int PictureHeight = 38;
constexpr int PictureTopWithAdd = 134;
constexpr int PictureTopWithoutAdd = 180;

// One renderer for every tip, made on the first paint.
QSvgRenderer *blankPicture()
{
    static QSvgRenderer *renderer = new QSvgRenderer(QStringLiteral(":/common/images/common/icon_blank.svg"));
    return renderer;
}

} // namespace

EmptyLessonTipWidget::EmptyLessonTipWidget(QWidget *parent)
    : QWidget(parent)
{
}

EmptyLessonTipWidget::~EmptyLessonTipWidget() = default;

void EmptyLessonTipWidget::setCanAddLesson(bool canAdd)
{
    m_canAddLesson = canAdd;
}

void EmptyLessonTipWidget::paintEvent(QPaintEvent *event)
{
    {
        // The enclosing block ends this painter before the base class handles the same event.
        QPainter painter(this);
        const int top = m_canAddLesson ? PictureTopWithAdd : PictureTopWithoutAdd;
        const QString text = m_canAddLesson ? qtTrId("ID_emptylessontip_Nolesson1")
                                            : qtTrId("ID_emptylessontip_Nolesson");
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);

        const QRect picture((width() - PictureWidth) / 2, top, PictureWidth, PictureHeight);
        blankPicture()->render(&painter, QRectF(picture));

        painter.setPen(QColor(QStringLiteral("#999")));
        const QSize textSize = painter.fontMetrics().size(Qt::TextShowMnemonic, text);
        const int x = picture.center().x() - textSize.width() / 2;
        // drawText takes the baseline, not the top edge. With top 180 the picture's bottom is 217,
        // so text 15 pixels high gets its baseline at 252.
        const int y = picture.bottom() + textSize.height() + 20;
        painter.drawText(QPoint(x, y), text);
    }
    QWidget::paintEvent(event);
}
