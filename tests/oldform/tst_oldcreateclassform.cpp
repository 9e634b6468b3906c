/*
 * Exercises a create-class form through its own widgets, with synthetic mouse, key and hover
 * events, and checks what it then shows and signals. A typical test builds a form in a fresh host
 * window, finds the controls by object name, puts the form into its starting state through
 * setters, and only then attaches signal spies, so that the setup is not counted. Texts are read
 * back from the fields' models, and drop-downs are looked up from the host window. The language
 * setting, the tooltip record and the registered resources are shared by the whole process, so the
 * tests put them back for those that follow.
 */
#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"

#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "seatnumlegendwidget/seatnumlegendwidget.h"

#include "NuvContactsEngine/seatdetailresponsepod.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/customedcard.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmscomposelineeditwithholedelegate.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/lmslessondurationselectwidget.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvcustomlineeditwithtipandunderline.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "NuvWidgets/togglebutton.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

// Puts chosen texts in place of some text ids, over the English catalogue.
class OverrideTranslator : public QTranslator
{
public:
    // Maps a text id to its replacement. An id that is not in the map yields a null string, which
    // Qt takes as "not translated", so it asks the translators installed earlier.
    QHash<QString, QString> texts;
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        // The id alone picks the text, so a replaced text has no plural forms.
        Q_UNUSED(context) Q_UNUSED(disambiguation) Q_UNUSED(n)
        return texts.value(QString::fromLatin1(sourceText));
    }
    // The base class answers from loaded catalogue data, and there is none here. With this
    // override, installTranslator() accepts the object, provided the map is filled before it is
    // installed.
    bool isEmpty() const override { return texts.isEmpty(); }
};

// A window holding the form, as the container holds it: the drop-downs take the window as parent.
struct FormHost
{
    // Owns the form and whatever else is parented to the window. The form pointer is a plain
    // reference that dies with it; moving the host does not disturb it, because the window itself
    // stays where it is on the heap.
    std::unique_ptr<QWidget> window;
    LMSCreateClassLeftPartView *form = nullptr;

    // Searches below the form only and gives null when the name or the type does not match.
    // Drop-downs hang on the window, so they have to be looked up there instead.
    template <typename T = QWidget>
    T *child(const char *name) const { return form->findChild<T *>(QLatin1String(name)); }
};

// Builds a form in a window of fixed size, so that scrolling and wrapping start from the same
// geometry. Tests that only read texts or models pass false and do without an exposed window;
// those that check visibility or click on screen need it shown.
FormHost makeForm(bool show = true)
{
    FormHost host;
    host.window = std::make_unique<QWidget>();
    host.window->resize(727, 579);
    host.form = new LMSCreateClassLeftPartView(host.window.get());
    if (show) {
        host.window->show();
        // A QVERIFY cannot be used here, because it leaves with a bare return and this function
        // returns a value. Aborting also stops a test from going on with clicks into a window that
        // is not there.
        if (!QTest::qWaitForWindowExposed(host.window.get()))
            qFatal("the form's window was not shown");
    }
    return host;
}

// A click where a user would click: on the widget under the point, so that an event the widget
// does not take goes on to its parents, as on screen.
void clickAt(QWidget *widget, const QPoint &pos)
{
    // Gives the deepest visible child under the point, or null when the widget itself lies there.
    // The target is thus the widget or one of its descendants, as mapFrom() below requires.
    QWidget *target = widget->childAt(pos);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(widget, pos));
}

// Reads the two texts that a field paints, straight from its single model row through the
// delegate's own helper. For the duration field the first is the duration and the second the end
// time; the tests of the other fields use the first, or expect an empty second.
QPair<QString, QString> fieldTexts(QListView *field)
{
    const QModelIndex index = field->model()->index(0, 0);
    return LMSComposeLineEditDelegate::displayTexts(index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>());
}

// Builds the expected end text. Any end on another date than the start takes the next-day
// template, even one two days later. Hours and minutes are padded to two digits, so five past
// midnight fills in "00" and "05".
QString endText(const QDateTime &end, const QDate &startDate)
{
    return qtTrId(end.date() == startDate ? "ID_lmsCreateCourse_EndTimeStrTemplateSameDay"
                                          : "ID_lmsCreateCourse_EndTimeStrTemplateNextDay")
        .arg(end.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(end.time().minute(), 2, 10, QLatin1Char('0'));
}

// The middle of the question mark of the seat-number field, in the field's coordinates.
QPoint questionMarkPos(NuvListView *field)
{
    // Only a field with this delegate has a question mark; the cast gives null for another one, so
    // pass the seat-number field.
    auto *delegate = qobject_cast<LMSComposeLineEditWithHoleDelegate *>(field->itemDelegate());
    // The frame is in viewport coordinates, which is why the result is mapped back to the field at
    // the end. The last 8 taken off is half the mark's width, so the point lies 44 px left of the
    // frame's right edge.
    const QRect frame = delegate->frameRect(field->visualRect(field->model()->index(0, 0)));
    // Right to left: a padding of 12, the drop-down icon (16), a gap of 8, the question mark (16).
    return field->viewport()->mapTo(field, QPoint(frame.right() - 12 - 16 - 8 - 8, frame.center().y()));
}

// A seat option labelled with its number, so seat(6, 1) carries "1V6". The second argument is
// passed on unchanged, and two calls with the same arguments make two options with the same
// contents.
Org::SeatDetailResponsePod seat(int seatNum, int isHd)
{
    return Org::SeatDetailResponsePod(seatNum, 0, isHd, QStringLiteral("1V%1").arg(seatNum));
}

} // namespace

// The first-generation create-class form as a user and its driver meet it: the mode cards, the
// permission reports and flips of the options, the names, start, duration and end time, the
// descriptions, the seat-number popup and legend, and readiness.
class TestOldCreateClassForm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before everything else, and init() and cleanup() around every data
    // row. A function ending in _data fills the table for the test of the same name and runs
    // before the first init() of that test.
    void initTestCase();
    void init();
    void cleanup();

    void readiness();
    void readyWithoutStyleSheet();
    void withoutParentLeavesNoWindow();
    void classNameTyping();
    void teachModeCards_data();
    void teachModeCards();
    void permissionAndFlips_data();
    void permissionAndFlips();
    void hoverCursor_data();
    void hoverCursor();
    void fieldClicks_data();
    void fieldClicks();
    void assistantNames_data();
    void assistantNames();
    void teacherNameElided();
    void endTime_data();
    void endTime();
    void confirmedStartComesAfterTexts();
    void durationChoice_data();
    void durationChoice();
    void defaultDuration_data();
    void defaultDuration();
    void invalidTips_data();
    void invalidTips();
    void descriptionHeights_data();
    void descriptionHeights();
    void seatNumPopup();
    void legendPlacementAndReopenGuard();
    void dropDownScrollsIntoView();
    void scrollBarPlace();
    void picture();

