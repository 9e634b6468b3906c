#include "democreateentries.h"

#include "createcoursewidget/createcoursewidget.h"
#include "TrialClassroomCreateDialog/trialclassroomcreatedialog.h"

#include "NuvContactsEngine/courseheadmanager.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvdialog.h"
#include "webservice/localwebservice.h"

#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <atomic>

namespace {

// A preset cover: a coloured square with a letter.
QPixmap presetPicture(const QColor &color, const QString &letter)
{
    QPixmap picture(120, 120);
    picture.fill(color);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(56);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, letter);
    return picture;
}

} // namespace

void DemoCreateEntries::prepare(LocalWebService &service)
{
    const QString base = service.baseUrl();
    const QList<QPair<QColor, QString>> presets{{QColor(0x00, 0x92, 0x65), QStringLiteral("A")},
                                                {QColor(0x2f, 0x6f, 0xd0), QStringLiteral("B")},
                                                {QColor(0xd0, 0x7a, 0x1f), QStringLiteral("C")},
                                                {QColor(0x8a, 0x4f, 0xc8), QStringLiteral("D")}};
    IconGroupPopupWidget::Package package;
    for (int i = 0; i < presets.size(); ++i)
        package.append({presetPicture(presets.at(i).first, presets.at(i).second),
                        QUrl(QStringLiteral("%1/presets/%2.png").arg(base).arg(i + 1))});
    IconGroupPopupWidget::setPackages({package});

    CourseHeadGroupPod heads;
    heads.usable = true;
    heads.items = {{true, QStringLiteral("heads/green.png"), QStringLiteral("#FFFFFF")},
                   {true, QStringLiteral("heads/blue.png"), QStringLiteral("#FFFFFF")}};
    CourseHeadManager::instance()->setDataInfoListLater({heads});

    const QString api = QStringLiteral("/api/velunar.api.php");
    auto nextCourseId = std::make_shared<std::atomic<quint64>>(910000000001ULL);
    service.setRouteHandler(api, QStringLiteral("addCourse"), [nextCourseId](const WebRequestRecord &) {
        return WebReply::ok(QJsonObject{{QStringLiteral("clientCourseId"), QString::number((*nextCourseId)++)}});
    });
    service.setRoute(api, QStringLiteral("getFreeMeetingSetting"),
                     WebReply::ok(QJsonObject{{QStringLiteral("SID"), QStringLiteral("900001")},
                                              {QStringLiteral("MeetingTimeLength"), 2400},
                                              {QStringLiteral("MaxSeatNum"), 7},
                                              {QStringLiteral("RemainingNum"), 3},
                                              {QStringLiteral("MonthlyUseNum"), 5},
                                              {QStringLiteral("MaxStudentNum"), 6}}));
    service.setRoute(api, QStringLiteral("createFreeMeeting"),
                     WebReply::ok(QJsonObject{{QStringLiteral("SID"), QStringLiteral("900001")},
                                              {QStringLiteral("CourseID"), QStringLiteral("920000000001")},
                                              {QStringLiteral("CID"), QStringLiteral("930000000001")}}));
}

QWidget *DemoCreateEntries::makeBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 8, 8, 0);
    auto *createCourse = new QPushButton(qtTrId("ID_createcourse_AddCourse"), bar);
    createCourse->setObjectName(QStringLiteral("demoCreateCourseButton"));
    auto *trial = new QPushButton(qtTrId("ID_course_FreeClassroom"), bar);
    trial->setObjectName(QStringLiteral("demoTrialClassroomButton"));
    layout->addWidget(createCourse);
    layout->addWidget(trial);
    layout->addStretch();
    QObject::connect(createCourse, &QPushButton::clicked, bar, [bar] { openCreateCourse(bar->window()); });
    QObject::connect(trial, &QPushButton::clicked, bar, [bar] { openTrialClassroom(bar->window()); });
    return bar;
}

bool DemoCreateEntries::isEntry(const QString &name)
{
    return name == QLatin1String("create-course") || name == QLatin1String("free-classroom");
}

void DemoCreateEntries::open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown)
{
    // Long enough for the covers, the course heads and the classroom rules to arrive.
    const int settleMs = 800;
    if (shown) {
        QTimer::singleShot(settleMs, parent, [shown] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && qobject_cast<NuvCustomNormalDialog *>(top)) {
                    shown(top);
                    return;
                }
            }
            shown(nullptr);
        });
    }
    if (name == QLatin1String("create-course"))
        openCreateCourse(parent);
    else if (name == QLatin1String("free-classroom"))
        openTrialClassroom(parent);
}

void DemoCreateEntries::openCreateCourse(QWidget *parent)
{
    // As the course main page: a dialog that deletes itself when closed, the wizard its centre.
    auto *dialog = new NuvCustomNormalDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitleText(qtTrId("ID_createcourse_AddCourse"));
    auto *wizard = new CreateCourseWidget(dialog, true);
    dialog->setCenterWidget(wizard, true);
    dialog->show();
}

void DemoCreateEntries::openTrialClassroom(QWidget *parent)
{
    auto *body = new TrialClassroomCreateDialog(nullptr);
    NuvDialog frame(body, qtTrId("ID_course_FreeClassroom"), false, true, parent);
    QObject::connect(body, &TrialClassroomCreateDialog::signalAccept, &frame, &QDialog::accept);
    QObject::connect(body, &TrialClassroomCreateDialog::signalReject, &frame, &QDialog::reject);
    frame.exec();
}
