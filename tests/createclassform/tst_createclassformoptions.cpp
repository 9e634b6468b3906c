/*
 * Presses the form's switches, boxes, labels and help buttons and checks what they report, show or
 * scroll. Reports arrive as signals that carry an EnFromControl code and a state; reports() turns
 * a spy into a list of such pairs, so a test can compare both content and order. The classroom
 * settings start folded, and tests that need controls in there unfold them first. Modal help
 * dialogs are answered by a responder while the opening click is still running. The fixture is
 * rebuilt for each test row, and two tests drop it early on purpose.
 */
#include "createclassformfixture.h"

#include "Model/CreateClassModel/enfromcontrol.h"

#include "seatnumlegendwidget/seatnumlegendwidgetnew.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/arrowbubbletexttipswidget.h"
#include "NuvWidgets/displayseatswidget.h"
#include "NuvWidgets/iconbutton.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/qcustomclicklabel.h"
#include "NuvWidgets/togglebutton.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QCheckBox>
#include <QDialog>
#include <QHoverEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>

namespace {

// Record labels too long for one line of the box.
class LongRecordLabels : public QTranslator
{
public:
    // Replaces the two record labels and leaves the other texts to the catalogue.
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        // qtTrId passes the text id as the source text, so the id can be compared here directly.
        const QByteArray id(sourceText);
        if (id == "ID_lmsCreateCourse_RecordClassroom")
            return QStringLiteral("Record the whole classroom");
        if (id == "ID_lmsCreateCourse_RecordCamera")
            return QStringLiteral("Record the chosen camera");
        // A null string means "not known here", and Qt goes on to the translators installed
        // earlier.
        return QString();
    }
    // The base class calls itself empty when no file is loaded, and installTranslator() would then
    // report failure and send no language change. The texts here come from code.
    bool isEmpty() const override { return false; }
};

using Report = QPair<int, bool>;

} // namespace

// The classroom options of the new-style class form as a teacher uses them: what each switch
// and box reports, which presses are refused, the show-seats cascade, the live and playback rows
// of the record switches, the labels that flip switches, the tip bubble and dialogs, and the
// folding sections.
class TestCreateClassFormOptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsReport_data();
    void controlsReport();
    void presenterSetsBoxesSilently();
    void refusedPresses_data();
    void refusedPresses();
    void displaySeatsCascade_data();
    void displaySeatsCascade();
    void recordRows_data();
    void recordRows();
    void labelClicks_data();
    void labelClicks();
    void bubbleWidth_data();
    void bubbleWidth();
    void bubbleFromHoverAndClicks();
    void foldButtons_data();
    void foldButtons();
    void tipDialogs_data();
    void tipDialogs();
    void seatNumberLegend();
    void helpDialogsOutliveTheirForm_data();
    void helpDialogsOutliveTheirForm();
    void recordingSettings();
    void popupScrolledIntoView_data();
    void popupScrolledIntoView();
    void pictures();

private:
    void makeForm();
    void unfoldClassroomSettings() const;
    static QList<Report> reports(const QSignalSpy &spy);
    ArrowBubbleTextTipsWidget *bubble() const { return m_f->container->findChild<ArrowBubbleTextTipsWidget *>(); }

    std::unique_ptr<CreateClassFormFixture> m_f;
};

void TestCreateClassFormOptions::initTestCase()
{
    // The reports store the enum in a QVariant, so its type has to be registered before the first
    // spy records one.
    qRegisterMetaType<EnFromControl>();
    QVERIFY(NuvTest::installCatalogue());
}

// Kept apart from init because recordRows needs a second form after it has changed the translator.
// The new fixture is built before reset() deletes the one it replaces.
void TestCreateClassFormOptions::makeForm()
{
    m_f.reset(new CreateClassFormFixture);
    QVERIFY(m_f->exposed);
    QVERIFY(m_f->waitReady());
}

void TestCreateClassFormOptions::init()
{
    makeForm();
}

// Harmless when a test has already dropped the fixture itself, as recordRows and
// helpDialogsOutliveTheirForm do: resetting an empty pointer does nothing.
void TestCreateClassFormOptions::cleanup()
{
    m_f.reset();
}

