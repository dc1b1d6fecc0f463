#include "ReplacerMessages.h"

const UINT ReplacerMessages::SignalOut = RegisterWindowMessageA("QX_SIGNAL_OUT");
const UINT ReplacerMessages::SignalIn = RegisterWindowMessageA("QX_SIGNAL_IN");