private:
    // Holds the configuration during the run and is deleted with the test object, so nothing
    // written there outlives it.
    QTemporaryDir m_configDir;
};

void TestOldCreateClassForm::initTestCase()
{
    // Has to come before the first use of the settings object, which happens in init().
    qputenv("NUVCOURSE_CONFIG_DIR", m_configDir.path().toUtf8());
    // A failure here makes Qt Test skip the remaining tests. The catalogue must be in place this
    // early because several data functions look up their expected texts by id.
    QVERIFY(NuvTest::installCatalogue());
}

void TestOldCreateClassForm::init()
{
    // The settings object is one for the process, so the language is set again before every row,
    // whatever ran earlier.
    NuvSettings::instance(QString())->setUiLang(QStringLiteral("en"));
}

void TestOldCreateClassForm::cleanup()
{
    // Repeated here because the data function of the next test runs before its init() and should
    // not find the language of the last row.
    NuvSettings::instance(QString())->setUiLang(QStringLiteral("en"));
    QCustomToolTip::hideText();
    // Drops the recorded tooltip calls, which would otherwise be carried into the next test's
    // count.
    QCustomToolTip::resetRecord();
}

void TestOldCreateClassForm::readiness()
{
    FormHost host = makeForm(false);
    QFuture<void> ready = host.form->getUIInitializedFuture();
    // No event has been processed since the form was built, so this proves that the form does not
    // report itself ready from its constructor. The retrying check that follows runs the event
    // loop and lets the work finish.
    QVERIFY(!ready.isFinished());
    QTRY_VERIFY(ready.isFinished());
    QVERIFY(!host.form->styleSheet().isEmpty());

    // A form that goes before its style sheet arrives completes nothing and leaves nothing behind.
    auto *gone = new LMSCreateClassLeftPartView(host.window.get());
    // The future is a handle of its own and stays valid after the form is deleted, so its state
    // can still be asked below.
    QFuture<void> goneReady = gone->getUIInitializedFuture();
    delete gone;
    // Gives work already under way the time to end and to reach for the deleted form, which is
    // where a missing lifetime guard would show.
    QTest::qWait(50);
    // Both outcomes are right: the future may stay open, or be cancelled. A QPromise destroyed
    // before it finishes leaves its future cancelled and finished at once, so "finished" alone
    // does not mean that the form claimed to be ready.
    QVERIFY(!goneReady.isFinished() || goneReady.isCanceled());
}

void TestOldCreateClassForm::readyWithoutStyleSheet()
{
    // The style sheet is a resource of its own: take it away.
    const QString path = QStringLiteral(":/im/qss/NuvCourse/LMSCreateClassLeftPart.qss");
    QVERIFY(QFile::exists(path));
    // Unregisters the resource for the whole process. The name must be that of the resource
    // collection, the same one that registers it again below.
    Q_CLEANUP_RESOURCE(lmscreateclassleftpartstyle);
    const bool gone = !QFile::exists(path);
    FormHost host = makeForm(false);
    QFuture<void> ready = host.form->getUIInitializedFuture();
    QTRY_VERIFY(ready.isFinished());
    // The outcome is kept in locals and judged after the resource is back, since a failing QVERIFY
    // returns at once and would leave later forms without their style.
    const bool canceled = ready.isCanceled();
    const QString sheet = host.form->styleSheet();
    Q_INIT_RESOURCE(lmscreateclassleftpartstyle);
    QVERIFY(gone);
    // A missing style sheet must still end in normal completion: a driver waiting for readiness
    // would otherwise wait for ever or see a cancelled future.
    QVERIFY(!canceled);
    QVERIFY(sheet.isEmpty());
}