// Opens the section that holds the seat and report switches, which cannot be clicked while it is
// folded. Calling it a second time would fold the section again, as the button toggles.
void TestCreateClassFormOptions::unfoldClassroomSettings() const
{
    auto *expand = m_f->child<IconButton>("expandBtn", m_f->child("classroomSettingRootWidget"));
    QTest::mouseClick(expand, Qt::LeftButton);
    QVERIFY(m_f->child("hideClassroomSettingsWidget")->isVisible());
}

// Takes the control code from the first argument and the state from the second, in the order of
// emission. It fits signalToggleBtnChecked, not the refusal signal, whose first argument is a
// widget.
QList<Report> TestCreateClassFormOptions::reports(const QSignalSpy &spy)
{
    QList<Report> list;
    for (const QList<QVariant> &args : spy)
        list << Report(int(args.at(0).value<EnFromControl>()), args.at(1).toBool());
    return list;
}

// The codes are written as plain numbers, so the rows pin the values of EnFromControl and not just
// its names.
void TestCreateClassFormOptions::controlsReport_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("from");

    QTest::newRow("record classroom") << QByteArray("recGroupRecClassToggleBtn") << 4;
    QTest::newRow("record camera") << QByteArray("recGroupRecSceneToggleBtn") << 6;
    QTest::newRow("web live") << QByteArray("webLiveChecbox") << 7;
    QTest::newRow("web playback") << QByteArray("webPlaybackChecbox") << 8;
    QTest::newRow("show seats") << QByteArray("displaySeatSeatsBtn") << 9;
    QTest::newRow("automatic on-stage") << QByteArray("automaticOnStageBtn") << 10;
    QTest::newRow("students view the report") << QByteArray("allowStudentViewReportBtn") << 11;
    QTest::newRow("station broadcast") << QByteArray("OMOStationBroadcastToggleBtn") << 18;
}

// Clicks a control twice and expects the opposite state first and then the former one, both under
// the control's own code and without a refusal.
void TestCreateClassFormOptions::controlsReport()
{
    QFETCH(QByteArray, control);
    QFETCH(int, from);

    LMSCreateClassLeftPartViewNew *form = m_f->form();
    unfoldClassroomSettings();
    // The web boxes show with a record switch; the automatic switch with the seats.
    form->setRecordClassroomChecked(true);
    form->setDisplaySeatsChecked(true);
    auto *button = m_f->child<QAbstractButton>(control.constData());
    QVERIFY(button);
    QVERIFY(button->isVisible());

    QSignalSpy checked(form, &LMSCreateClassLeftPartViewNew::signalToggleBtnChecked);
    QSignalSpy refused(form, &LMSCreateClassLeftPartViewNew::signalClickWithouPermission);
    // The preparation above has switched some of the controls on, so the expected state is derived
    // from the present one and not assumed to be off.
    const bool before = button->isChecked();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QVERIFY(!checked.isEmpty());
    // The last report is compared because a click can cause several: the show-seats switch reports
    // the automatic switch (10) before itself (9).
    QCOMPARE(reports(checked).last(), Report(from, !before));
    QCOMPARE(refused.count(), 0);

    QSignalSpy teachMode(form, &LMSCreateClassLeftPartViewNew::signalTeachModeSelected);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(reports(checked).last(), Report(from, before));
    QCOMPARE(teachMode.count(), 0);
}

// The two web boxes stay silent when the presenter sets them, unlike the report switch, which
// answers such a call with its code 11.
void TestCreateClassFormOptions::presenterSetsBoxesSilently()
{
    LMSCreateClassLeftPartViewNew *form = m_f->form();
    // Done before the spy exists, because a switch set by the presenter is reported and would
    // spoil the count of zero.
    form->setRecordSceneChecked(true);
    QSignalSpy checked(form, &LMSCreateClassLeftPartViewNew::signalToggleBtnChecked);
    form->setWebLiveChecked(true);
    form->setWebPlaybackChecked(true);
    QCOMPARE(checked.count(), 0);
    QVERIFY(m_f->child<QCheckBox>("webLiveChecbox")->isChecked());
    QVERIFY(m_f->child<QCheckBox>("webPlaybackChecbox")->isChecked());
    // The switches report what the presenter sets.
    form->setAllowStudentViewReportChecked(true);
    QCOMPARE(reports(checked), QList<Report>({Report(11, true)}));
}

