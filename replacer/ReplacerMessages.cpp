/*
 * Registers both messages by name, so programs that register the same names share their numbers.
 */
#include "ReplacerMessages.h"
#include <SuiteNames.h>

const UINT ReplacerMessages::SignalOut = RegisterWindowMessageA(SuiteNames::kSignalOutMessage);
const UINT ReplacerMessages::SignalIn = RegisterWindowMessageA(SuiteNames::kSignalInMessage);
