#pragma once
#include "CDC.h"

class CWnd;

// The client-area context of a window: GetDC at construction, ReleaseDC at destruction.
class FW_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND hwnd_;
};