void TestOldCreateClassForm::withoutParentLeavesNoWindow()
{
    // Compared as a difference, because the application may hold other top-level widgets at this
    // point.
    const int before = QApplication::topLevelWidgets().size();
    auto *form = new LMSCreateClassLeftPartView(nullptr);
    // Without a parent the form is a top-level widget itself, so the count rises by at least one.
    QVERIFY(QApplication::topLevelWidgets().size() > before);
    delete form;
    // Objects released with deleteLater() go only when their deferred-delete event is handled. No
    // event loop runs here, so the events are flushed by hand before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

void TestOldCreateClassForm::classNameTyping()
{
    FormHost host = makeForm();
    auto *edit = host.child<NuvCustomLineEditWithTipAndUnderLine>("lineEditCourseName");
    QVERIFY(edit);
    QSignalSpy spy(host.form, &LMSCreateClassLeftPartView::signalClassnameChanged);
    edit->setFocus();
    // Without a modifier this types a lower-case "a", the text expected in the first signal.
    QTest::keyClick(edit, Qt::Key_A);
    QVERIFY(edit->rightButton()->isVisible());
    // The button on the right of the edit clears it, and clearing counts as a change: the second
    // signal carries an empty name.
    QTest::mouseClick(edit->rightButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(spy.at(1).at(0).toString(), QString());

    // The name is limited to 50 characters. Of the 55 typed here the last five are dropped, and
    // the name keeps the first 50.
    QTest::keyClicks(edit, QString(55, QLatin1Char('x')));
    QCOMPARE(host.form->className(), QString(50, QLatin1Char('x')));
    // A name set from code is signalled like a typed one, so whoever listens to the signal and
    // also calls this setter must expect its own value back.
    host.form->setClassName(QStringLiteral("Set by the driver"));
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("Set by the driver"));
}

void TestOldCreateClassForm::teachModeCards_data()
{
    QTest::addColumn<int>("preset");     // 0 none, 1 standard, 2 large screen (through the setters)
    QTest::addColumn<QString>("target"); // what the user clicks
    // The modes signalled by the click, in order. A change of mode signals twice, first the mode
    // being left and then the new one, so going from standard to large screen gives 1, 2. A first
    // choice signals once, and a click on the checked card signals nothing.
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<int>("checkedMode");

    QTest::newRow("first choice on the card") << 0 << "widgetOnlineClassroom" << QList<int>{1} << 1;
    QTest::newRow("standard to large screen") << 1 << "widgetWidomClassroom" << QList<int>{1, 2} << 2;
    QTest::newRow("large screen to standard by its radio") << 2 << "radio:widgetOnlineClassroom" << QList<int>{2, 1}
                                                           << 1;
    QTest::newRow("checked card again") << 2 << "widgetWidomClassroom" << QList<int>{} << 2;
    QTest::newRow("checked radio again") << 1 << "radio:widgetOnlineClassroom" << QList<int>{} << 1;
}

void TestOldCreateClassForm::teachModeCards()
{
    QFETCH(int, preset);
    QFETCH(QString, target);
    QFETCH(QList<int>, modes);
    QFETCH(int, checkedMode);

    FormHost host = makeForm();
    // The preset is made before the spy exists, so whatever the setter signals stays out of the
    // list.
    if (preset == 1)
        host.form->setOnlineClassroomChecked(true);
    else if (preset == 2)
        host.form->setSmartClassroomChecked(true);
    QSignalSpy spy(host.form, &LMSCreateClassLeftPartView::signalTeachModeSelected);

    const bool onRadio = target.startsWith(QLatin1String("radio:"));
    // Takes the part after the last colon, or the whole text when there is none:
    // "radio:widgetOnlineClassroom" and "widgetOnlineClassroom" both name the same card.
    auto *card = host.child<CustomedCard>(qPrintable(target.section(QLatin1Char(':'), -1)));
    QVERIFY(card);
    if (onRadio) {
        QWidget *radio = card->checkIndicator();
        clickAt(radio, radio->rect().center());
    } else {
        // A point 8 px inside the lower left corner stands for a press on the card itself, as
        // opposed to its radio button.
        clickAt(card, QPoint(8, card->height() - 8));
    }

    QList<int> emitted;
    for (const QList<QVariant> &args : spy)
        emitted << args.at(0).toInt();
    QCOMPARE(emitted, modes);
    // Both cards are checked, so a row fails as well when the other card keeps its mark.
    QCOMPARE(host.child<CustomedCard>("widgetOnlineClassroom")->isChecked(), checkedMode == 1);
    QCOMPARE(host.child<CustomedCard>("widgetWidomClassroom")->isChecked(), checkedMode == 2);
}

void TestOldCreateClassForm::permissionAndFlips_data()
{
    QTest::addColumn<QString>("pressed");   // object name; "switch:<card>" for a card's switch
    // usable leaves the form as built; setterOff goes through the form's own enabling method; the
    // two custom states disable only the row or card, or only its switch, through the widget kit.
    QTest::addColumn<QString>("state");     // usable, setterOff, rowCustomOff, switchCustomOff
    QTest::addColumn<QStringList>("reports"); // object names reported, in order ("switch" for a switch)
    QTest::addColumn<int>("code");
    // The switch starts off, so true means that one click turned it on and was signalled once.
    QTest::addColumn<bool>("flips");

    const QStringList none;
    QTest::newRow("live row usable") << "webLiveBtnGroup" << "usable" << none << 7 << true;
    QTest::newRow("live row switched off") << "webLiveBtnGroup" << "setterOff" << QStringList{"webLiveBtnGroup"} << 7
                                           << false;
    // Reporting and flipping are separate decisions. A disabled row reports the press, while the
    // flip depends on the switch alone, so here both happen; in the next row neither does.
    QTest::newRow("live row custom-disabled, switch usable")
        << "webLiveBtnGroup" << "rowCustomOff" << QStringList{"webLiveBtnGroup"} << 7 << true;
    QTest::newRow("live row usable, switch custom-disabled") << "webLiveBtnGroup" << "switchCustomOff" << none << 7
                                                             << false;
    QTest::newRow("live switch usable") << "webLiveToggleBtn" << "usable" << none << 7 << true;
    QTest::newRow("live switch switched off") << "webLiveToggleBtn" << "setterOff"
                                              << QStringList{"webLiveToggleBtn"} << 7 << false;
    QTest::newRow("playback row usable") << "webPlaybackBtnGroup" << "usable" << none << 8 << true;
    QTest::newRow("playback row switched off") << "webPlaybackBtnGroup" << "setterOff"
                                               << QStringList{"webPlaybackBtnGroup"} << 8 << false;
    QTest::newRow("playback row custom-disabled, switch usable")
        << "webPlaybackBtnGroup" << "rowCustomOff" << QStringList{"webPlaybackBtnGroup"} << 8 << true;
    QTest::newRow("record classroom card usable") << "widgetRecClassroom" << "usable" << none << 4 << true;
    QTest::newRow("record classroom card switched off") << "widgetRecClassroom" << "setterOff"
                                                        << QStringList{"widgetRecClassroom"} << 4 << false;
    // Unlike the web rows above, a disabled card reports the press and does not flip its switch.
    QTest::newRow("record classroom card custom-disabled") << "widgetRecClassroom" << "rowCustomOff"
                                                           << QStringList{"widgetRecClassroom"} << 4 << false;
    QTest::newRow("record classroom switch usable") << "switch:widgetRecClassroom" << "usable" << none << 4 << true;
    QTest::newRow("record camera card usable") << "widgetRecScene" << "usable" << none << 6 << true;
    QTest::newRow("record camera card switched off") << "widgetRecScene" << "setterOff"
                                                     << QStringList{"widgetRecScene"} << 6 << false;
    // The report names what was pressed: here the switch inside the card, not the card around it.
    QTest::newRow("record camera switch in a card switched off")
        << "switch:widgetRecScene" << "setterOff" << QStringList{"switch"} << 6 << false;
}

void TestOldCreateClassForm::permissionAndFlips()
{
    QFETCH(QString, pressed);
    QFETCH(QString, state);
    QFETCH(QStringList, reports);
    QFETCH(int, code);
    QFETCH(bool, flips);

    FormHost host = makeForm();
    LMSCreateClassLeftPartView *form = host.form;
    // The two web options are a row with a separately named switch. The two recording options are
    // cards that hand out their switch as the check indicator, which is what makes the cast below
    // valid.
    const bool web = code == EnFromWebLive || code == EnFromWebPlayback;
    const char *rowName = code == EnFromWebLive       ? "webLiveBtnGroup"
                          : code == EnFromWebPlayback ? "webPlaybackBtnGroup"
                          : code == EnFromRecordClassroom ? "widgetRecClassroom"
                                                          : "widgetRecScene";
    QWidget *row = host.child(rowName);
    QVERIFY(row);
    ToggleButton *toggle = web ? host.child<ToggleButton>(code == EnFromWebLive ? "webLiveToggleBtn"
                                                                                : "webPlaybackToggleBtn")
                               : qobject_cast<ToggleButton *>(static_cast<CustomedCard *>(row)->checkIndicator());
    QVERIFY(toggle);

    if (state == QLatin1String("setterOff")) {
        switch (code) {
        case EnFromWebLive: form->setWebLiveToggleEnabled(false); break;
        case EnFromWebPlayback: form->setWebPlaybackToggleEnabled(false); break;
        case EnFromRecordClassroom: form->setRecordClassroomEnabled(false); break;
        default: form->setRecordSceneEnabled(false); break;
        }
    } else if (state == QLatin1String("rowCustomOff")) {
        NuvUtils::setCustomedDisabled(row, true);
    } else if (state == QLatin1String("switchCustomOff")) {
        NuvUtils::setCustomedDisabled(toggle, true);
    }

    // Created after the state has been set, so that only the click is counted.
    QSignalSpy permission(form, &LMSCreateClassLeftPartView::signalClickWithouPermission);
    QSignalSpy toggled(form, &LMSCreateClassLeftPartView::signalToggleBtnChecked);
    // A card's switch is taken by pointer, as it has no object name to search for.
    QWidget *target = pressed.startsWith(QLatin1String("switch:")) ? toggle : host.child(qPrintable(pressed));
    QVERIFY(target);
    // A row is pressed in its margin, a card near its corner, a switch in its middle.
    clickAt(target, target == toggle ? toggle->rect().center() : QPoint(6, target->height() - 6));

    QStringList reported;
    for (const QList<QVariant> &args : permission) {
        auto *widget = args.at(0).value<QWidget *>();
        // A switch without an object name can only be one inside a card, so it appears as "switch"
        // in the expected lists. The named web switches appear under their own names.
        reported << (widget->objectName().isEmpty() ? QStringLiteral("switch") : widget->objectName());
        QCOMPARE(args.at(1).value<EnFromControl>(), EnFromControl(code));
    }
    QCOMPARE(reported, reports);
    QCOMPARE(toggle->isToggledOn(), flips);
    if (flips) {
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).value<EnFromControl>(), EnFromControl(code));
        QCOMPARE(toggled.at(0).at(1).toBool(), true);
    } else {
        // A refused press must stay silent here even when it is reported through the permission
        // signal.
        QCOMPARE(toggled.count(), 0);
    }
}

