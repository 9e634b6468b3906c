#pragma once

// The module's log category lives in a unit of its own, so that the meeting windows at the module
// root can use units that log without the two including each other.
#include "nuvcourselog/nuvcourselog.h"