// Five controls, each blocked in both ways, give ten rows. The expected code is the one the
// control uses for its normal reports.
void TestCreateClassFormOptions::refusedPresses_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<bool>("customDisabled");
    QTest::addColumn<int>("from");

    const QList<QPair<QByteArray, int>> controls = {{"recGroupRecClassToggleBtn", 4},
                                                    {"recGroupRecSceneToggleBtn", 6},
                                                    {"webLiveChecbox", 7},
                                                    {"webPlaybackChecbox", 8},
                                                    {"OMOStationBroadcastToggleBtn", 18}};
    for (const auto &c : controls) {
        QTest::addRow("%s, disabled", c.first.constData()) << c.first << false << c.second;
        QTest::addRow("%s, custom-disabled", c.first.constData()) << c.first << true << c.second;
    }
}

// A press on a blocked control must not vanish: the form reports the control and its code so that
// the presenter can explain the refusal.
void TestCreateClassFormOptions::refusedPresses()
{
    QFETCH(QByteArray, control);
    QFETCH(bool, customDisabled);
    QFETCH(int, from);

    LMSCreateClassLeftPartViewNew *form = m_f->form();
    // The web boxes appear only with a record switch on, so one is switched on before the control
    // is blocked.
    form->setRecordClassroomChecked(true);
    auto *button = m_f->child<QAbstractButton>(control.constData());
    if (customDisabled)
        NuvUtils::setCustomedDisabled(button, true);
    else
        button->setEnabled(false);

    QSignalSpy refused(form, &LMSCreateClassLeftPartViewNew::signalClickWithouPermission);
    // Press and release are sent one after the other, and the count of 1 shows that the pair makes
    // a single refusal and not two.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).value<QWidget *>(), static_cast<QWidget *>(button));
    QCOMPARE(int(refused.at(0).at(1).value<EnFromControl>()), from);
}

// When the user turns the seats on, the automatic switch follows and its report comes first: 10,
// then 9. When the presenter does it, only 9 is reported and the automatic switch stays off,
// though its row appears. Repeating the present state reports 9 and leaves the automatic switch
// alone.
void TestCreateClassFormOptions::displaySeatsCascade_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<Report>>("expected");
    QTest::addColumn<bool>("autoOn");
    QTest::addColumn<bool>("autoRowShown");

    QTest::newRow("user turns on") << "click" << QList<Report>({{10, true}, {9, true}}) << true << true;
    QTest::newRow("user turns on and off")
        << "click twice" << QList<Report>({{10, true}, {9, true}, {10, false}, {9, false}}) << false << false;
    QTest::newRow("presenter turns on") << "presenter" << QList<Report>({{9, true}}) << false << true;
    QTest::newRow("the same state again") << "repeat" << QList<Report>({{9, false}}) << false << false;
}

void TestCreateClassFormOptions::displaySeatsCascade()
{
    QFETCH(QString, how);
    QFETCH(QList<Report>, expected);
    QFETCH(bool, autoOn);
    QFETCH(bool, autoRowShown);

    unfoldClassroomSettings();
    auto *seats = m_f->child<ToggleButton>("displaySeatSeatsBtn");
    auto *automatic = m_f->child<ToggleButton>("automaticOnStageBtn");
    QSignalSpy checked(m_f->form(), &LMSCreateClassLeftPartViewNew::signalToggleBtnChecked);
    // Matches both "click" and "click twice"; the second click is added just below.
    if (how.startsWith(QLatin1String("click"))) {
        QTest::mouseClick(seats, Qt::LeftButton);
        if (how == QLatin1String("click twice"))
            QTest::mouseClick(seats, Qt::LeftButton);
    } else if (how == QLatin1String("presenter")) {
        m_f->form()->setDisplaySeatsChecked(true);
    } else {
        // The switch is off already. Emitting its signal by hand is a way to repeat that state,
        // which a click could not do, as it would flip the switch.
        emit seats->sigToggledOn(false, true);
    }
    QCOMPARE(reports(checked), expected);
    QCOMPARE(automatic->isToggledOn(), autoOn);
    QCOMPARE(m_f->child("automaticOnStageWidget")->isVisible(), autoRowShown);
}