void TestOldCreateClassForm::hoverCursor_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("customDisabled");
    QTest::addColumn<int>("shape");

    QTest::newRow("live row usable") << "webLiveBtnGroup" << false << int(Qt::PointingHandCursor);
    QTest::newRow("live row switched off") << "webLiveBtnGroup" << true << int(Qt::ForbiddenCursor);
    QTest::newRow("playback description switched off") << "textBrowserPlayBackDesc" << true
                                                        << int(Qt::ForbiddenCursor);
    QTest::newRow("record camera card") << "widgetRecScene" << false << int(Qt::PointingHandCursor);
    QTest::newRow("name edit") << "lineEditCourseName" << false << int(Qt::PointingHandCursor);
}

void TestOldCreateClassForm::hoverCursor()
{
    QFETCH(QString, control);
    QFETCH(bool, customDisabled);
    QFETCH(int, shape);

    FormHost host = makeForm();
    QWidget *widget = host.child(qPrintable(control));
    QVERIFY(widget);
    if (customDisabled) {
        // The match is case-sensitive and separates the two web options: "webLiveBtnGroup" goes to
        // the live setter, "textBrowserPlayBackDesc" to the playback one.
        if (control.contains(QLatin1String("Live")))
            host.form->setWebLiveToggleEnabled(false);
        else
            host.form->setWebPlaybackToggleEnabled(false);
        // The widget kit refreshes the cursor at once through the control's callback.
        QCOMPARE(int(widget->cursor().shape()), shape);
    }
    // A shape that no row expects, so the comparison below passes only if the hover itself changes
    // the cursor.
    widget->setCursor(Qt::IBeamCursor);
    // Sent straight to the widget, so the result does not depend on where the real pointer is. The
    // three positions are the same point in the widget, its window and the screen.
    QEnterEvent enter(QPointF(2, 2), widget->mapTo(widget->window(), QPointF(2, 2).toPoint()),
                      widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &enter);
    QCOMPARE(int(widget->cursor().shape()), shape);
}

void TestOldCreateClassForm::fieldClicks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("teacherClicks");
    QTest::addColumn<int>("assistantClicks");
    // The two fields differ when they are switched off: the teacher field ignores the click, while
    // the assistant field reports it as a click without permission.
    QTest::addColumn<int>("permissionReports");

    QTest::newRow("teacher usable") << "listViewTeacher" << true << 1 << 0 << 0;
    QTest::newRow("teacher switched off") << "listViewTeacher" << false << 0 << 0 << 0;
    QTest::newRow("assistant usable") << "listViewAssistant" << true << 0 << 1 << 0;
    QTest::newRow("assistant switched off") << "listViewAssistant" << false << 0 << 0 << 1;
}

void TestOldCreateClassForm::fieldClicks()
{
    QFETCH(QString, field);
    QFETCH(bool, usable);
    QFETCH(int, teacherClicks);
    QFETCH(int, assistantClicks);
    QFETCH(int, permissionReports);

    FormHost host = makeForm();
    if (field == QLatin1String("listViewTeacher"))
        host.form->setTeacherEnabled(usable);
    else
        host.form->setAssistantEnabled(usable);
    QSignalSpy teacher(host.form, &LMSCreateClassLeftPartView::signalTeacherButtonClicked);
    QSignalSpy assistant(host.form, &LMSCreateClassLeftPartView::signalAssistantButtonClicked);
    QSignalSpy permission(host.form, &LMSCreateClassLeftPartView::signalClickWithouPermission);

    auto *view = host.child<NuvListView>(qPrintable(field));
    // Item views take their mouse events on the viewport, not on the outer widget. The point lies
    // 40 px from the left, over the text and away from the icons at the right end.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, view->height() / 2));

    QCOMPARE(teacher.count(), teacherClicks);
    QCOMPARE(assistant.count(), assistantClicks);
    QCOMPARE(permission.count(), permissionReports);
    if (permissionReports) {
        // The report carries the field itself, so the receiver can tell which widget was pressed.
        QCOMPARE(permission.at(0).at(0).value<QWidget *>(), view);
        QCOMPARE(permission.at(0).at(1).value<EnFromControl>(), EnFromAssistant);
    }
}

