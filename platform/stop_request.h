// A request to stop the process (Ctrl+C and its kin), noted instead of obeyed at once, so that
// a run can stop at a point where it leaves every file whole and say what it leaves. The
// operations are the backend's (backend.h).
#pragma once

#include "platform/backend.h"
