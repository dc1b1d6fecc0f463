#include "TraceLog.h"