void TestOldCreateClassForm::assistantNames_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");

    // The suffix takes the total number of names, not the number left out: four names show three
    // and then the suffix with 4.
    const QString etc = qtTrId("ID_LMS_EtcSixPeople");
    const QString comma = qtTrId("ID_LMS_ChineseComma");
    QTest::newRow("three") << "en" << QStringList{"a", "b", "c"} << "a,b,c";
    QTest::newRow("four") << "en" << QStringList{"a", "b", "c", "d"} << QStringLiteral("a,b,c") + etc.arg(4);
    QTest::newRow("four, Chinese UI") << "zh" << QStringList{"a", "b", "c", "d"}
                                      << QStringList{"a", "b", "c"}.join(comma) + etc.arg(4);
    // A regional code counts as Chinese too, so the separator is the same as for plain "zh".
    QTest::newRow("two, regional Chinese UI") << "zh-tw" << QStringList{"a", "b"} << QStringLiteral("a") + comma + "b";
    // An empty list clears the field instead of leaving the earlier names in it.
    QTest::newRow("none") << "en" << QStringList{} << QString();
}

void TestOldCreateClassForm::assistantNames()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);

    // Set before the form is built, so that both the construction and the joining of names see
    // this language.
    NuvSettings::instance(QString())->setUiLang(lang);
    FormHost host = makeForm(false);
    // Puts a known text into the field, without which the row with no names would pass on a field
    // that was never filled.
    host.form->setAssistantText(QStringLiteral("before"));
    host.form->setAssistantNames(names);
    QCOMPARE(fieldTexts(host.child<NuvListView>("listViewAssistant")), qMakePair(expected, QString()));
}

void TestOldCreateClassForm::teacherNameElided()
{
    FormHost host = makeForm(false);
    auto *field = host.child<NuvListView>("listViewTeacher");
    const QString longName = QString(80, QLatin1Char('W'));
    host.form->setTeacherText(longName);
    const QString shown = fieldTexts(field).first;
    // U+2026 is the single ellipsis character, not three dots.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // The limit of 230 px includes the ellipsis and is measured in the field's own font.
    QVERIFY(QFontMetrics(field->font()).horizontalAdvance(shown) <= 230);
    // A short name set after a long one appears whole, so the cut is worked out anew for every
    // text.
    host.form->setTeacherText(QStringLiteral("Tom"));
    QCOMPARE(fieldTexts(field).first, QStringLiteral("Tom"));
}

void TestOldCreateClassForm::endTime_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("sameDay");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    QTest::newRow("22:00 + 1 h 30") << QTime(22, 0) << 5400 << true << "23" << "30";
    QTest::newRow("23:30 + 1 h") << QTime(23, 30) << 3600 << false << "00" << "30";
    // 23:00 plus 30 hours is 05:00 two days later, and the text is still that of the next day:
    // only "same date or not" is told apart.
    QTest::newRow("23:00 + 30 h") << QTime(23, 0) << 30 * 3600 << false << "05" << "00";
    QTest::newRow("10:05 + 59 min") << QTime(10, 5) << 59 * 60 << true << "11" << "04";
}

void TestOldCreateClassForm::endTime()
{
    QFETCH(QTime, start);
    QFETCH(int, duration);
    QFETCH(bool, sameDay);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    FormHost host = makeForm();
    // Ten days ahead, so the start lies in the future at whatever time of day the test runs.
    const QDate date = QDate::currentDate().addDays(10);
    host.form->setDateTimeNoLimitForHourMinute(true);
    host.form->setStartDateTime(QDateTime(date, start));
    // With false the given seconds are used instead of the selector's own default, and 0 means
    // that there is no separate start, so the end counts from the start set above.
    host.form->setDefaultDuration(duration, false, 0);

    // Put together from the literal digits of the row and not by endText(), so the date arithmetic
    // is checked against values worked out by hand.
    const QString tmpl = qtTrId(sameDay ? "ID_lmsCreateCourse_EndTimeStrTemplateSameDay"
                                        : "ID_lmsCreateCourse_EndTimeStrTemplateNextDay");
    const auto texts = fieldTexts(host.child<NuvListView>("listViewCourseSpan"));
    QCOMPARE(texts.first, formatDurationHourMinute(quint64(duration)));
    QCOMPARE(texts.second, tmpl.arg(hour, minute));
    QCOMPARE(host.form->duration(), quint64(duration));
}

void TestOldCreateClassForm::confirmedStartComesAfterTexts()
{
    FormHost host = makeForm();
    LMSCreateClassLeftPartView *form = host.form;
    auto *dateField = host.child<NuvListView>("listViewDateTime");
    auto *spanField = host.child<NuvListView>("listViewCourseSpan");
    auto *picker = host.window->findChild<LMSDateTimeSelectWidget *>();
    QVERIFY(picker);
    const QDate date = QDate::currentDate().addDays(3);
    form->setDateTimeNoLimitForHourMinute(true);
    form->setStartDateTime(QDateTime(date, QTime(9, 0)));
    form->setDefaultDuration(2700, false, 0);

    // The user opens the picker on the field, picks 22:00 there and confirms.
    QTest::mouseClick(dateField->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, dateField->height() / 2));
    QTRY_VERIFY(picker->isVisible());
    picker->setTime(QTime(22, 0));

    const QDateTime expectedStart(date, QTime(22, 0));
    QList<QPair<QString, QString>> seen;
    // Starts as true so that the last check of this part fails if the signal never comes.
    bool pickerOpenAtSignal = true;
    QList<QVariant> args;
    // The call is direct, so the slot sees the form exactly as it is during the signal. By then
    // both texts must be new and the picker closed, since a receiver may read the form or open
    // something of its own.
    connect(form, &LMSCreateClassLeftPartView::signalStartTimeChanged, this,
            [&](const QDateTime &dt, bool useCurrent) {
                seen << fieldTexts(dateField) << fieldTexts(spanField);
                pickerOpenAtSignal = picker->isVisible();
                args = {dt, useCurrent};
            });
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);

    QCOMPARE(args, (QList<QVariant>{expectedStart, false}));
    // Checked before the picker is used again: the connection stays, and the next signal will add
    // two more entries.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).first, QLocale().toString(expectedStart, NuvUtils::dateTimeFormat(31)));
    // The duration of 2700 s set earlier is kept and counted from the new start, so 22:00 ends at
    // 22:45 on the same day.
    QCOMPARE(seen.at(1).second, endText(expectedStart.addSecs(2700), date));
    QVERIFY(!pickerOpenAtSignal);

    // The picker's "current time" passes its flag on and shows the short form with the word.
    QSignalSpy started(form, &LMSCreateClassLeftPartView::signalStartTimeChanged);
    QTest::mouseClick(dateField->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, dateField->height() / 2));
    QTRY_VERIFY(picker->isVisible());
    QTest::mouseClick(picker->currentTimeButton(), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(1).toBool(), true);
    // The time is taken from the signal and not from the clock, so a minute that turns during the
    // test cannot make the texts differ.
    const QDateTime now = started.at(0).at(0).toDateTime();
    QCOMPARE(fieldTexts(dateField).first, QStringLiteral("%1 %2").arg(QLocale().toString(now, NuvUtils::dateTimeFormat(7)),
                                                                      qtTrId("ID_CurrentTime")));
}

