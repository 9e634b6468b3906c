#pragma once

#include <QString>

class LocalWebService;
struct SampleDataPod;
struct SampleUserPod;

// Puts a data set into the in-memory engines and the local web service, as the host does at
// start-up.
class SampleDataFiller
{
public:
    // Empties the engines, then fills them as seen by the given signed-in user (one of the
    // data set's users): the school and its setting, the users and course members with their
    // nicknames, the courses and their lessons, the user's role in each lesson.
    static void fillEngines(const SampleDataPod &data, const SampleUserPod &signedIn);

    // Gives the web API's listed actions their default answer, then the data set's answers on
    // top of them. A lesson with recordings answers its recording record with them: files on
    // the media route of the service (WebRoutes::registerMediaRoute serves them from the media
    // folder), protected ones with a playlist that needs a token (WebRoutes::m3u8TokenPath; the
    // playlists of a recording marked "tokenRefused" get none). A lesson delete answered as done is followed, from the event loop, by the
    // removal of that lesson from the course engine, as the service's push would bring it.
    static void installWebAnswers(const SampleDataPod &data, LocalWebService &service);
    // The signed-in user's ratings of teachers (WebRoutes::registerTeacherCommentRoutes): the data
    // set's "getTeacherComment" answer stands for the user's saved rating of every lesson until
    // one is sent; other users' ratings are refused.
    static void installTeacherComments(const SampleDataPod &data, quint64 signedInUid, LocalWebService &service);

    // The host's start-up: the web answers and the user's ratings of teachers, the recordings served from the media folder (none
    // when it is empty; its protected playlists locked by their keys in keyFolder), the engines' base addresses pointed at the
    // service, the engines filled.
    static void prepareHost(const SampleDataPod &data, const SampleUserPod &signedIn, LocalWebService &service,
                            const QString &mediaFolder, const QString &keyFolder = QString());
    static void pointBaseAddressesAt(const QString &base);
};
