// The entry point linked into every program: it runs the global application object.
#include "CWinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    return CWinApp::RunApplication(instance, commandLine, show);
}
