#pragma once
#include <windows.h>
#include "FrameworkApi.h"

// Owns one GDI object and deletes it when destroyed. The typed wrappers
// (CPen, CBrush, CFont, CBitmap, CRgn, CPalette) derive from it. An object must
// no longer be selected into a device context when it is deleted; CDC puts
// back what it selected before its owner goes away.
class FW_API CGdiObject {
public:
    CGdiObject();
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject;

    // Takes ownership of the object (a previous one is deleted first).
    BOOL Attach(HGDIOBJ object);
    // Gives up ownership without deleting.
    HGDIOBJ Detach();
    BOOL DeleteObject();
};