// h is the height of the record group once the live and playback rows show: 76 px more than the
// box alone, so 48 becomes 124 and 72 becomes 148. With both switches off the two numbers are
// equal.
void TestCreateClassFormOptions::recordRows_data()
{
    QTest::addColumn<bool>("longLabels");
    QTest::addColumn<bool>("classroom");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("h");

    // The English labels fit on one line.
    QTest::newRow("one line, classroom on") << false << true << false << 48 << 124;
    QTest::newRow("one line, both on") << false << true << true << 48 << 124;
    QTest::newRow("one line, on and off again") << false << false << false << 48 << 48;
    QTest::newRow("two lines, camera on") << true << false << true << 72 << 148;
    QTest::newRow("two lines, on and off again") << true << false << false << 72 << 72;
}

// Checks three things around the record switches: the box height for short and long labels, the
// coming and going of the extra rows, and how far the page scrolls to keep the group in view.
void TestCreateClassFormOptions::recordRows()
{
    QFETCH(bool, longLabels);
    QFETCH(bool, classroom);
    QFETCH(bool, camera);
    QFETCH(int, boxHeight);
    QFETCH(int, h);

    LongRecordLabels longTexts;
    if (longLabels) {
        // The translator installed last is asked first, so it overrides the catalogue. The form
        // from init already has its short labels, hence the new one.
        QCoreApplication::installTranslator(&longTexts);
        makeForm();
    }
    auto *classroomBtn = m_f->child<ToggleButton>("recGroupRecClassToggleBtn");
    auto *cameraBtn = m_f->child<ToggleButton>("recGroupRecSceneToggleBtn");
    QCOMPARE(m_f->child("recGroupWidget")->height(), boxHeight);
    // A label line is 20 px high, so a label of 40 has wrapped into two.
    QCOMPARE(m_f->child("recClassroomLabel")->height(), boxHeight == 48 ? 20 : 40);
    // The grey box the user sees fits its labels, also when the form showed before its style.
    QCOMPARE(m_f->child("recGroupRootWidget")->height(), boxHeight);
    auto *area = m_f->child<QScrollArea>("scrollArea");
    QScrollBar *bar = area->verticalScrollBar();
    QSignalSpy checked(m_f->form(), &LMSCreateClassLeftPartViewNew::signalToggleBtnChecked);

    if (!classroom && !camera) {
        // Turned on and off again: the rows go with the last switch.
        QTest::mouseClick(classroomBtn, Qt::LeftButton);
        // The first click may have scrolled the page. Starting again from 0, the final position
        // shows what switching off does by itself.
        bar->setValue(0);
        QTest::mouseClick(classroomBtn, Qt::LeftButton);
    } else {
        if (classroom)
            QTest::mouseClick(classroomBtn, Qt::LeftButton);
        if (camera)
            QTest::mouseClick(cameraBtn, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    const bool anyOn = classroom || camera;
    QCOMPARE(m_f->child("liveAdnPlaybackWidget")->isVisible(), anyOn);
    QCOMPARE(m_f->child("line")->isVisible(), anyOn);
    QVERIFY(!checked.isEmpty());
    // The camera is clicked last when both are wanted, so its code 6 wins over 4. In the
    // on-and-off rows the classroom switch was used, which gives 4 with false.
    QCOMPARE(reports(checked).last(), Report(camera ? 6 : 4, anyOn));
    // Turned off again, the grey box is as small as before.
    if (!anyOn)
        QTRY_COMPARE(m_f->child("recGroupRootWidget")->height(), boxHeight);

    // The form scrolled so that the record group of height h fits: its point (0, h) in the
    // page, plus h, ends at the viewport's foot (or the page's end).
    const int y = m_f->child("recGroupRootWidget")->mapTo(m_f->child("scrollAreaWidget"), QPoint(0, h)).y();
    const int viewport = area->viewport()->height();
    const int wanted = y + h > viewport ? y + h - viewport : 0;
    // Left out when both switches are on, since the second click then meets a page that already
    // shows the rows and may have scrolled. The bar cannot pass its maximum, hence the min.
    if (!(camera && classroom))
        QCOMPARE(bar->value(), std::min(wanted, bar->maximum()));
    // The form with the long labels goes before longTexts does. The translator is a local object,
    // and its destructor takes it out of the application.
    if (longLabels)
        m_f.reset();
}

// Label, its switch and the code of that switch. Each pair appears twice, with the switch enabled
// and disabled.
void TestCreateClassFormOptions::labelClicks_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("toggle");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("enabled");

    const QList<std::tuple<QByteArray, QByteArray, int>> pairs = {
        {"OMOStationBroadcastLabel", "OMOStationBroadcastToggleBtn", 18},
        {"recClassroomLabel", "recGroupRecClassToggleBtn", 4},
        {"recSceneLabel", "recGroupRecSceneToggleBtn", 6},
        {"displaySeatSeatsLabel", "displaySeatSeatsBtn", 9},
        {"automaticOnStageLabel", "automaticOnStageBtn", 10},
        {"allowStudentViewReportLabel", "allowStudentViewReportBtn", 11}};
    for (const auto &p : pairs) {
        QTest::addRow("%s", std::get<0>(p).constData()) << std::get<0>(p) << std::get<1>(p) << std::get<2>(p) << true;
        QTest::addRow("%s, switch disabled", std::get<0>(p).constData())
            << std::get<0>(p) << std::get<1>(p) << std::get<2>(p) << false;
    }
}

// A label acts as a larger target for its switch: a click flips it and is reported under the
// switch's code, as if the switch itself had been clicked.
void TestCreateClassFormOptions::labelClicks()
{
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, toggle);
    QFETCH(int, from);
    QFETCH(bool, enabled);

    unfoldClassroomSettings();
    // The automatic on-stage row shows only while the seats are on, and its label must be visible
    // to be clicked.
    m_f->form()->setDisplaySeatsChecked(true);
    auto *text = m_f->child<QCustomClickLabel>(label.constData());
    auto *button = m_f->child<ToggleButton>(toggle.constData());
    QVERIFY(text->isVisible());
    // Read after the preparation: the show-seats switch is on by now, so its label has to turn it
    // off.
    const bool before = button->isToggledOn();
    button->setEnabled(enabled);
    QSignalSpy checked(m_f->form(), &LMSCreateClassLeftPartViewNew::signalToggleBtnChecked);
    QSignalSpy refused(m_f->form(), &LMSCreateClassLeftPartViewNew::signalClickWithouPermission);
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(3, text->height() / 2));

    QCOMPARE(button->isToggledOn(), enabled ? !before : before);
    if (enabled)
        QCOMPARE(reports(checked).last(), Report(from, !before));
    else
        QCOMPARE(checked.count(), 0);
    // A press on a disabled record or broadcast switch is reported as refused, but a click on its
    // label is not, so the disabled rows end with no signal at all.
    QCOMPARE(refused.count(), 0);
}

