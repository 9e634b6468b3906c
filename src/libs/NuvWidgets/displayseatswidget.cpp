/*
 * Builds a fixed-width help panel from labels and buttons and paints its picture by hand in a gap
 * that the layout leaves under the title. The kind, settled in the constructor, picks the texts,
 * decides whether a seats switch exists and selects the drawing in paintEvent. For the seats kind
 * the switch itself holds the state: paintEvent reads it through isSeatSelected, and a change of
 * the switch repaints the seats. The other kinds have a null switch, so the seat setters change no
 * state and the seat getters return false.
 */
#include "displayseatswidget.h"

#include "togglebutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ContentWidth = 420;
constexpr int PictureHeight = 150;
constexpr int Margin = 24;

const QColor Accent(0x3a, 0x8b, 0xff);
const QColor Muted(0xd8, 0xdc, 0xe3);

// Holds translation ids, not display texts; the constructor passes them to qtTrId. The pointers
// refer to string literals, so copying the struct is cheap and they stay valid.
struct KindTexts
{
    const char *title;
    const char *description;
};

KindTexts textsOf(int kind)
{
    switch (kind) {
    case DisplaySeatsWidget::KindRecordClassroom:
        return {"ID_WidgetKit_RecordClassroomTitle", "ID_WidgetKit_RecordClassroomTip"};
    case DisplaySeatsWidget::KindRecordScene:
        return {"ID_WidgetKit_RecordSceneTitle", "ID_WidgetKit_RecordSceneTip"};
    case DisplaySeatsWidget::KindOmoBroadcast:
        return {"ID_WidgetKit_OmoBroadcastTitle", "ID_WidgetKit_OmoBroadcastTip"};
    case DisplaySeatsWidget::KindShowSeats:
    default:
        return {"ID_WidgetKit_ShowSeatsTitle", "ID_WidgetKit_ShowSeatsTip"};
    }
}

} // namespace

