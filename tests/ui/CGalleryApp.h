#pragma once
#include "CWinApp.h"

// The look gallery: runs its dialog with the options of the command line.
//   /picture:<0..3|none>  picture mode (tiled, stretched, centred, natural size)
//   /bitmap:8             the 256-colour picture instead of the true-colour one
//   /radius:<n>           corner radius
//   /nocaption            no caption bar
//   /at:<x>,<y>           screen position
//   /close-after:<ms>     ends by itself
//   /page:controls        the page of standard controls, skinned by the hook
class CGalleryApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
