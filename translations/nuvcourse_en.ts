<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English texts behind the text ids (qtTrId) of the course module and the libraries it uses.
     Keyed by id: lrelease runs with -idbased. Keep the %1 %2 ... the code fills in, and give a
     numerus entry (%n) to every id the code looks up with a count. -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <!-- Message box titles (NuvUtils::getMessageBoxTitle) -->
    <message id="ID_Information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="ID_Warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="ID_Error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="ID_Question">
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message id="ID_Information_Hint">
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <!-- Buttons shared by the dialogs -->
    <message id="ID_OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="ID_Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="ID_Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="ID_Edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="ID_Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ID_SAVE">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <!-- Choosing the school a lesson belongs to -->
    <message id="ID_lessoneditbase_PersonalAccount">
        <source>Personal account</source>
        <translation>Personal account</translation>
    </message>
    <!-- Lesson details -->
    <message id="ID_CLASS_STORAGE_FULL_CANNOT_RECORD_CLASS">
        <source>The school's storage is full, so this lesson cannot be recorded.</source>
        <translation>The school's storage is full, so this lesson cannot be recorded.</translation>
    </message>
    <!-- Seat choices: the picture quality after the seat count, as in "1V1(Dual camera)" -->
    <message id="ID_lesson_DualCamera">
        <source>Dual camera</source>
        <translation>Dual camera</translation>
    </message>
    <message id="ID_lesson_HD">
        <source>HD</source>
        <translation>HD</translation>
    </message>
    <message id="ID_lesson_FHD">
        <source>Full HD</source>
        <translation>Full HD</translation>
    </message>
    <!-- Seat choices: the tip beside each choice -->
    <message id="ID_lmsCreateCourse_OneV0OnStage">
        <source>Only the teacher is on stage</source>
        <translation>Only the teacher is on stage</translation>
    </message>
    <message id="ID_lmsCreateCourse_OneV1HdOnStage">
        <source>The teacher and 1 student on stage, in HD</source>
        <translation>The teacher and 1 student on stage, in HD</translation>
    </message>
    <message id="ID_lmsCreateCourse_OneV1FhdOnStage">
        <source>The teacher and 1 student on stage, in Full HD</source>
        <translation>The teacher and 1 student on stage, in Full HD</translation>
    </message>
    <message id="ID_lmsCreateCourse_OneV1DualOnStage">
        <source>The teacher and 1 student on stage, each with two cameras</source>
        <translation>The teacher and 1 student on stage, each with two cameras</translation>
    </message>
    <message id="ID_lmsCreateCourse_OneV6HdOnStage">
        <source>The teacher and up to 6 students on stage, in HD</source>
        <translation>The teacher and up to 6 students on stage, in HD</translation>
    </message>
    <message id="ID_lmsCreateCourse_OneV6FhdOnStage">
        <source>The teacher and up to 6 students on stage, in Full HD</source>
        <translation>The teacher and up to 6 students on stage, in Full HD</translation>
    </message>
    <message id="ID_lmsCreateCourse_NVnOnStage">
        <source>%1 teacher and up to %2 students on stage</source>
        <translation>%1 teacher and up to %2 students on stage</translation>
    </message>
    <!-- Lesson lengths, as in "1 h 30 min" (the count stands before the unit) -->
    <message id="ID_hour">
        <source>h</source>
        <translation>h</translation>
    </message>
    <message id="ID_minutes">
        <source>min</source>
        <translation>min</translation>
    </message>
    <!-- Course list of the all-courses tab -->
    <message id="ID_courselist_Learning">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="ID_courselist_Closed">
        <source>Ended</source>
        <translation>Ended</translation>
    </message>
    <message id="ID_courselist_public">
        <source>Public</source>
        <translation>Public</translation>
    </message>
    <message id="ID_courselist_doubleTeacher">
        <source>Dual teacher</source>
        <translation>Dual teacher</translation>
    </message>
    <!-- Role tags beside a class group's name (NuvUtils::getClusterRoleTag) -->
    <message id="ID_clusterRoleTag_owner">
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message id="ID_clusterRoleTag_teacher">
        <source>Teacher</source>
        <translation>Teacher</translation>
    </message>
    <!-- Calendar: the button and the count of lessons under a day -->
    <message id="ID_Today_Calendar">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <!-- The count under a day: its letters narrow to fit the 36-pixel cell -->
    <message id="ID_innercalendarwidget_88_0" numerus="yes">
        <source>%n lesson(s)</source>
        <translation>
            <numerusform>%n lesson</numerusform>
            <numerusform>%n lessons</numerusform>
        </translation>
    </message>
    <!-- The dated lesson list: group titles, card buttons and icon tips -->
    <message id="ID_teacher_teach1">
        <source>Lessons I teach or assist</source>
        <translation>Lessons I teach or assist</translation>
    </message>
    <message id="ID_student_studentCourses">
        <source>Lessons I attend</source>
        <translation>Lessons I attend</translation>
    </message>
    <message id="ID_auditor">
        <source>Lessons I audit</source>
        <translation>Lessons I audit</translation>
    </message>
    <message id="ID_LMS_Class">
        <source>Learning management</source>
        <translation>Learning management</translation>
    </message>
    <message id="ID_NotStart">
        <source>Not started</source>
        <translation>Not started</translation>
    </message>
    <message id="ID_Closed">
        <source>Ended</source>
        <translation>Ended</translation>
    </message>
    <message id="ID_datelesson_Enter">
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message id="ID_datelesson_Prepare">
        <source>Prepare</source>
        <translation>Prepare</translation>
    </message>
    <message id="ID_datelesson_Evaluation">
        <source>Evaluation</source>
        <translation>Evaluation</translation>
    </message>
    <message id="ID_lesson_RecordVideo">
        <source>Playback</source>
        <translation>Playback</translation>
    </message>
    <message id="ID_ClusterInfoDisplay_TeachingReport">
        <source>Teaching report</source>
        <translation>Teaching report</translation>
    </message>
    <message id="ID_ClusterInfoDisplay_LearningReport">
        <source>Learning report</source>
        <translation>Learning report</translation>
    </message>
    <message id="ID_datelessonlistwidget_NoLesson">
        <source>No lessons on this day</source>
        <translation>No lessons on this day</translation>
    </message>
    <!-- Create and edit class forms -->
    <message id="ID_Launcher_DefaultUnit">
        <source>Default unit</source>
        <translation>Default unit</translation>
    </message>
    <message id="ID_createClass_LoadFailedRetry">
        <source>The class details could not be loaded. Try again?</source>
        <translation>The class details could not be loaded. Try again?</translation>
    </message>
    <message id="ID_createClass_LoadFailed">
        <source>The class details could not be loaded. Please try again later.</source>
        <translation>The class details could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_SetCoverProfilePhoto">
        <source>Set cover</source>
        <translation>Set cover</translation>
    </message>
    <message id="ID_cover_LocalPicture">
        <source>Local picture</source>
        <translation>Local picture</translation>
    </message>
    <!-- Lesson-card popups and the arrow tip. The popups join their parts with no blank between
         them, as "Time left: " "30" " min" and "Watched: " "40%": the blanks belong to the texts. -->
    <message id="ID_LessonCard_ThePlaybackVideoIsBeingTranscoded">
        <source>The video is being processed</source>
        <translation>The video is being processed</translation>
    </message>
    <message id="ID_LessonCard_ExpectedToTake">
        <source>Time left: </source>
        <translation>Time left: </translation>
    </message>
    <message id="ID_minute">
        <source> min</source>
        <translation> min</translation>
    </message>
    <message id="ID_LessonCard_PlaybackVideoProgress">
        <source>Watched: </source>
        <translation>Watched: </translation>
    </message>
    <!-- Service-account tip -->
    <message id="ID_WeChat_PayAttentionTo">
        <source>Follow</source>
        <translation>Follow</translation>
    </message>
    <!-- Local recordings and their reminder -->
    <message id="ID_MsgBoxWithCheckBox_LocalRecordTip">
        <source>This class was also recorded on this computer.</source>
        <translation>This class was also recorded on this computer.</translation>
    </message>
    <message id="ID_MsgBoxWithCheckBox_OpenLocalDir">
        <source>Open the recording folder</source>
        <translation>Open the recording folder</translation>
    </message>
    <message id="ID_MsgBoxWithCheckBox_NoTipAgain">
        <source>Do not remind me again</source>
        <translation>Do not remind me again</translation>
    </message>
    <message id="ID_LocalRecord_ViewRecordClassReplay">
        <source>View the class replay</source>
        <translation>View the class replay</translation>
    </message>
    <message id="ID_Iknow_know">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <!-- The course detail page: group titles, card buttons, tips, listener list, empty tip -->
    <message id="ID_InProgress_lesson">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="ID_NotStart_lesson">
        <source>Not started</source>
        <translation>Not started</translation>
    </message>
    <message id="ID_Closed_lesson">
        <source>Ended</source>
        <translation>Ended</translation>
    </message>
    <message id="ID_Coursedetail_Prepare">
        <source>Prepare</source>
        <translation>Prepare</translation>
    </message>
    <message id="ID_InProgress">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="ID_Course_Detail_Kejie_BanShuKeJian_HoverTip">
        <source>Courseware and blackboard</source>
        <translation>Courseware and blackboard</translation>
    </message>
    <message id="ID_Course_Detail_Kejie_BanShuKeJian_GeneratedCanView">
        <source>The courseware and blackboard of ended lessons can be viewed here.</source>
        <translation>The courseware and blackboard of ended lessons can be viewed here.</translation>
    </message>
    <message id="ID_Course_Detail_Kejie_BanShuKeJian_GeneratedCanViewShare">
        <source>The courseware and blackboard of ended lessons can be viewed and shared here.</source>
        <translation>The courseware and blackboard of ended lessons can be viewed and shared here.</translation>
    </message>
    <message id="ID_Ok_d">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="ID_coursedetail_progress">
        <source>Progress: </source>
        <translation>Progress: </translation>
    </message>
    <message id="ID_AddLesson">
        <source>Add lesson</source>
        <translation>Add lesson</translation>
    </message>
    <message id="ID_BanJiJieSanOrNiYiLiKaiCanNotViewContent">
        <source>The class was dissolved or you left it: its content can no longer be viewed.</source>
        <translation>The class was dissolved or you left it: its content can no longer be viewed.</translation>
    </message>
    <message id="ID_emptylessontip_Nolesson1">
        <source>No lessons yet. Add the first lesson below.</source>
        <translation>No lessons yet. Add the first lesson below.</translation>
    </message>
    <message id="ID_emptylessontip_Nolesson">
        <source>No lessons yet.</source>
        <translation>No lessons yet.</translation>
    </message>
    <message id="ID_listenerlist_Student">
        <source>Students (%1)</source>
        <translation>Students (%1)</translation>
    </message>
    <message id="ID_Loading_Load">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="ID_listenerlist_NoStudents">
        <source>No students</source>
        <translation>No students</translation>
    </message>
    <message id="ID_PublicLesson_DualCamera">
        <source>Dual camera</source>
        <translation>Dual camera</translation>
    </message>
    <message id="ID_PublicLesson_OnlineRecord">
        <source>Online recording</source>
        <translation>Online recording</translation>
    </message>
    <message id="ID_Loading_Ellipsis">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="ID_lesson_ScanShared">
        <source>Scan to share</source>
        <translation>Scan to share</translation>
    </message>
    <message id="ID_VelLink">
        <source>Class link</source>
        <translation>Class link</translation>
    </message>
    <message id="ID_lesson_MailInvitation">
        <source>Invite by e-mail</source>
        <translation>Invite by e-mail</translation>
    </message>
    <message id="ID_PublicLesson_Sharing_Mode">
        <source>Share the class</source>
        <translation>Share the class</translation>
    </message>
    <message id="ID_CheckSystemHasDefaultMailClient">
        <source>Check that the system has a default mail program.</source>
        <translation>Check that the system has a default mail program.</translation>
    </message>
    <message id="ID_publiclesson_MailInvitationTimeout">
        <source>The invitation could not be prepared in time. Please try again.</source>
        <translation>The invitation could not be prepared in time. Please try again.</translation>
    </message>
    <message id="ID_publiclesson_VelLinkHasBeenCopied">
        <source>The class link has been copied</source>
        <translation>The class link has been copied</translation>
    </message>
    <message id="ID_PublicCourseJoin_LinkTab">
        <source>Class link</source>
        <translation>Class link</translation>
    </message>
    <message id="ID_PublicCourseJoin_QrTab">
        <source>QR code</source>
        <translation>QR code</translation>
    </message>
    <message id="ID_PublicCourseJoin_EmailBody">
        <source>You are invited to a public class. Open the link to join:</source>
        <translation>You are invited to a public class. Open the link to join:</translation>
    </message>
    <message id="ID_sharedtype_Velunar">
        <source>In app</source>
        <translation>In app</translation>
    </message>
    <message id="ID_sharedtype_Wechat">
        <source>WeChat</source>
        <translation>WeChat</translation>
    </message>
    <message id="ID_sharedtype_Link">
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message id="ID_lesson_LivePlaybackLink">
        <source>Web-live link</source>
        <translation>Web-live link</translation>
    </message>
    <message id="ID_Join">
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message id="ID_Enter">
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message id="ID_Enter_StartClass">
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message id="ID_MeetingDetail_ended">
        <source>Ended</source>
        <translation>Ended</translation>
    </message>
    <message id="ID_MeetingDetail_Joined">
        <source>Joined</source>
        <translation>Joined</translation>
    </message>
    <message id="ID_coursedetail_student" numerus="yes">
        <source>%n students</source>
        <translation>
            <numerusform>%n student</numerusform>
            <numerusform>%n students</numerusform>
        </translation>
    </message>
    <!-- The course main page -->
    <message id="ID_course_LessonCalendar">
        <source>Lesson calendar</source>
        <translation>Lesson calendar</translation>
    </message>
    <message id="ID_All_AllCourses">
        <source>All courses</source>
        <translation>All courses</translation>
    </message>
    <message id="ID_course_RequestIsTimeout">
        <source>The request timed out. Please try again.</source>
        <translation>The request timed out. Please try again.</translation>
    </message>
    <message id="ID_courseevaldelegate_Attend">
        <source>Attended</source>
        <translation>Attended</translation>
    </message>
    <message id="ID_courseevaldelegate_Belate">
        <source>Late</source>
        <translation>Late</translation>
    </message>
    <message id="ID_courseevaldelegate_LeaveEarly">
        <source>Left early</source>
        <translation>Left early</translation>
    </message>
    <message id="ID_courseevaldelegate_Absent">
        <source>Absent</source>
        <translation>Absent</translation>
    </message>
    <message id="ID_courseevaleditor_EditerPlaceholderText">
        <source>Write a comment</source>
        <translation>Write a comment</translation>
    </message>
    <message id="ID_courseevaleditor_EvaluationMaximum">
        <source>A comment can have at most %1 characters.</source>
        <translation>A comment can have at most %1 characters.</translation>
    </message>
    <message id="ID_courseevalsingle_AfterClassEvaluation">
        <source>After-class evaluation</source>
        <translation>After-class evaluation</translation>
    </message>
    <message id="ID_courseevalsingle_Submit">
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message id="ID_courseevalsingle_ReEdit">
        <source>Edit again</source>
        <translation>Edit again</translation>
    </message>
    <message id="ID_Ok_courseevalsingle">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="ID_courseevalsingle_ReviewHasPublishedAndCannotModify">
        <source>Your rating was sent. It can no longer be changed.</source>
        <translation>Your rating was sent. It can no longer be changed.</translation>
    </message>
    <!-- The create-course wizard -->
    <message id="ID_createcourse_AddCourse">
        <source>Create course</source>
        <translation>Create course</translation>
    </message>
    <message id="ID_CreateCourse_BelongsShool">
        <source>School</source>
        <translation>School</translation>
    </message>
    <message id="ID_createcourse_SelectSchool">
        <source>Select a school</source>
        <translation>Select a school</translation>
    </message>
    <message id="ID_CreateCourse_ClassName">
        <source>Course name</source>
        <translation>Course name</translation>
    </message>
    <message id="ID_createcourse_EnterClassName">
        <source>Enter the course name</source>
        <translation>Enter the course name</translation>
    </message>
    <message id="ID_CreateCourse_SelectAvatar">
        <source>Cover</source>
        <translation>Cover</translation>
    </message>
    <message id="ID_course_CreateClass2">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="ID_CreateCourse_ServiceErrorBetterRetry">
        <source>The service could not be reached. Please try again later.</source>
        <translation>The service could not be reached. Please try again later.</translation>
    </message>
    <!-- The trial classroom dialog -->
    <message id="ID_course_FreeClassroom">
        <source>Free classroom</source>
        <translation>Free classroom</translation>
    </message>
    <message id="ID_Duration">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="ID_XMin">
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message id="ID_CreateTrialClassroom_SeatNumber">
        <source>Seats</source>
        <translation>Seats</translation>
    </message>
    <message id="ID_CreateTrialClassroom_AvailableTimes">
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message id="ID_OpenCourseInfo_Students">
        <source>Students</source>
        <translation>Students</translation>
    </message>
    <message id="ID_CreateTrialClassroom_SupportsMaximum">
        <source>%1 teacher and up to %2 students on stage</source>
        <translation>%1 teacher and up to %2 students on stage</translation>
    </message>
    <message id="ID_CreateTrialClassroom_Number">
        <source>%1 left</source>
        <translation>%1 left</translation>
    </message>
    <message id="ID_CreateTrialClassroom_FreeClassroomsAreLimitedPerMath">
        <source>Free classrooms are limited to %1 a month.</source>
        <translation>Free classrooms are limited to %1 a month.</translation>
    </message>
    <message id="ID_CreateTrialClassroom_MonthUpLimmit">
        <source>You have used all free classrooms of this month.</source>
        <translation>You have used all free classrooms of this month.</translation>
    </message>
    <message id="ID_CreateTrialClassroom_ChooseFriendsAsStudents">
        <source>Choose up to %1 friends as students.</source>
        <translation>Choose up to %1 friends as students.</translation>
    </message>
    <message id="ID_CreateTrialClassroom_Choose">
        <source>Choose friends</source>
        <translation>Choose friends</translation>
    </message>
    <message id="ID_CreateTrialClassroom_NoFriends">
        <source>No friends yet</source>
        <translation>No friends yet</translation>
    </message>
    <message id="ID_CreateTrialClassroom_Choosed">
        <source>%1 chosen</source>
        <translation>%1 chosen</translation>
    </message>
    <message id="ID_CreateTrialClassroom_ImmediatelyInitiate">
        <source>Start now</source>
        <translation>Start now</translation>
    </message>
    <message id="ID_CreateTrialClassroom_LoadSetting">
        <source>Loading the rules...</source>
        <translation>Loading the rules...</translation>
    </message>
    <message id="ID_PersonInfo_Creating">
        <source>Creating...</source>
        <translation>Creating...</translation>
    </message>
    <message id="ID_CreateTrialClassroom_InvitationFriends">
        <source>Invite friends</source>
        <translation>Invite friends</translation>
    </message>
    <message id="ID_CreateTrialClassroom_SelectMaximum">
        <source>You can choose at most %1 friends.</source>
        <translation>You can choose at most %1 friends.</translation>
    </message>
    <message id="ID_CreateTrialClassroom_FreeClassroom">
        <source>%1's free classroom</source>
        <translation>%1's free classroom</translation>
    </message>
    <message id="ID_CreateTrialClassroom_CreateFreeClassroomAgainAfterXTime" numerus="yes">
        <source>You can start another free classroom in %n minutes.</source>
        <translation>
            <numerusform>You can start another free classroom in %n minute.</numerusform>
            <numerusform>You can start another free classroom in %n minutes.</numerusform>
        </translation>
    </message>
    <!-- Failed web replies (WebProxyError) -->
    <message id="ID_WebProxy_RequestFailed">
        <source>The request failed. Please try again.</source>
        <translation>The request failed. Please try again.</translation>
    </message>
    <message id="ID_WebProxy_NoConnection">
        <source>No connection to the service. Please check the network.</source>
        <translation>No connection to the service. Please check the network.</translation>
    </message>
    <message id="ID_WebProxy_Timeout">
        <source>The service did not answer in time. Please try again.</source>
        <translation>The service did not answer in time. Please try again.</translation>
    </message>
    <message id="ID_WebProxy_ServiceFailed">
        <source>The service failed. Please try again later.</source>
        <translation>The service failed. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_AddCourseRefused">
        <source>The course could not be created. Please try again later.</source>
        <translation>The course could not be created. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_GetFreeMeetingSettingRefused">
        <source>The rules of the free classroom could not be loaded. Please try again later.</source>
        <translation>The rules of the free classroom could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_CreateFreeMeetingRefused">
        <source>The free classroom could not be started. Please try again later.</source>
        <translation>The free classroom could not be started. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_AddCourseClassRefused">
        <source>The class could not be created. Please try again later.</source>
        <translation>The class could not be created. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_EditCourseClassRefused">
        <source>The class could not be saved. Please try again later.</source>
        <translation>The class could not be saved. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_CreatePublicClassRefused">
        <source>The public class could not be created. Please try again later.</source>
        <translation>The public class could not be created. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_EditPublicClassRefused">
        <source>The public class could not be saved. Please try again later.</source>
        <translation>The public class could not be saved. Please try again later.</translation>
    </message>
    <!-- Learning-management class form -->
    <message id="ID_LMS_COURSE_TIP_EXIT_EIDT_LOSE_CONTENT">
        <source>If you leave now, the new class is not created and what you entered is lost.</source>
        <translation>If you leave now, the new class is not created and what you entered is lost.</translation>
    </message>
    <message id="ID_LMS_QUIT_WILL_DROP_MODIFIED">
        <source>If you leave now, your changes are lost.</source>
        <translation>If you leave now, your changes are lost.</translation>
    </message>
    <message id="ID_lmsCreateCourse_PublishBtnOk">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="ID_lmsCreateCourse_NoPermissionToAddLesson">
        <source>You have no permission to add classes to this course.</source>
        <translation>You have no permission to add classes to this course.</translation>
    </message>
    <message id="ID_lmsCreateCourse_EduAccountCannotCreateClass">
        <source>An education bureau account cannot create classes.</source>
        <translation>An education bureau account cannot create classes.</translation>
    </message>
    <message id="ID_lmsCreateCourse_AddLessonLoadingTitle">
        <source>Creating the class...</source>
        <translation>Creating the class...</translation>
    </message>
    <message id="ID_lmsCreateCourse_EditLessonLoadingTitle">
        <source>Saving the class...</source>
        <translation>Saving the class...</translation>
    </message>
    <message id="ID_lmsCreateCourse_CreateCourse">
        <source>New class</source>
        <translation>New class</translation>
    </message>
    <message id="ID_lmsCreateCourse_EditCourse">
        <source>Edit class</source>
        <translation>Edit class</translation>
    </message>
    <!-- Lesson detail dialog, report window, lesson opening -->
    <message id="ID_AllFiles">
        <source>All files (%1 and others)</source>
        <translation>All files (%1 and others)</translation>
    </message>
    <message id="ID_Classroom_Record">
        <source>Classroom recording</source>
        <translation>Classroom recording</translation>
    </message>
    <message id="ID_Copied">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="ID_Display_Seats_Close">
        <source>Hidden</source>
        <translation>Hidden</translation>
    </message>
    <message id="ID_Display_Seats_Open">
        <source>Shown</source>
        <translation>Shown</translation>
    </message>
    <message id="ID_Duration_lesson">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="ID_MeetingDetail_SeatNumber">
        <source>Seats</source>
        <translation>Seats</translation>
    </message>
    <message id="ID_meetingmainwidget_CreateMeeting">
        <source>Create meeting</source>
        <translation>Create meeting</translation>
    </message>
    <message id="ID_MeetingDetail_Belong">
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message id="ID_NickName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="ID_MeetingDetail_Issue">
        <source>Topic</source>
        <translation>Topic</translation>
    </message>
    <message id="ID_Meeting_InputPublicCourseInfo">
        <source>What the meeting is about</source>
        <translation>What the meeting is about</translation>
    </message>
    <message id="ID_MeetingDetail_Date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="ID_Hour1">
        <source>h</source>
        <translation>h</translation>
    </message>
    <message id="ID_Meeting_Minute">
        <source>min</source>
        <translation>min</translation>
    </message>
    <message id="ID_Meeting_SeatNumberPrice4">
        <source>4 credits per hour</source>
        <translation>4 credits per hour</translation>
    </message>
    <message id="ID_MeetingDetail_MeetingSize">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="ID_MeetingDetail_ChannelVideos">
        <source> video channels</source>
        <translation> video channels</translation>
    </message>
    <message id="ID_MeetingDetail_AttendMeetings">
        <source> attendees</source>
        <translation> attendees</translation>
    </message>
    <message id="ID_Meeting_ParticipantsEnterTheMeetingAutoStage">
        <source>Participants go on stage when they enter</source>
        <translation>Participants go on stage when they enter</translation>
    </message>
    <message id="ID_MeetingDetail_Chair">
        <source>Chair</source>
        <translation>Chair</translation>
    </message>
    <message id="ID_MeetingDetail_Conferee">
        <source>Invitees</source>
        <translation>Invitees</translation>
    </message>
    <message id="ID_MeetingDetail_AllowedParticipantsToInviteOthers">
        <source>Participants may invite others</source>
        <translation>Participants may invite others</translation>
    </message>
    <message id="ID_MeetingDetail_Config">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="ID_MeetingDetail_CloudRecord">
        <source>Cloud recording</source>
        <translation>Cloud recording</translation>
    </message>
    <message id="ID_MeetingDetail_WebLive">
        <source>Web live</source>
        <translation>Web live</translation>
    </message>
    <message id="ID_MeetingDetail_WebPlayback">
        <source>Web playback</source>
        <translation>Web playback</translation>
    </message>
    <message id="ID_MeetingDetail_ObtainWebcastAndPlaybackAddr">
        <source>The web-live and playback links show in the meeting's details.</source>
        <translation>The web-live and playback links show in the meeting's details.</translation>
    </message>
    <message id="ID_Add_lesson">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="ID_courseutils_Anonymous">
        <source>Anonymous</source>
        <translation>Anonymous</translation>
    </message>
    <message id="ID_Today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="ID_MeetingControls_Year2Month">
        <source>%1-%2</source>
        <translation>%1-%2</translation>
    </message>
    <message id="ID_SaveFile">
        <source>Save file</source>
        <translation>Save file</translation>
    </message>
    <message id="ID_Setting">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="ID_ShareToChat_CopiedInstead">
        <source>The address is on the clipboard: paste it into a chat to share it.</source>
        <translation>The address is on the clipboard: paste it into a chat to share it.</translation>
    </message>
    <message id="ID_Student">
        <source>Students</source>
        <translation>Students</translation>
    </message>
    <message id="ID_StudyReportNotice_LearningReport">
        <source>Learning report</source>
        <translation>Learning report</translation>
    </message>
    <message id="ID_Teacher_Teach">
        <source>Teacher</source>
        <translation>Teacher</translation>
    </message>
    <message id="ID_XFiles">
        <source>%1 files</source>
        <translation>%1 files</translation>
    </message>
    <message id="ID_comma1">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="ID_copylink">
        <source>Copy link</source>
        <translation>Copy link</translation>
    </message>
    <message id="ID_weixinshare_LinkTooLongForCode">
        <source>This link is too long to show as a code. Copy it below.</source>
        <translation>This link is too long to show as a code. Copy it below.</translation>
    </message>
    <message id="ID_lesson_Assistant">
        <source>Assistant</source>
        <translation>Assistant</translation>
    </message>
    <message id="ID_lesson_Etc">
        <source>%1 people</source>
        <translation>%1 people</translation>
    </message>
    <message id="ID_lesson_LessonName">
        <source>Lesson name</source>
        <translation>Lesson name</translation>
    </message>
    <message id="ID_lesson_LivePlayback">
        <source>Live and playback</source>
        <translation>Live and playback</translation>
    </message>
    <message id="ID_lesson_OnTheSpotScene">
        <source>On-site scene</source>
        <translation>On-site scene</translation>
    </message>
    <message id="ID_lesson_OnlineRecord">
        <source>Online recording</source>
        <translation>Online recording</translation>
    </message>
    <message id="ID_lesson_RecordingUnknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="ID_lesson_StartTime">
        <source>Start time</source>
        <translation>Start time</translation>
    </message>
    <message id="ID_lesson_Subject">
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
    <message id="ID_lesson_WebLive">
        <source>Web live</source>
        <translation>Web live</translation>
    </message>
    <message id="ID_lesson_WebPlayback">
        <source>Web playback</source>
        <translation>Web playback</translation>
    </message>
    <message id="ID_lesson_comm">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="ID_lessoneditbase_CourseDetails">
        <source>Course details</source>
        <translation>Course details</translation>
    </message>
    <message id="ID_lessoneditbase_LessonDetails">
        <source>Lesson details</source>
        <translation>Lesson details</translation>
    </message>
    <message id="ID_lessoneditbase_PublicCourseDetails">
        <source>Public class details</source>
        <translation>Public class details</translation>
    </message>
    <message id="ID_lms_ShowDefaultSeat">
        <source>Seats on screen</source>
        <translation>Seats on screen</translation>
    </message>
    <message id="ID_teacher">
        <source>Teacher</source>
        <translation>Teacher</translation>
    </message>
    <message id="ID_lmsCreateCourse_PublishNow">
        <source>Publish</source>
        <translation>Publish</translation>
    </message>
    <message id="ID_lmsCreateCourse_SaveAsDraft">
        <source>Save as draft</source>
        <translation>Save as draft</translation>
    </message>
    <message id="ID_lmsCreateCourse_HourMinCombin">
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message id="ID_lmsCreateCourse_NHour">
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message id="ID_lmsCreateCourse_NMinute">
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_1">
        <source>Seats on stage</source>
        <translation>Seats on stage</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Remark1">
        <source>The number of people, teacher included, whose video can be on the stage at the same time.</source>
        <translation>The number of people, teacher included, whose video can be on the stage at the same time.</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Remark2">
        <source>Students off the stage can still watch and chat.</source>
        <translation>Students off the stage can still watch and chat.</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_2">
        <source>Video quality of each seat</source>
        <translation>Video quality of each seat</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Maximum640">
        <source>Up to 640 × 360</source>
        <translation>Up to 640 × 360</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Maximum1280">
        <source>Up to 1280 × 720</source>
        <translation>Up to 1280 × 720</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Maximum1920">
        <source>Up to 1920 × 1080</source>
        <translation>Up to 1920 × 1080</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Remark3">
        <source>The more seats on the stage, the lower the quality of each seat.</source>
        <translation>The more seats on the stage, the lower the quality of each seat.</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_3">
        <source>Students off the stage</source>
        <translation>Students off the stage</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Remark4">
        <source>Students who are not on the stage watch the class; the teacher can invite them on the stage at any time.</source>
        <translation>Students who are not on the stage watch the class; the teacher can invite them on the stage at any time.</translation>
    </message>
    <message id="ID_SeatNumLegendWidget_Remark5">
        <source>The number of seats can be changed until the class starts.</source>
        <translation>The number of seats can be changed until the class starts.</translation>
    </message>
    <message id="ID_lmsCreateCourse_OnStageNum">
        <source>Seats on stage</source>
        <translation>Seats on stage</translation>
    </message>
    <message id="ID_Teacher">
        <source>Teacher</source>
        <translation>Teacher</translation>
    </message>
    <!-- Lesson windows: adding, editing and deleting a lesson -->
    <message id="ID_WebProxy_GetSchoolSettingRefused">
        <source>The settings of the organisation could not be loaded. Please try again later.</source>
        <translation>The settings of the organisation could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_CreateMeetingRefused">
        <source>The meeting could not be created. Please try again later.</source>
        <translation>The meeting could not be created. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_EditMeetingRefused">
        <source>The meeting could not be saved. Please try again later.</source>
        <translation>The meeting could not be saved. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_GetCourseStudentNumRefused">
        <source>The number of conferees could not be loaded. Please try again later.</source>
        <translation>The number of conferees could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_DelClassStudentRefused">
        <source>The conferees could not be removed. Please try again later.</source>
        <translation>The conferees could not be removed. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_DelCourseClassRefused">
        <source>The lesson could not be deleted. Please try again later.</source>
        <translation>The lesson could not be deleted. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_GetStudentCommentRefused">
        <source>The saved evaluations could not be loaded. Please try again later.</source>
        <translation>The saved evaluations could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_UpdateStudentCommentRefused">
        <source>The evaluations could not be released. Please try again later.</source>
        <translation>The evaluations could not be released. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_GetTeacherCommentRefused">
        <source>Your earlier rating could not be loaded. Please try again later.</source>
        <translation>Your earlier rating could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_UpdateTeacherCommentRefused">
        <source>Your rating could not be sent. Please try again later.</source>
        <translation>Your rating could not be sent. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_AddClassStudentRefused">
        <source>You could not be registered for this class. Please try again later.</source>
        <translation>You could not be registered for this class. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_AddClassStudentNoted">
        <source>You are registered for this class.</source>
        <translation>You are registered for this class.</translation>
    </message>
    <message id="ID_WebProxy_DeleteClassVisitorRefused">
        <source>The visitor could not be removed. Please try again later.</source>
        <translation>The visitor could not be removed. Please try again later.</translation>
    </message>
    <message id="ID_WebProxy_GetSubSchoolListRefused">
        <source>Your organisations could not be loaded. Please try again later.</source>
        <translation>Your organisations could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_MeetingDetail_DeleteLesson">
        <source>Deleting the lesson...</source>
        <translation>Deleting the lesson...</translation>
    </message>
    <message id="ID_MeetingDetail_Joining">
        <source>Registering...</source>
        <translation>Registering...</translation>
    </message>
    <message id="ID_MeetingDetail_LessonIsEnded">
        <source>This class has ended.</source>
        <translation>This class has ended.</translation>
    </message>
    <message id="ID_MeetingDetail_MeetingDetail">
        <source>Meeting details</source>
        <translation>Meeting details</translation>
    </message>
    <message id="ID_MeetingDetail_Meetingnotstarted">
        <source>The meeting has not started</source>
        <translation>The meeting has not started</translation>
    </message>
    <message id="ID_MeetingDetail_JoinNumber">
        <source>Attended</source>
        <translation>Attended</translation>
    </message>
    <message id="ID_MeetingDetail_Person">
        <source> people</source>
        <translation> people</translation>
    </message>
    <message id="ID_MeetingDetail_HourMinute">
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message id="ID_MeetingDetail_Hours">
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message id="ID_MeetingDetail_Minutes">
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message id="ID_MeetingDetail_NoOneToAttend">
        <source>No one has been invited yet</source>
        <translation>No one has been invited yet</translation>
    </message>
    <message id="ID_MeetingDetail_LoginAndSignUpNow">
        <source>Log in and sign up now</source>
        <translation>Log in and sign up now</translation>
    </message>
    <message id="ID_MeetingDetail_EditMeeting">
        <source>Edit meeting</source>
        <translation>Edit meeting</translation>
    </message>
    <message id="ID_MeetingDetail_DeleteConfirm">
        <source>Do you want to delete this meeting?</source>
        <translation>Do you want to delete this meeting?</translation>
    </message>
    <message id="ID_MeetingDetail_AddJoiner">
        <source>Adding conferees...</source>
        <translation>Adding conferees...</translation>
    </message>
    <message id="ID_MeetingDetail_DeleteJoiner">
        <source>Removing the conferee...</source>
        <translation>Removing the conferee...</translation>
    </message>
    <message id="ID_MeetingDetail_ConfereeLimit">
        <source>This meeting takes at most %1 conferees.</source>
        <translation>This meeting takes at most %1 conferees.</translation>
    </message>
    <message id="ID_MeetingDetail_AddMeetingVisitor">
        <source>Joining the meeting as a visitor...</source>
        <translation>Joining the meeting as a visitor...</translation>
    </message>
    <message id="ID_MeetingDetail_AddMeetingVisitorFailed">
        <source>You could not join the meeting as a visitor. Please try again later.</source>
        <translation>You could not join the meeting as a visitor. Please try again later.</translation>
    </message>
    <message id="ID_AddMeeting_VisitorEnterMeeting">
        <source>Entering the meeting...</source>
        <translation>Entering the meeting...</translation>
    </message>
    <message id="ID_publiclesson_Edit">
        <source>Edit public class</source>
        <translation>Edit public class</translation>
    </message>
    <message id="ID_publiclesson_IFdelete">
        <source>Do you want to delete this public class?</source>
        <translation>Do you want to delete this public class?</translation>
    </message>
    <message id="ID_publiclesson_DeleteStarted">
        <source>This public class has started and can no longer be deleted.</source>
        <translation>This public class has started and can no longer be deleted.</translation>
    </message>
    <message id="ID_LessonDetail_DeleteLessonConfirm">
        <source>Delete this lesson? This cannot be undone.</source>
        <translation>Delete this lesson? This cannot be undone.</translation>
    </message>
    <message id="ID_lesson_EditLesson">
        <source>Edit lesson</source>
        <translation>Edit lesson</translation>
    </message>
    <message id="ID_Course_KeJie_DataFailedPleaseRetry">
        <source>The lesson could not be loaded. Please try again.</source>
        <translation>The lesson could not be loaded. Please try again.</translation>
    </message>
    <message id="ID_publiclessonedit_PublicCourse">
        <source>%1's public class</source>
        <translation>%1's public class</translation>
    </message>
    <message id="ID_Meeting_CreatePublicClass">
        <source>Creating the public class…</source>
        <translation>Creating the public class…</translation>
    </message>
    <message id="ID_Meeting_EditPublicClass">
        <source>Saving the public class…</source>
        <translation>Saving the public class…</translation>
    </message>
    <message id="ID_Meeting_GetShcoolSetting">
        <source>Loading the organisation's settings…</source>
        <translation>Loading the organisation's settings…</translation>
    </message>
    <message id="ID_Meeting_OFMeeting">
        <source>%1's meeting</source>
        <translation>%1's meeting</translation>
    </message>
    <message id="ID_Meeting_PriceOfSeatNumber">
        <source>%1 per seat and minute</source>
        <translation>%1 per seat and minute</translation>
    </message>
    <message id="ID_Finish2">
        <source>Ends</source>
        <translation>Ends</translation>
    </message>
    <message id="ID_Meeting_SameDay">
        <source>at</source>
        <translation>at</translation>
    </message>
    <message id="ID_Meeting_NextDay">
        <source>+1d</source>
        <translation>+1d</translation>
    </message>
    <message id="ID_Meeting_StartDateMustBeTodayOrLater">
        <source>The start date must be today or later.</source>
        <translation>The start date must be today or later.</translation>
    </message>
    <message id="ID_Meeting_StartTimeMustXMinutesLater">
        <source>The meeting must start at least %1 minutes from now.</source>
        <translation>The meeting must start at least %1 minutes from now.</translation>
    </message>
    <message id="ID_Meeting_LessonDurationMustXMinutesLater">
        <source>A meeting lasts at least %1 minutes.</source>
        <translation>A meeting lasts at least %1 minutes.</translation>
    </message>
    <message id="ID_MeetingDetail_ConfereeLimit">
        <source>A meeting can have at most %1 conferees.</source>
        <translation>A meeting can have at most %1 conferees.</translation>
    </message>
    <message id="ID_MeetingDetail_EditMeeting">
        <source>Edit meeting</source>
        <translation>Edit meeting</translation>
    </message>
    <message id="ID_lessonedit_EducationBureauCannotCreateClass">
        <source>An education bureau account cannot create classes.</source>
        <translation>An education bureau account cannot create classes.</translation>
    </message>
    <message id="ID_AddLesson_Title">
        <source>Add lesson</source>
        <translation>Add lesson</translation>
    </message>
    <message id="ID_Course_Create_Kejie_TeacherNotAllowedCreateTip">
        <source>Teachers of this course may not add lessons. Please ask the course owner.</source>
        <translation>Teachers of this course may not add lessons. Please ask the course owner.</translation>
    </message>
    <message id="ID_KeJieNameEdit_InputName">
        <source>Lesson name, up to 50 characters</source>
        <translation>Lesson name, up to 50 characters</translation>
    </message>
    <message id="ID_Create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="ID_Cancle">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="ID_ClusterInfo_NotAvailableOnYourSchool">
        <source>Your school does not allow adding lessons from the client.</source>
        <translation>Your school does not allow adding lessons from the client.</translation>
    </message>
    <message id="ID_lmsCreateCourse_SelctedTeachers">
        <source>Selected teacher</source>
        <translation>Selected teacher</translation>
    </message>
    <message id="ID_lmsCreateCourse_NoTeacherInClass">
        <source>There is no other teacher in this class.</source>
        <translation>There is no other teacher in this class.</translation>
    </message>
    <message id="ID_NoSearchResultsForNow">
        <source>No results for now.</source>
        <translation>No results for now.</translation>
    </message>
    <message id="ID_lmsCreateCourse_SelctedTeacherTitle">
        <source>Choose the teacher</source>
        <translation>Choose the teacher</translation>
    </message>
    <message id="ID_SelctedAssistants">
        <source>Selected assistants</source>
        <translation>Selected assistants</translation>
    </message>
    <message id="ID_lmsCreateCourse_NoAssistantsInClass">
        <source>There is no assistant in this class.</source>
        <translation>There is no assistant in this class.</translation>
    </message>
    <message id="ID_lmsCreateCourse_MaxTeacherNumCanBeSelect">
        <source>Up to %1 can be chosen.</source>
        <translation>Up to %1 can be chosen.</translation>
    </message>
    <message id="ID_lessonedit_SelectedAssistant1">
        <source>Choose the assistants</source>
        <translation>Choose the assistants</translation>
    </message>
    <message id="ID_lessonedit_SelectedAssistant">
        <source>Selected assistants: </source>
        <translation>Selected assistants: </translation>
    </message>
    <message id="ID_lessonedit_AssistantsMAX">
        <source>Up to %1 assistants can be chosen.</source>
        <translation>Up to %1 assistants can be chosen.</translation>
    </message>
    <message id="ID_publiclessonedit_NoFriends">
        <source>There is nobody to choose.</source>
        <translation>There is nobody to choose.</translation>
    </message>
    <message id="ID_NoSearchResults">
        <source>No results.</source>
        <translation>No results.</translation>
    </message>
    <message id="ID_classroommodewidget_OnlineClassroom">
        <source>Online classroom</source>
        <translation>Online classroom</translation>
    </message>
    <message id="ID_classroommodewidget_SmartClassroom">
        <source>Smart classroom</source>
        <translation>Smart classroom</translation>
    </message>
    <message id="ID_classroommodewidget_OnlineInteractiveTeaching">
        <source>Live interactive teaching with every student online</source>
        <translation>Live interactive teaching with every student online</translation>
    </message>
    <message id="ID_classroommodewidget_SuitableonlineMergeOffline">
        <source>For a class in the room that online students join</source>
        <translation>For a class in the room that online students join</translation>
    </message>
    <message id="ID_classroommodewidget_15min">
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message id="ID_classroommodewidget_40min">
        <source>40 min</source>
        <translation>40 min</translation>
    </message>
    <message id="ID_min_minute">
        <source> min</source>
        <translation> min</translation>
    </message>
    <message id="ID_RecordTeacherCamerInfo_1">
        <source>Camera in the corner</source>
        <translation>Camera in the corner</translation>
    </message>
    <message id="ID_RecordTeacherCamerInfo_11">
        <source>The teacher's camera is recorded in a small window at the bottom right of the classroom picture.</source>
        <translation>The teacher's camera is recorded in a small window at the bottom right of the classroom picture.</translation>
    </message>
    <message id="ID_RecordTeacherCamerInfo_2">
        <source>Camera beside the seats</source>
        <translation>Camera beside the seats</translation>
    </message>
    <message id="ID_RecordTeacherCamerInfo_21">
        <source>The teacher's camera is recorded in the row of seats along the top of the classroom picture.</source>
        <translation>The teacher's camera is recorded in the row of seats along the top of the classroom picture.</translation>
    </message>
    <message id="ID_RecordTeacherCamerInfo_Note1">
        <source>Note: the camera is recorded only while it is switched on.</source>
        <translation>Note: the camera is recorded only while it is switched on.</translation>
    </message>
    <message id="ID_RecordTeacherCamerInfo_Note2">
        <source>Note: the recording keeps the layout the classroom had while it was recorded.</source>
        <translation>Note: the recording keeps the layout the classroom had while it was recorded.</translation>
    </message>
    <!-- The widget kit of the create-class forms: pickers and option help -->
    <message id="ID_WidgetKit_AddUnit">
        <source>+ Add a unit</source>
        <translation>+ Add a unit</translation>
    </message>
    <message id="ID_WidgetKit_CurrentTime">
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message id="ID_WidgetKit_Hour">
        <source>Hour</source>
        <translation>Hour</translation>
    </message>
    <message id="ID_WidgetKit_Minute">
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message id="ID_WidgetKit_DurationAtLeast">
        <source>A class lasts at least %1 min</source>
        <translation>A class lasts at least %1 min</translation>
    </message>
    <message id="ID_WidgetKit_ShowSeatsTitle">
        <source>Show the seats</source>
        <translation>Show the seats</translation>
    </message>
    <message id="ID_WidgetKit_ShowSeatsTip">
        <source>Students see the classroom's seats and who sits where.</source>
        <translation>Students see the classroom's seats and who sits where.</translation>
    </message>
    <message id="ID_WidgetKit_RecordClassroomTitle">
        <source>Record the classroom</source>
        <translation>Record the classroom</translation>
    </message>
    <message id="ID_WidgetKit_RecordClassroomTip">
        <source>The class is recorded as students see it: the board, the courseware and the voices.</source>
        <translation>The class is recorded as students see it: the board, the courseware and the voices.</translation>
    </message>
    <message id="ID_WidgetKit_RecordSceneTitle">
        <source>Record the scene</source>
        <translation>Record the scene</translation>
    </message>
    <message id="ID_WidgetKit_RecordSceneTip">
        <source>The teacher's camera is recorded too, so the playback shows the room.</source>
        <translation>The teacher's camera is recorded too, so the playback shows the room.</translation>
    </message>
    <message id="ID_WidgetKit_OmoBroadcastTitle">
        <source>Station broadcast</source>
        <translation>Station broadcast</translation>
    </message>
    <message id="ID_WidgetKit_OmoBroadcastTip">
        <source>The class is shown live at the school's broadcast stations.</source>
        <translation>The class is shown live at the school's broadcast stations.</translation>
    </message>
    <message id="ID_WidgetKit_GotIt">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <!-- Course main page: summaries, playback and create entries -->
    <!-- The after-class summary: its page and the board files -->
    <message id="ID_blackboardsaveandshare_CourseSummary">
        <source>Course summary</source>
        <translation>Course summary</translation>
    </message>
    <message id="ID_blackboardsaveandshare_AfterClassEvaluation">
        <source>After-class evaluation</source>
        <translation>After-class evaluation</translation>
    </message>
    <message id="ID_blackboardsaveandshare_SaveAndShare">
        <source>Save and share</source>
        <translation>Save and share</translation>
    </message>
    <message id="ID_blackboardsaveandshare_AfterClassEvaluationInBtn">
        <source>Evaluate</source>
        <translation>Evaluate</translation>
    </message>
    <message id="ID_blackboardsaveandshare_CourseReportsgenerating">
        <source>The course reports are being generated.</source>
        <translation>The course reports are being generated.</translation>
    </message>
    <message id="ID_blackboardsaveandshare_ParameterCount">
        <source>%1 students</source>
        <translation>%1 students</translation>
    </message>
    <message id="ID_Homework_BoardFilesInLibrary">
        <source>Saving and sharing board files is not available in this program.</source>
        <translation>Saving and sharing board files is not available in this program.</translation>
    </message>
    <!-- The evaluation of all students of a lesson -->
    <message id="ID_courseevalstudents_AttendanceStudent">
        <source>Attended (%1)</source>
        <translation>Attended (%1)</translation>
    </message>
    <message id="ID_courseevalstudents_AbsenceStudent">
        <source>Absent (%1)</source>
        <translation>Absent (%1)</translation>
    </message>
    <message id="ID_courseevalstudents_Batch">
        <source>Batch</source>
        <translation>Batch</translation>
    </message>
    <message id="ID_courseevalstudents_Title">
        <source>Stars</source>
        <translation>Stars</translation>
    </message>
    <message id="ID_SummaryAfterClass_Release">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="ID_SummaryAfterClass_UpdateCompleted">
        <source>The evaluations were released.</source>
        <translation>The evaluations were released.</translation>
    </message>
    <message id="ID_Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="ID_Present">
        <source>Present</source>
        <translation>Present</translation>
    </message>
    <message id="ID_Award">
        <source>Award</source>
        <translation>Award</translation>
    </message>
    <message id="ID_Score">
        <source>Stars</source>
        <translation>Stars</translation>
    </message>
    <message id="ID_Comment">
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message id="ID_fullscreennotification_InfullScreenModeESCCanQuit">
        <source>Full screen: press Esc to leave</source>
        <translation>Full screen: press Esc to leave</translation>
    </message>
    <!-- Playback window -->
    <message id="ID_videolistdialog_VideoList">
        <source>Video List</source>
        <translation>Video List</translation>
    </message>
    <message id="ID_videolistdialog_RecordingRefused">
        <source>The service refused this recording: %1</source>
        <translation>The service refused this recording: %1</translation>
    </message>
    <message id="ID_videolistdialog_RecordingNotGranted">
        <source>This recording cannot be played: the service could not be reached for its key.</source>
        <translation>This recording cannot be played: the service could not be reached for its key.</translation>
    </message>
    <message id="ID_videolistdialog_ChooseAnotherSegment">
        <source>The other recordings of the list can still be chosen.</source>
        <translation>The other recordings of the list can still be chosen.</translation>
    </message>
    <message id="ID_videolistdialog_ClassroomVideo">
        <source>Classroom Video</source>
        <translation>Classroom Video</translation>
    </message>
    <message id="ID_videolistdialog_VideoScene">
        <source>Camera video</source>
        <translation>Camera video</translation>
    </message>
    <message id="ID_CourseInfo">
        <source>Course Info</source>
        <translation>Course Info</translation>
    </message>
    <message id="ID_VideoPlayback_TotalTimesWatchedTimes">
        <source>Viewings allowed: %1, used: %2</source>
        <translation>Viewings allowed: %1, used: %2</translation>
    </message>
    <message id="ID_VideoPlayback_RulesTipForWatchTimes">
        <source>Each time you open the playback of this lesson counts as one viewing. Once you have used all your viewings, the video no longer plays.</source>
        <translation>Each time you open the playback of this lesson counts as one viewing. Once you have used all your viewings, the video no longer plays.</translation>
    </message>
    <!-- Player form -->
    <message id="ID_videoplayback_DoubleSpeed">
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message id="ID_loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="ID_Course_PleaseCloseRecordAndThenPlay">
        <source>Please stop recording the screen, then play the video.</source>
        <translation>Please stop recording the screen, then play the video.</translation>
    </message>
    <message id="ID_QtAVvideoshow_ErrorWithTwoParameter">
        <source>The video cannot be played. Error %1: %2</source>
        <translation>The video cannot be played. Error %1: %2</translation>
    </message>
    <!-- The player's protected HLS streams (NuvCamera) -->
    <message id="ID_NuvAVPlayer_TokenRefused">
        <source>The service refused this recording's token: it may have expired, or the recording may not be watched.</source>
        <translation>The service refused this recording's token: it may have expired, or the recording may not be watched.</translation>
    </message>
    <message id="ID_NuvAVPlayer_StreamNotOnService">
        <source>A protected recording is played only from its service.</source>
        <translation>A protected recording is played only from its service.</translation>
    </message>
    <message id="ID_NuvAVPlayer_StreamAnswerTooLarge">
        <source>The service's answer for this recording is too large to be a playlist or a key.</source>
        <translation>The service's answer for this recording is too large to be a playlist or a key.</translation>
    </message>
    <message id="ID_NuvAVPlayer_StreamTimeout">
        <source>The service did not answer for this recording in time.</source>
        <translation>The service did not answer for this recording in time.</translation>
    </message>
    <message id="ID_NuvAVPlayer_StreamHttpError">
        <source>The service could not give this recording (HTTP %1).</source>
        <translation>The service could not give this recording (HTTP %1).</translation>
    </message>
    <message id="ID_NuvAVPlayer_StreamNetworkError">
        <source>The recording could not be fetched: no connection to its service.</source>
        <translation>The recording could not be fetched: no connection to its service.</translation>
    </message>
    <message id="ID_NuvAVPlayer_KeyUnreadable">
        <source>The recording's key could not be opened with this viewing's key pair.</source>
        <translation>The recording's key could not be opened with this viewing's key pair.</translation>
    </message>
    <message id="ID_NuvAVPlayer_NotAPlaylist">
        <source>The service's answer is not an HLS playlist.</source>
        <translation>The service's answer is not an HLS playlist.</translation>
    </message>
    <message id="ID_NuvAVPlayer_MasterPlaylist">
        <source>The playlist lists other playlists; a protected recording must be a single stream.</source>
        <translation>The playlist lists other playlists; a protected recording must be a single stream.</translation>
    </message>
    <message id="ID_NuvAVPlayer_UnsupportedEncryption">
        <source>The recording is encrypted in a way this player cannot decrypt (only AES-128).</source>
        <translation>The recording is encrypted in a way this player cannot decrypt (only AES-128).</translation>
    </message>
    <message id="ID_NuvAVPlayer_TooManyKeys">
        <source>The playlist names more keys than a recording may have.</source>
        <translation>The playlist names more keys than a recording may have.</translation>
    </message>
    <message id="ID_NuvAVPlayer_ProtectedStreamFailed">
        <source>The protected recording could not be decoded.</source>
        <translation>The protected recording could not be decoded.</translation>
    </message>
    <message id="ID_VideoPlayback_OutOfWatchedTimes">
        <source>You have used all the viewings allowed for this video.</source>
        <translation>You have used all the viewings allowed for this video.</translation>
    </message>
    <message id="ID_imagepreview_Title">
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <!-- The create and edit public-class form -->
    <message id="ID_BindInstallPlace_Organization">
        <source>School</source>
        <translation>School</translation>
    </message>
    <message id="ID_createcourse_Select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="ID_createcourse_SelectBelongSchool">
        <source>Select the school of the class</source>
        <translation>Select the school of the class</translation>
    </message>
    <message id="ID_clusterqrcode_InstitutionName">
        <source>School</source>
        <translation>School</translation>
    </message>
    <message id="ID_publiclesson_Name">
        <source>Public class name</source>
        <translation>Public class name</translation>
    </message>
    <message id="ID_publiclessonedit_InputName">
        <source>Public class name, up to 50 characters</source>
        <translation>Public class name, up to 50 characters</translation>
    </message>
    <message id="ID_LMS_CREATE_PUBILC_CLASS_DURATION">
        <source>Class length</source>
        <translation>Class length</translation>
    </message>
    <message id="ID_LMS_CREATE_PUBILC_CLASS_SPLIT_MORE">
        <source>More settings</source>
        <translation>More settings</translation>
    </message>
    <message id="ID_WebProxy_PlaybackVideoListRefused">
        <source>The recordings of the lesson could not be loaded. Please try again later.</source>
        <translation>The recordings of the lesson could not be loaded. Please try again later.</translation>
    </message>
    <message id="ID_course_NoPlaybackAvailable">
        <source>This lesson has no playback yet.</source>
        <translation>This lesson has no playback yet.</translation>
    </message>
    <message id="ID_WebProxyEngine_VideoIsTranscoding">
        <source>The recording is still being processed. Please try again later.</source>
        <translation>The recording is still being processed. Please try again later.</translation>
    </message>
    <message id="ID_course_GetSubSchoolListFail">
        <source>Your schools could not be loaded. Please try again.</source>
        <translation>Your schools could not be loaded. Please try again.</translation>
    </message>
    <message id="ID_course_GetTopFolderIdFail">
        <source>The cloud disk of your school could not be reached. Please try again.</source>
        <translation>The cloud disk of your school could not be reached. Please try again.</translation>
    </message>
    <message id="ID_course_SchoolHasBeenDiscontinued">
        <source>The service of your school has been discontinued.</source>
        <translation>The service of your school has been discontinued.</translation>
    </message>
    <message id="ID_course_NoPermissionCreatePublicCourse">
        <source>This account may not create public classes.</source>
        <translation>This account may not create public classes.</translation>
    </message>
    <message id="ID_course_CurrentAccountTypeNoPermissionCreateClass">
        <source>This type of account may not create classes.</source>
        <translation>This type of account may not create classes.</translation>
    </message>
    <message id="ID_CreatePublicCourse">
        <source>Create public class</source>
        <translation>Create public class</translation>
    </message>
    <message id="ID_EditPublicCourse">
        <source>Edit public class</source>
        <translation>Edit public class</translation>
    </message>
    <message id="ID_Requesting">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <!-- The new-style create-class form -->
    <message id="ID_lmsCreateCourse_CreateClass">
        <source>New class</source>
        <translation>New class</translation>
    </message>
    <message id="ID_lmsCreateCourse_InputMost50Char">
        <source>Class name, up to 50 characters</source>
        <translation>Class name, up to 50 characters</translation>
    </message>
    <message id="ID_lmsCreateCourse_LessonTimeAndDuration">
        <source>Time and duration</source>
        <translation>Time and duration</translation>
    </message>
    <message id="ID_lmsCreateCourse_PublishTo">
        <source>Publish to</source>
        <translation>Publish to</translation>
    </message>
    <message id="ID_lessonedit_Expand">
        <source>Expand</source>
        <translation>Expand</translation>
    </message>
    <message id="ID_lessonedit_Collapse">
        <source>Collapse</source>
        <translation>Collapse</translation>
    </message>
    <message id="ID_lmsCreateCourse_JoinAssistants">
        <source>Assistants</source>
        <translation>Assistants</translation>
    </message>
    <message id="ID_lmsCreateCourse_Student">
        <source>Students</source>
        <translation>Students</translation>
    </message>
    <message id="ID_lmsCreateCourse_UnitTheme">
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message id="ID_Classroom_SettingsWidget">
        <source>Classroom settings</source>
        <translation>Classroom settings</translation>
    </message>
    <message id="ID_OMO_Station_Broadcast">
        <source>Station broadcast</source>
        <translation>Station broadcast</translation>
    </message>
    <message id="ID_lmsCreateCourse_RecordClassroom">
        <source>Record class</source>
        <translation>Record class</translation>
    </message>
    <message id="ID_lmsCreateCourse_RecordCamera">
        <source>Record camera</source>
        <translation>Record camera</translation>
    </message>
    <message id="ID_lmsCreateCourse_RecordingSetting">
        <source>Recording settings</source>
        <translation>Recording settings</translation>
    </message>
    <message id="ID_lmsCreateCourse_WebLive">
        <source>Live on the web</source>
        <translation>Live on the web</translation>
    </message>
    <message id="ID_lmsCreateCourse_WebPlayBack">
        <source>Playback on the web</source>
        <translation>Playback on the web</translation>
    </message>
    <message id="ID_lmsCreateCourse_WebLiveAndPlayback">
        <source>Students can watch the class live or later on the web page of the course</source>
        <translation>Students can watch the class live or later on the web page of the course</translation>
    </message>
    <message id="ID_CreateKeJie_WebLiveAndPlayback">
        <source>Students can watch the lesson live or later on the web page of the course</source>
        <translation>Students can watch the lesson live or later on the web page of the course</translation>
    </message>
    <message id="ID_CreatePublic_WebLiveAndPlayback">
        <source>Anyone with the link can watch the public class live or later on the web</source>
        <translation>Anyone with the link can watch the public class live or later on the web</translation>
    </message>
    <message id="ID_Live_Playback_From_SchoolBackend_Tip">
        <source>Web live and playback follow the settings of your school</source>
        <translation>Web live and playback follow the settings of your school</translation>
    </message>
    <message id="ID_lmsCreateCourse_ShowSeat">
        <source>Show seats</source>
        <translation>Show seats</translation>
    </message>
    <message id="ID_lmsCreateCourse_StudentAutoStage">
        <source>Students on stage automatically</source>
        <translation>Students on stage automatically</translation>
    </message>
    <message id="ID_Auto_Stage_When_Enter_Classroom">
        <source>Students go on stage as they enter the classroom, while seats are free</source>
        <translation>Students go on stage as they enter the classroom, while seats are free</translation>
    </message>
    <message id="ID_lmsCreateCourse_MoreSetting">
        <source>More settings</source>
        <translation>More settings</translation>
    </message>
    <message id="ID_lmsCreateCourse_AllowStudentViewReport">
        <source>Students may view their class report</source>
        <translation>Students may view their class report</translation>
    </message>
    <message id="ID_CurrentTime">
        <source>(now)</source>
        <translation>(now)</translation>
    </message>
    <message id="ID_Start">
        <source>(start)</source>
        <translation>(start)</translation>
    </message>
    <message id="ID_lmsCreateCourse_EndTimeStrTemplateSameDay">
        <source>Ends at %1:%2</source>
        <translation>Ends at %1:%2</translation>
    </message>
    <message id="ID_lmsCreateCourse_EndTimeStrTemplateNextDay">
        <source>Ends at %1:%2 the next day</source>
        <translation>Ends at %1:%2 the next day</translation>
    </message>
    <message id="ID_lmsCreateCourse_LessonStartDateMustTodayOrLater">
        <source>The start date must be today or later</source>
        <translation>The start date must be today or later</translation>
    </message>
    <message id="ID_lmsCreateCourse_LessonStartTimeMust1MinLater">
        <source>The start time must be at least %1 minutes from now</source>
        <translation>The start time must be at least %1 minutes from now</translation>
    </message>
    <message id="ID_lmsCreateCourse_LessonDurationMustSomeMinOrLonger">
        <source>The class must last %1 minutes or longer</source>
        <translation>The class must last %1 minutes or longer</translation>
    </message>
    <message id="ID_lmsCreateCourse_CourseName">
        <source>Class name</source>
        <translation>Class name</translation>
    </message>
    <message id="ID_lmsCreateCourse_StartTime">
        <source>Start time</source>
        <translation>Start time</translation>
    </message>
    <message id="ID_lmsCreateCourse_CourseDuration">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="ID_lmsCreateCourse_Teacher">
        <source>Teacher</source>
        <translation>Teacher</translation>
    </message>
    <message id="ID_lesson_ClassMode">
        <source>Class mode</source>
        <translation>Class mode</translation>
    </message>
    <message id="ID_lmsCreateCourse_Standard">
        <source>Standard classroom</source>
        <translation>Standard classroom</translation>
    </message>
    <message id="ID_lmsCreateCourse_LargeScreen">
        <source>Large-screen classroom</source>
        <translation>Large-screen classroom</translation>
    </message>
    <message id="ID_lmsCreateCourse_RecordVelunarClassroomView">
        <source>Records what the classroom shows: board, courseware and video</source>
        <translation>Records what the classroom shows: board, courseware and video</translation>
    </message>
    <message id="ID_lmsCreateCourse_RecordSelectedCamera">
        <source>Records the picture of the camera you choose in the classroom</source>
        <translation>Records the picture of the camera you choose in the classroom</translation>
    </message>
    <message id="ID_lmsCreateCourse_WebLiveDesc">
        <source>Students follow the class live in a web browser</source>
        <translation>Students follow the class live in a web browser</translation>
    </message>
    <message id="ID_lmsCreateCourse_WebPlayBackDesc">
        <source>Students watch the recording in a web browser</source>
        <translation>Students watch the recording in a web browser</translation>
    </message>
    <message id="ID_LMS_ChineseComma">
        <source>、</source>
        <translation>、</translation>
    </message>
    <message id="ID_LMS_EtcSixPeople">
        <source> and others, %1 in all</source>
        <translation> and others, %1 in all</translation>
    </message>
</context>
</TS>