void TestCreateClassFormOptions::bubbleWidth_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("short") << "Six on stage";
    QTest::newRow("long") << "Six students on stage at a time, each with a camera picture, and the rest in the hall";
}

// Shows a tip, replaces its text and takes it away. The bubble is one widget that is reused until
// an empty text removes it.
void TestCreateClassFormOptions::bubbleWidth()
{
    QFETCH(QString, text);

    unfoldClassroomSettings();
    auto *anchor = m_f->child<QPushButton>("automaticOnStageTipsBtn");
    m_f->form()->setDisplaySeatsChecked(true);
    const int w = NuvUtils::calculateLineWidth(text, anchor->font());
    // The bubble is 20 px wider than its text up to a text width of 230, and 240 px beyond that: a
    // text of 80 gives 100, one of 400 gives 240.
    const int expected = w <= 230 ? w + 20 : 240;
    // Guards the test data: the short text must stay clearly below the 240 px of the long one, or
    // the two rows would check the same case.
    QVERIFY(expected == 240 || expected < 230);

    m_f->form()->showBubbleTip(text, anchor->rect(), anchor);
    ArrowBubbleTextTipsWidget *tip = bubble();
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->width(), expected);
    QCOMPARE(tip->text(), text);
    // Centred over the anchor, 10 px above it.
    const QPoint p = anchor->mapToGlobal(anchor->rect().center());
    // Both distances count from the anchor's centre: the bubble's foot is 10 px above it, and the
    // bubble is moved 6 px to the right of the exact middle.
    QCOMPARE(tip->pos(), QPoint(p.x() - tip->width() / 2 + 6, p.y() - tip->height() - 10));

    // A second text keeps the bubble and its width.
    const QString other = text == QLatin1String("Six on stage")
                              ? QStringLiteral("A much longer tip text than the first one was")
                              : QStringLiteral("Short");
    m_f->form()->showBubbleTip(other, anchor->rect(), anchor);
    QCOMPARE(bubble(), tip);
    QCOMPARE(tip->width(), expected);
    QCOMPARE(tip->text(), other);

    // QPointer turns null when the bubble is destroyed. The check polls because the deletion may
    // wait for the event loop.
    QPointer<ArrowBubbleTextTipsWidget> guard(tip);
    m_f->form()->showBubbleTip(QString(), QRect(), nullptr);
    QTRY_VERIFY(!guard);
}

