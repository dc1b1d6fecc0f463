#pragma once
#include <windows.h>
#include "FrameworkApi.h"

// The name of a class and of the class it derives from, kept once per class
// that declares one, so that code holding only a CWnd* can ask what it is.
// A class without its own answers with its nearest base's.
struct FW_API CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;

    // TRUE when this is the given class or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};
