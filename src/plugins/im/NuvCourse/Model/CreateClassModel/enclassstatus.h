#pragma once

// The status of the class a form creates or edits (the page address's processFlag plus one).
enum EnClassStatus : int {
    EnClassStatusNone = 0,
    EnClassStatusNotStarted = 1,
    EnClassStatusOngoing = 2,
    EnClassStatusEnded = 3,
};