void TestOldCreateClassForm::durationChoice_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<qulonglong>("seconds");

    QTest::newRow("1 h 30") << 1 << 30 << qulonglong(5400);
    // Hours and minutes are each raised to zero on their own, before they are added: 1 h and -5
    // min gives 3600 s, not 3300.
    QTest::newRow("1 h -5 min") << 1 << -5 << qulonglong(3600);
    QTest::newRow("0 h 45") << 0 << 45 << qulonglong(2700);
    // Without the clamp a negative hour wraps the unsigned duration around.
    QTest::newRow("-1 h 30") << -1 << 30 << qulonglong(1800);
    QTest::newRow("-2 h -10 min") << -2 << -10 << qulonglong(0);
}

void TestOldCreateClassForm::durationChoice()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(qulonglong, seconds);

    FormHost host = makeForm(false);
    const QDate date = QDate::currentDate().addDays(5);
    host.form->setDateTimeNoLimitForHourMinute(true);
    host.form->setStartDateTime(QDateTime(date, QTime(10, 0)));
    auto *spanField = host.child<NuvListView>("listViewCourseSpan");
    // The texts for the start alone, before a duration has been chosen.
    const auto before = fieldTexts(spanField);
    QList<QPair<QString, QString>> textsAtSignal;
    QSignalSpy spy(host.form, &LMSCreateClassLeftPartView::signalDurationChanged);
    // Notes what the field shows while the signal is being delivered.
    connect(host.form, &LMSCreateClassLeftPartView::signalDurationChanged, this,
            [&] { textsAtSignal << fieldTexts(spanField); });

    auto *selector = host.window->findChild<LMSLessonDurationSelectWidget *>();
    QVERIFY(selector);
    // Signals are public in Qt, so the selector's own signal stands in for the user's choice and
    // can carry negative values as well.
    emit selector->sigDurationChanged(hours, minutes);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toULongLong(), seconds);
    // The order is the reverse of that for the start time: the duration is signalled first and the
    // texts follow, so a receiver still reads the old ones.
    QCOMPARE(textsAtSignal, (QList<QPair<QString, QString>>{before}));
    // For 5400 s the end is 11:30. For 0 s it equals the start, 10:00, on the same day.
    QCOMPARE(fieldTexts(spanField),
             qMakePair(formatDurationHourMinute(seconds), endText(QDateTime(date, QTime(10, 0)).addSecs(qint64(seconds)), date)));
}

void TestOldCreateClassForm::defaultDuration_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("takeSelectorDefault");
    QTest::addColumn<bool>("customStart");
    // Seconds from the start in use to the expected end. 5430 s from the custom start 13:20 are
    // cut to 5400 and give 14:50; from the picker's 09:00 all 5430 count, giving 10:30:30, of
    // which the text shows 10:30.
    QTest::addColumn<int>("endAfterStart"); // -1: the texts stay as they were

    QTest::newRow("custom start: whole minutes") << 5430 << false << true << 5400;
    QTest::newRow("picker's start: all seconds") << 5430 << false << false << 5430;
    QTest::newRow("selector's default") << 2700 << true << false << -1;
}

void TestOldCreateClassForm::defaultDuration()
{
    QFETCH(int, seconds);
    QFETCH(bool, takeSelectorDefault);
    QFETCH(bool, customStart);
    QFETCH(int, endAfterStart);

    FormHost host = makeForm(false);
    const QDate date = QDate::currentDate().addDays(7);
    const QDateTime pickerStart(date, QTime(9, 0));
    const QDateTime custom(date, QTime(13, 20));
    host.form->setDateTimeNoLimitForHourMinute(true);
    host.form->setStartDateTime(pickerStart);
    auto *spanField = host.child<NuvListView>("listViewCourseSpan");
    // Gives the field a known earlier text, so that "unchanged" can be checked for the selector's
    // default.
    host.form->setDefaultDuration(600, false, 0);
    const auto before = fieldTexts(spanField);

    // The custom start travels as seconds since the epoch, with 0 for "none".
    host.form->setDefaultDuration(seconds, takeSelectorDefault, customStart ? custom.toSecsSinceEpoch() : 0);

    auto *selector = host.window->findChild<LMSLessonDurationSelectWidget *>();
    if (endAfterStart < 0) {
        // The seconds passed in are ignored here: the duration becomes the selector's default,
        // while the field keeps the text for the earlier 600 s.
        QCOMPARE(host.form->duration(), quint64(selector->getDefaultDuration()));
        QCOMPARE(fieldTexts(spanField), before);
        return;
    }
    // Cutting to whole minutes concerns the end time only; the stored duration keeps its odd
    // seconds.
    QCOMPARE(host.form->duration(), quint64(seconds));
    const QDateTime start = customStart ? custom : pickerStart;
    QCOMPARE(fieldTexts(spanField), qMakePair(formatDurationHourMinute(quint64(seconds)),
                                              endText(start.addSecs(endAfterStart), date)));
}