// Brings up the bubble in two ways, by hovering over the seat label and by clicking a tip button,
// and removes it by leaving the label and by scrolling.
void TestCreateClassFormOptions::bubbleFromHoverAndClicks()
{
    LMSCreateClassLeftPartViewNew *form = m_f->form();
    form->updateSeatNumLabel(QStringLiteral("1V6 and some more words"), QStringLiteral("Six students on stage"));
    auto *value = m_f->child<QLabel>("displaySeatLabel", m_f->child("seatNumRoot"));
    // The label may take a quarter of the 261 px seat row, which is 65 in whole pixels. The text
    // set above is too long for that, so it has to be cut and the tip tells the rest.
    QVERIFY(value->width() <= 261 / 4);

    // Sent straight to the label, so the test does not depend on where the real mouse pointer is.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
    QCoreApplication::sendEvent(value, &enter);
    QVERIFY(bubble());
    QCOMPARE(bubble()->text(), QStringLiteral("Six students on stage"));
    QPointer<ArrowBubbleTextTipsWidget> guard(bubble());
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(2, 2));
    QCoreApplication::sendEvent(value, &leave);
    QTRY_VERIFY(!guard);

    unfoldClassroomSettings();
    form->setDisplaySeatsChecked(true);
    QTest::mouseClick(m_f->child<QPushButton>("automaticOnStageTipsBtn"), Qt::LeftButton);
    QVERIFY(bubble());
    QCOMPARE(bubble()->text(), qtTrId("ID_Auto_Stage_When_Enter_Classroom"));
    NuvTest::saveScreenshot(bubble(), QStringLiteral("createclassform-bubble"));
    // Scrolling the form takes the bubble away.
    guard = bubble();
    QScrollBar *bar = m_f->child<QScrollArea>("scrollArea")->verticalScrollBar();
    // Without a scroll range setValue() would change nothing, and the bubble would have no reason
    // to go.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->value() + 10);
    QTRY_VERIFY(!guard);
}

void TestCreateClassFormOptions::foldButtons_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("folded");

    QTest::newRow("participants") << QByteArray("teachersRootWidget") << QByteArray("listViewAssistant");
    QTest::newRow("classroom settings") << QByteArray("classroomSettingRootWidget")
                                        << QByteArray("hideClassroomSettingsWidget");
}

