#pragma once

#include <QMetaType>

// The control of a create or edit form an event came from (or is meant for): the option toggles,
// the start and duration inputs whose check failed, the buttons of the bottom bar.
enum EnFromControl : int {
    EnFromControlNone = 0,
    EnFromRecordClassroom = 4,
    EnFromAssistant = 5,
    EnFromRecordScene = 6,
    EnFromWebLive = 7,
    EnFromWebPlayback = 8,
    EnFromDisplaySeats = 9,
    EnFromAutoOnstage = 10,
    EnFromAllowReportViewing = 11,
    EnFromStartDate = 12,
    EnFromStartTime = 13,
    EnFromDuration = 14,
    // What signalBtnEnableStatusChanged stands for when no control is named.
    EnFromDefault = 15,
    // The save-draft button of the bottom bar: the cancel button of the lesson and public-class forms.
    EnFromSaveDraft = 16,
    EnFromOmoStationBroadcast = 18,
};

Q_DECLARE_METATYPE(EnFromControl)