void TestOldCreateClassForm::invalidTips_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // These texts are looked up when the table is filled, with the catalogue that initTestCase()
    // installed.
    QTest::newRow("start date") << 0 << "listViewDateTime" << qtTrId("ID_lmsCreateCourse_LessonStartDateMustTodayOrLater");
    QTest::newRow("start time") << 1 << "listViewDateTime"
                                << qtTrId("ID_lmsCreateCourse_LessonStartTimeMust1MinLater").arg(2);
    QTest::newRow("duration") << 2 << "listViewCourseSpan"
                              << qtTrId("ID_lmsCreateCourse_LessonDurationMustSomeMinOrLonger").arg(15);
}

void TestOldCreateClassForm::invalidTips()
{
    QFETCH(int, tip);
    QFETCH(QString, field);
    QFETCH(QString, text);

    FormHost host = makeForm();
    // Building the form may have recorded calls; the count below is to hold just the one made
    // next.
    QCustomToolTip::resetRecord();
    if (tip == 0)
        host.form->showStartDateInvalidTip();
    else if (tip == 1)
        host.form->showStartTimeInvalidTip();
    else
        host.form->showDurationInvalidTip();

    QCOMPARE(QCustomToolTip::callCount(), 1);
    const QCustomToolTip::Call call = QCustomToolTip::lastCall();
    QCOMPARE(call.text, text);
    QWidget *view = host.child(qPrintable(field));
    QCOMPARE(call.pos, host.form->mapToGlobal(view->geometry().topLeft()) + QPoint(0, 65));
    // The tip belongs to the form, not to the field that it points at.
    QCOMPARE(call.widget.data(), static_cast<QWidget *>(host.form));
    QCOMPARE(call.msecDisplayTime, 1000);
    QCOMPARE(call.backgroundColor, QColor(242, 83, 83, 216));
}

void TestOldCreateClassForm::descriptionHeights_data()
{
    QTest::addColumn<int>("textWidth");
    // A line takes 17 px, so the heights stand for one, two and three lines. 1140 px of text still
    // fits on two lines and 1160 px does not; an empty text keeps the height of one.
    QTest::addColumn<int>("height");

    QTest::newRow("empty") << 0 << 17;
    QTest::newRow("560 px") << 560 << 17;
    QTest::newRow("1140 px") << 1140 << 34;
    QTest::newRow("1160 px") << 1160 << 51;
}

void TestOldCreateClassForm::descriptionHeights()
{
    QFETCH(int, textWidth);
    QFETCH(int, height);

    // A text of about the width in the description's font, put in place of its text id (a
    // translation cannot be empty: a zero-width space stands for the empty text).
    QTextBrowser sample;
    const QFontMetrics metrics = sample.fontMetrics();
    QString text = textWidth ? QString() : QString(QChar(0x200B));
    // Adds letters while one more still fits, so the text ends less than one letter short of the
    // width asked for, as the check below confirms. For a width of 0 the loop does not run.
    while (textWidth && metrics.horizontalAdvance(text + QLatin1Char('x')) <= textWidth)
        text += QLatin1Char('x');
    QVERIFY(textWidth - metrics.horizontalAdvance(text) < metrics.horizontalAdvance(QLatin1Char('x')));
    OverrideTranslator translator;
    // Filled before the translator is installed, because an empty one is refused.
    translator.texts.insert(QStringLiteral("ID_lmsCreateCourse_WebPlayBackDesc"), text);
    // The translator installed last is asked first, so this one text replaces the catalogue's
    // while the others come through as before.
    QCoreApplication::installTranslator(&translator);
    FormHost host = makeForm(false);
    // The form has read its texts by now. Removing the translator at once keeps the replacement
    // away from everything that follows, including after a failed check.
    QCoreApplication::removeTranslator(&translator);

    auto *browser = host.child<QTextBrowser>("textBrowserPlayBackDesc");
    QCOMPARE(browser->height(), height);
    QCOMPARE(browser->toPlainText(), text);
}

void TestOldCreateClassForm::seatNumPopup()
{
    FormHost host = makeForm();
    LMSCreateClassLeftPartView *form = host.form;
    auto *popupList = host.window->findChild<NuvListView *>(QStringLiteral("listViewSeatNumPopup"));
    auto *popup = host.window->findChild<NuvClustomNormalWidget *>(QStringLiteral("seatNumPopup"));
    QVERIFY(popupList && popup);

    form->setSeatNumList({seat(1, 1), seat(6, 1), seat(8, 1)});
    // A second list replaces the first one, which gives three rows and not six, and equal seats
    // are kept as rows of their own.
    form->setSeatNumList({seat(1, 1), seat(6, 1), seat(6, 1)});
    QCOMPARE(popupList->model()->rowCount(), 3);
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows << popupList->model()->index(row, 0).data().value<QSharedPointer<OpaqueCommonPod>>()->value(1).toString();
    QCOMPARE(rows.at(1), rows.at(2));
    QVERIFY(rows.at(0) != rows.at(1));

    // The label occurs in rows 1 and 2, and the first match becomes current.
    form->setCurrentSeatNum(rows.at(1));
    QCOMPARE(popupList->currentIndex().row(), 1);
    // An unknown label leaves the selection where it was instead of clearing it.
    form->setCurrentSeatNum(QStringLiteral("no such seat"));
    QCOMPARE(popupList->currentIndex().row(), 1);

    // The user opens the popup on the field and picks the first row.
    form->updateSeatNumLabel(QStringLiteral("old"), QString());
    auto *field = host.child<NuvListView>("listViewSeatNum");
    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, field->height() / 2));
    QTRY_VERIFY(popup->isVisible());
    QSignalSpy chosen(form, &LMSCreateClassLeftPartView::signalSeatNumChanged);
    QTest::mouseClick(popupList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      popupList->visualRect(popupList->model()->index(0, 0)).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), rows.at(0));
    QVERIFY(!popup->isVisible());
    // Choosing a row only signals the label and closes the popup. The field changes when the
    // receiver of the signal calls updateSeatNumLabel().
    QCOMPARE(fieldTexts(field).first, QStringLiteral("old"));
}

