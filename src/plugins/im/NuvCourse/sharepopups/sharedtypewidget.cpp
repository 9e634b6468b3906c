/*
 * Lets the user choose one of three ways to share and reports the choice as a number. Each button
 * has its own slot, which emits typeSelected and then closes the dialog, so a directly connected
 * receiver runs before that close(). Losing activation closes the dialog as well, without a
 * signal. Closing does not delete it, so it can be shown again.
 */
#include "sharedtypewidget.h"

#include "ui_sharedtypewidget.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QIcon>

SharedTypeWidget::SharedTypeWidget(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SharedTypeWidget>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_ui->m_mainFrame->setStyleSheet(QStringLiteral("QFrame{background-color:  rgba(255,255,255,1);border-radius:3px}"));
    auto *shadow = new QGraphicsDropShadowEffect(m_ui->m_mainFrame);
    shadow->setOffset(0, 1);
    // Alpha 76 of 255 makes the black shadow about 30 percent opaque.
    shadow->setColor(QColor(0, 0, 0, 76));
    shadow->setBlurRadius(10);
    m_ui->m_mainFrame->setGraphicsEffect(shadow);
    // The frame's rounded corners and its shadow need a window without a background of its own;
    // otherwise they would sit on an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);

    connect(m_ui->velunarTypeBtn, &QToolButton::clicked, this, &SharedTypeWidget::velunarTypeSelected);
    connect(m_ui->weixinTypeBtn, &QToolButton::clicked, this, &SharedTypeWidget::weixinTypeSelected);
    connect(m_ui->linkTypeBtn, &QToolButton::clicked, this, &SharedTypeWidget::linkTypeSelected);

    struct Choice
    {
        QToolButton *button;
        const char *icon;
        const char *text;
    };
    const Choice choices[] = {{m_ui->velunarTypeBtn, ":/image/shared_velunar.png", "ID_sharedtype_Velunar"},
                              {m_ui->weixinTypeBtn, ":/image/shared_weixin.svg", "ID_sharedtype_Wechat"},
                              {m_ui->linkTypeBtn, ":/image/shared_link.svg", "ID_sharedtype_Link"}};
    for (const Choice &choice : choices) {
        choice.button->setIconSize(QSize(40, 40));
        choice.button->setIcon(QIcon(QString::fromLatin1(choice.icon)));
        choice.button->setText(qtTrId(choice.text));
    }
}

SharedTypeWidget::~SharedTypeWidget() = default;

bool SharedTypeWidget::event(QEvent *event)
{
    // A click elsewhere dismisses the chooser.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QDialog::event(event);
}

void SharedTypeWidget::velunarTypeSelected()
{
    // If a receiver opens a window here, the deactivation may already have closed the chooser; the
    // close() below then has nothing left to hide.
    emit typeSelected(VelunarType);
    close();
}

void SharedTypeWidget::weixinTypeSelected()
{
    emit typeSelected(WeixinType);
    close();
}

void SharedTypeWidget::linkTypeSelected()
{
    emit typeSelected(LinkType);
    close();
}