// Folds a section open and shut again. Text and icon name what the next click does and not the
// present state, so a folded section reads "Expand".
void TestCreateClassFormOptions::foldButtons()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, folded);

    auto *button = m_f->child<IconButton>("expandBtn", m_f->child(section.constData()));
    QWidget *part = m_f->child(folded.constData());
    QVERIFY(!part->isVisible());
    QCOMPARE(button->buttonText(), qtTrId("ID_lessonedit_Expand"));
    QCOMPARE(button->iconPath(), QStringLiteral(":/course/images/course/expand.svg"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(part->isVisible());
    QCOMPARE(button->buttonText(), qtTrId("ID_lessonedit_Collapse"));
    QCOMPARE(button->iconPath(), QStringLiteral(":/course/images/course/collapse.svg"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!part->isVisible());
    QCOMPARE(button->buttonText(), qtTrId("ID_lessonedit_Expand"));
    QCOMPARE(button->iconPath(), QStringLiteral(":/course/images/course/expand.svg"));
}

// The numbers are what the help content returns from kind(); they tell the four help pages apart
// and are not EnFromControl codes.
void TestCreateClassFormOptions::tipDialogs_data()
{
    QTest::addColumn<QByteArray>("tipButton");
    QTest::addColumn<int>("kind");

    QTest::newRow("show seats") << QByteArray("displaySeatSeatsTipsBtn") << 1;
    QTest::newRow("record classroom") << QByteArray("recClassroomBtn") << 2;
    QTest::newRow("record camera") << QByteArray("recSceneBtn") << 3;
    QTest::newRow("station broadcast") << QByteArray("OMOStationBroadcastTipBtn") << 4;
}

// Opens a help dialog from its tip button and turns the seats on from inside it. The main switch
// must follow, whichever of the four pages was open.
void TestCreateClassFormOptions::tipDialogs()
{
    QFETCH(QByteArray, tipButton);
    QFETCH(int, kind);

    unfoldClassroomSettings();
    NuvModalTestResponder responder;
    int shownKind = 0;
    // Starts with the opposite of the expected value, so the check for kind 1 can pass only if the
    // dialog was really read.
    bool switchShownOn = true;
    // Runs while the dialog is open, before the click below returns, so the local variables
    // captured by reference are still alive and are filled in time for the checks.
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *content = dialog->findChild<DisplaySeatsWidget *>();
        // Another dialog is closed without being read. The kind then stays 0, which no row
        // expects, and the test fails.
        if (!content)
            return 0;
        shownKind = content->kind();
        switchShownOn = content->isSeatSelected();
        // The user turns the seats on from the help.
        emit content->sigSeatSelected(true);
        return 0;
    });
    QTest::mouseClick(m_f->child<QPushButton>(tipButton.constData()), Qt::LeftButton);
    QCOMPARE(responder.count(), 1);
    QCOMPARE(shownKind, kind);
    if (kind == 1)
        QVERIFY(!switchShownOn);
    QVERIFY(m_f->child<ToggleButton>("displaySeatSeatsBtn")->isToggledOn());
}

// Checks that the legend really is inside the dialog and not just that some dialog opened. The
// title carries five leading spaces, which belong to the expected text.
void TestCreateClassFormOptions::seatNumberLegend()
{
    NuvModalTestResponder responder;
    bool legendShown = false;
    responder.setAnswerFunc([&](QDialog *dialog) {
        legendShown = dialog->findChild<SeatNumLegendWidgetNew *>() != nullptr;
        return 0;
    });
    QTest::mouseClick(m_f->child<QPushButton>("seatNumTipBtn"), Qt::LeftButton);
    QCOMPARE(responder.count(), 1);
    QVERIFY(legendShown);
    QCOMPARE(responder.last().m_title, QStringLiteral("     ") + qtTrId("ID_lmsCreateCourse_OnStageNum"));
}

void TestCreateClassFormOptions::helpDialogsOutliveTheirForm_data()
{
    QTest::addColumn<QByteArray>("tipButton");
    QTest::newRow("show seats help") << QByteArray("displaySeatSeatsTipsBtn");
    QTest::newRow("seat number legend") << QByteArray("seatNumTipBtn");
}