void TestOldCreateClassForm::legendPlacementAndReopenGuard()
{
    FormHost host = makeForm();
    auto *field = host.child<NuvListView>("listViewSeatNum");
    auto *legend = host.window->findChild<SeatNumLegendWidget *>();
    QVERIFY(legend);
    QVERIFY(!legend->isVisible());
    const QPoint mark = questionMarkPos(field);

    clickAt(field, mark);
    QTRY_VERIFY(legend->isVisible());
    // The point that the legend is placed by: 49 px in from the field's right edge, at half its
    // height, in screen coordinates. The placement function then turns it into a corner for the
    // legend's size.
    const QPoint anchor = field->mapToGlobal(QPoint(field->width() - 49, (field->height() - 1) / 2));
    QCOMPARE(legend->pos(), seatNumLegendPosition(anchor, legend->size()));

    // A second click on the question mark closes it.
    clickAt(field, mark);
    QVERIFY(!legend->isVisible());

    // A click that comes within 100 ms of the legend's hide is the press that hid it: Qt closes
    // the popup on the press outside it (hide() here), and the click on the question mark follows.
    QTest::qWait(120);
    clickAt(field, mark);
    QVERIFY(legend->isVisible());
    legend->hide();
    // Comes right after the hide, so it must not open the legend again. Without this guard a user
    // could never close it by pressing the question mark.
    clickAt(field, mark);
    QVERIFY(!legend->isVisible());
    QTest::qWait(120);
    clickAt(field, mark);
    QVERIFY(legend->isVisible());
    legend->hide();
}

void TestOldCreateClassForm::dropDownScrollsIntoView()
{
    FormHost host = makeForm();
    auto *area = host.child<QScrollArea>("scrollArea");
    auto *field = host.child<NuvListView>("listViewSeatNum");
    auto *popup = host.window->findChild<NuvClustomNormalWidget *>(QStringLiteral("seatNumPopup"));
    QScrollBar *bar = area->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // Where the popup would end if it opened directly under the field. It is worked out before the
    // click, because scrolling moves the field.
    const int bottom = field->mapTo(area->viewport(), QPoint(0, field->height())).y() + popup->height();
    // A precondition of the test: if the popup fitted, there would be nothing to scroll.
    QVERIFY(bottom > area->viewport()->height());

    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, field->height() / 2));
    // The form scrolls by exactly the part that hangs over: a popup ending 30 px below the
    // viewport would move the page by 30.
    QCOMPARE(bar->value(), bottom - area->viewport()->height());

    // A drop-down that fits leaves the scroll position.
    auto *dateField = host.child<NuvListView>("listViewDateTime");
    // Brings the page back to the top, so that a value of 0 afterwards means that the second
    // drop-down did not scroll.
    bar->setValue(0);
    QTest::mouseClick(dateField->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, dateField->height() / 2));
    QCOMPARE(bar->value(), 0);
}

void TestOldCreateClassForm::scrollBarPlace()
{
    // The page is narrower than the scroll area by the place of its scroll bar: that place reads
    // as page while the bar is away, and holds the whole bar, with its handle, under the mouse.
    FormHost host = makeForm();
    // Widths and colours can depend on the style sheet, so nothing is measured before it has
    // arrived.
    QTRY_VERIFY(host.form->getUIInitializedFuture().isFinished());
    auto *area = host.child<QScrollArea>("scrollArea");
    QWidget *page = host.child("scrollAreaWidget");
    const int place = area->width() - page->width();
    QVERIFY(place > 0);
    QCoreApplication::processEvents();
    const QImage away = area->grab().toImage();
    // Samples the middle of the strip near the top, at half height and near the bottom. With a
    // place of 8 px in an area 700 px wide that is x = 695, inside the strip from 692 to 699.
    for (int y : {10, area->height() / 2, area->height() - 10})
        QCOMPARE(away.pixelColor(area->width() - place / 2 - 1, y), QColor(Qt::white));

    // A bare enter event stands for the mouse coming over the area, without moving the real
    // pointer.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(area, &enter);
    QCoreApplication::processEvents();
    QScrollBar *bar = area->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    // A bar with an empty range has nothing to scroll, so the picture saved below would not show a
    // useful handle.
    QVERIFY(bar->maximum() > 0);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // The bar begins where the page ends, so it covers none of the content.
    QCOMPARE(bar->mapTo(area, QPoint(0, 0)).x(), page->width());
    QCOMPARE(bar->height(), area->height());
    NuvTest::saveScreenshot(host.window.get(), QStringLiteral("oldcreateclassform-scrollbar"));
}

// Fills the form with typical values and saves pictures for people to look at; nothing is compared
// with a stored image.
void TestOldCreateClassForm::picture()
{
    FormHost host = makeForm();
    LMSCreateClassLeftPartView *form = host.form;
    QTRY_VERIFY(form->getUIInitializedFuture().isFinished());
    form->setClassName(QStringLiteral("Algebra - 3"));
    form->setDateTimeNoLimitForHourMinute(true);
    const QDateTime start(QDate::currentDate().addDays(1), QTime(19, 30));
    form->setStartDateTime(start);
    form->updateDateTimeText(start, false);
    // 19:30 plus 5400 s ends at 21:00 on the same day, so the picture shows the same-day text.
    form->setDefaultDuration(5400, false, 0);
    form->setTeacherText(QStringLiteral("Ada Lovelace"));
    // Four names, so the picture shows the shortened list with its count.
    form->setAssistantNames({QStringLiteral("Tom"), QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Kim")});
    form->setOnlineClassroomChecked(true);
    form->updateSeatNumLabel(QStringLiteral("1V6"), QString());
    form->setRecordClassroomChecked(true);
    form->setWebLiveChecked(true);
    // Leaves one option switched off, next to the checked ones, so that both looks are in the
    // picture.
    form->setWebPlaybackToggleEnabled(false);
    NuvTest::saveScreenshot(host.window.get(), QStringLiteral("oldcreateclassform"));
    // Shows the lower part of the form. The scroll bar limits the value to its range if the page
    // is shorter.
    host.child<QScrollArea>("scrollArea")->verticalScrollBar()->setValue(400);
    NuvTest::saveScreenshot(host.window.get(), QStringLiteral("oldcreateclassform-bottom"));

    // The seat-number popup, opened by the user.
    form->setSeatNumList({seat(0, 0), seat(1, 1), seat(6, 1), seat(6, 2), seat(12, 1)});
    auto *field = host.child<NuvListView>("listViewSeatNum");
    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, field->height() / 2));
    auto *popup = host.window->findChild<NuvClustomNormalWidget *>(QStringLiteral("seatNumPopup"));
    QTRY_VERIFY(popup->isVisible());
    NuvTest::saveScreenshot(host.window.get(), QStringLiteral("oldcreateclassform-seatpopup"));
}

// The class with Q_OBJECT is declared in a source file and not in a header, so its generated code
// has to be included at the end, after the full declaration.
NUV_TEST_MAIN(TestOldCreateClassForm)
#include "tst_oldcreateclassform.moc"