// A kind outside 1 to 4 becomes KindShowSeats, switch included: 7 is stored as 1. The later code
// can thus rely on m_kind being one of the four values.
DisplaySeatsWidget::DisplaySeatsWidget(int kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind >= KindShowSeats && kind <= KindOmoBroadcast ? kind : KindShowSeats)
{
    setObjectName(QStringLiteral("DisplaySeatsWidget"));
    setFixedWidth(ContentWidth);
    const KindTexts texts = textsOf(m_kind);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(Margin, 20, Margin, 20);
    root->setSpacing(12);

    m_title = new QLabel(qtTrId(texts.title), this);
    m_title->setObjectName(QStringLiteral("displaySeatsTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    root->addWidget(m_title);
    // The picture is painted in this gap.
    root->addSpacing(PictureHeight);

    m_description = new QLabel(qtTrId(texts.description), this);
    m_description->setObjectName(QStringLiteral("displaySeatsDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setStyleSheet(QStringLiteral("color: #666666;"));
    root->addWidget(m_description);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    if (m_kind == KindShowSeats) {
        m_switch = new ToggleButton(this);
        m_switch->setObjectName(QStringLiteral("displaySeatsSwitch"));
        m_switch->setFixedSize(26, 14);
        bottom->addWidget(m_switch);
        auto *label = new QLabel(qtTrId("ID_WidgetKit_ShowSeatsTitle"), this);
        label->setTextFormat(Qt::PlainText);
        bottom->addWidget(label);
        // Only the user's own change is a selection; setSeatSelected is not.
        connect(m_switch, &ToggleButton::sigToggledOn, this, [this](bool on, bool byUser) {
            // The repaint is needed for both sources of change, since the seat colours follow the
            // switch.
            update();
            if (byUser)
                emit sigSeatSelected(on);
        });
    }
    // The stretch keeps the close button at the right edge, with or without a switch on the left.
    bottom->addStretch(1);
    m_close = new QPushButton(qtTrId("ID_WidgetKit_GotIt"), this);
    m_close->setObjectName(QStringLiteral("displaySeatsClose"));
    m_close->setCursor(Qt::PointingHandCursor);
    // The selector matches the object name set above, so the two must change together.
    m_close->setStyleSheet(QStringLiteral("QPushButton#displaySeatsClose { background: #3a8bff; color: white;"
                                          " border: none; border-radius: 4px; padding: 6px 20px; }"));
    bottom->addWidget(m_close);
    root->addLayout(bottom);
    connect(m_close, &QPushButton::clicked, this, &DisplaySeatsWidget::sigClose);
}

DisplaySeatsWidget::~DisplaySeatsWidget() = default;

void DisplaySeatsWidget::setSeatSelected(bool selected)
{
    // The false goes with the byUser flag of sigToggledOn, so that setting the state from code
    // does not come back as sigSeatSelected.
    if (m_switch)
        m_switch->setChecked(selected, false);
    update();
}

bool DisplaySeatsWidget::isSeatSelected() const
{
    return m_switch && m_switch->isToggledOn();
}

void DisplaySeatsWidget::setEnableSeatSelected(bool enabled)
{
    if (m_switch)
        m_switch->setEnabled(enabled);
}

bool DisplaySeatsWidget::isSeatSelectEnabled() const
{
    return m_switch && m_switch->isEnabled();
}

QString DisplaySeatsWidget::titleText() const
{
    return m_title->text();
}

QString DisplaySeatsWidget::descriptionText() const
{
    return m_description->text();
}

QRect DisplaySeatsWidget::pictureRect() const
{
    // Follows the title's laid-out geometry, so a taller title moves the picture down with it. The
    // 12 equals the root layout's spacing and the height equals the gap added there; changing one
    // without the other would let the picture run into the description.
    return QRect(Margin, m_title->geometry().bottom() + 12, width() - 2 * Margin, PictureHeight);
}

void DisplaySeatsWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QRect picture = pictureRect();
    // Without a pen the shapes below are plain fills; only the broadcast arcs set a pen again.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0xf7, 0xfa));
    painter.drawRoundedRect(picture, 8, 8);

    // A board at the top of every picture: the classroom seen from the back.
    const QRect board(picture.center().x() - 70, picture.top() + 14, 140, 22);
    painter.setBrush(QColor(0x4a, 0x55, 0x68));
    painter.drawRoundedRect(board, 3, 3);

    switch (m_kind) {
    case KindShowSeats: {
        // Seats in rows; taken seats are coloured while the seats are shown.
        const bool shown = isSeatSelected();
        const int columns = 8;
        const int rows = 3;
        const int seat = 16;
        const int gap = 10;
        // Centres the row of seats: 8 * 16 + 7 * 10 = 198 pixels wide, so it starts 99 pixels left
        // of the picture's centre.
        const int left = picture.center().x() - (columns * seat + (columns - 1) * gap) / 2;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // A fixed pattern leaves every third seat free, counting on from row to row:
                // columns 1, 4 and 7 in the first row, 2 and 5 in the second, 0, 3 and 6 in the
                // third. Free seats stay muted even when the seats are shown.
                const bool taken = (r * columns + c) % 3 != 1;
                painter.setBrush(shown && taken ? Accent : Muted);
                painter.drawRoundedRect(QRect(left + c * (seat + gap), board.bottom() + 20 + r * (seat + gap), seat, seat),
                                        4, 4);
            }
        }
        break;
    }
    case KindRecordClassroom:
    case KindRecordScene: {
        // A recording dot, and for the scene a camera beside it.
        const QPoint centre(picture.center().x(), picture.center().y() + 18);
        painter.setBrush(QColor(0xf2, 0x53, 0x53));
        painter.drawEllipse(centre, 16, 16);
        if (m_kind == KindRecordScene) {
            painter.setBrush(QColor(0x4a, 0x55, 0x68));
            const QRect body(centre.x() + 34, centre.y() - 14, 40, 28);
            painter.drawRoundedRect(body, 4, 4);
            // The lens widens from 8 pixels at the body's right edge to the body's full height 14
            // pixels further out.
            QPolygon lens({QPoint(body.right(), body.center().y() - 4), QPoint(body.right() + 14, body.top()),
                           QPoint(body.right() + 14, body.bottom()), QPoint(body.right(), body.center().y() + 4)});
            painter.drawPolygon(lens);
        }
        break;
    }
    case KindOmoBroadcast: {
        // Waves going out from a station.
        const QPoint centre(picture.center().x(), picture.bottom() - 30);
        painter.setBrush(Accent);
        painter.drawEllipse(centre, 8, 8);
        // The arcs are outlines, so the brush that filled the station is switched off first.
        painter.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 3; ++i) {
            painter.setPen(QPen(Accent, 3, Qt::SolidLine, Qt::RoundCap));
            // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock: each
            // arc runs from 40 to 140 degrees, centred on straight up. The radii are 18, 36 and 54
            // pixels.
            painter.drawArc(QRect(centre.x() - 18 * i, centre.y() - 18 * i, 36 * i, 36 * i), 40 * 16, 100 * 16);
        }
        break;
    }
    default:
        break;
    }
}