// The form goes while its help runs modally (the host closes the window): the help dialog goes
// with it, once, and nothing touches either afterwards.
void TestCreateClassFormOptions::helpDialogsOutliveTheirForm()
{
    QFETCH(QByteArray, tipButton);

    unfoldClassroomSettings();
    NuvModalTestResponder responder;
    // Becomes null when the dialog is destroyed, which is how the test can ask about it
    // afterwards.
    QPointer<QDialog> shown;
    responder.setAnswerFunc([&](QDialog *dialog) {
        shown = dialog;
        // Destroys the form, the container and the clicked button while the dialog's call is still
        // on the stack, so the code that opened the dialog must not touch its members after it
        // returns.
        m_f.reset();
        return 0;
    });
    // Called directly on the button, because QTest::mouseClick would go on working with a widget
    // that is destroyed during the click.
    m_f->child<QPushButton>(tipButton.constData())->click();
    QCOMPARE(responder.count(), 1);
    QVERIFY(!m_f);
    QVERIFY(!shown);
}

// The request goes out through the course engine singleton and not through a signal of the form.
// It carries the container, so the receiver knows which window asked.
void TestCreateClassFormOptions::recordingSettings()
{
    QSignalSpy opened(NuvEngine::CourseEngine::instance(), &NuvEngine::CourseEngine::signalRecordSettingBtnClicked);
    auto *label = m_f->child<QCustomClickLabel>("recordingSettingBtn");
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).value<QWidget *>(), static_cast<QWidget *>(m_f->container.get()));

    // The count stays at 1: a click on the disabled label must not open the settings.
    m_f->form()->setRecordingSettingBtnEnabled(false);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(opened.count(), 1);
}

void TestCreateClassFormOptions::popupScrolledIntoView_data()
{
    QTest::addColumn<int>("overflow");
    QTest::addColumn<int>("scrolled");

    QTest::newRow("30 px below the viewport") << 30 << 30;
    QTest::newRow("fits") << 0 << 0;
    QTest::newRow("fits with room") << -40 << 0;
}

// Asks the form to show a popup of height 100 and checks that the page scrolls just as far as
// needed, and not at all when the popup fits.
void TestCreateClassFormOptions::popupScrolledIntoView()
{
    QFETCH(int, overflow);
    QFETCH(int, scrolled);

    unfoldClassroomSettings();
    // Both sections are unfolded and the record rows shown to make the page long enough to scroll;
    // the check of the maximum below makes sure of the 30 px the first row needs.
    QTest::mouseClick(m_f->child<IconButton>("expandBtn", m_f->child("teachersRootWidget")), Qt::LeftButton);
    m_f->form()->setRecordClassroomChecked(true);
    auto *area = m_f->child<QScrollArea>("scrollArea");
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(0);
    QVERIFY(bar->maximum() >= 30);
    const int viewport = area->viewport()->height();
    // The popup's foot lies at viewport - 100 + overflow + 100, so the overflow alone is left to
    // scroll. An overflow of -40 leaves room below and must not move the page.
    m_f->form()->ensurePopupVisible(viewport - 100 + overflow, 100);
    QCOMPARE(bar->value(), scrolled);
}

// Saves one picture of the unfolded options with several switches on; it compares nothing.
void TestCreateClassFormOptions::pictures()
{
    m_f->fillSample();
    unfoldClassroomSettings();
    m_f->form()->setRecordClassroomChecked(true);
    m_f->form()->setDisplaySeatsChecked(true);
    m_f->form()->setWebLiveChecked(true);
    QCoreApplication::processEvents();
    // A scroll bar limits the value to its maximum, so 10000 simply means the end of the page.
    m_f->child<QScrollArea>("scrollArea")->verticalScrollBar()->setValue(10000);
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-options-unfolded"));
}

// As the Q_OBJECT class is declared in this .cpp file, the moc output has to be included after it.
NUV_TEST_MAIN(TestCreateClassFormOptions)
#include "tst_createclassformoptions.moc"
