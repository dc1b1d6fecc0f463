#pragma once

// Starts the news popup, "pellow.exe" of the program folder, without arguments
// and without waiting for it. A popup that cannot be started is ignored.
class NewsPopupStarter {
public:
    static void Start(const char* programFolder);
};
