#pragma once
#include <windows.h>
#include <vector>

// A hidden top-level window of the test that records every message of one
// number it gets, with its wParam: the "QX_SIGNAL_IN" answers, say. It belongs
// to the thread that creates it; read it on that thread.
class RecordingWindow {
public:
    explicit RecordingWindow(UINT message);
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Handle() const { return window_; }
    int Count() const { return static_cast<int>(received_.size()); }
    // The wParam of each message received, in order.
    const std::vector<WPARAM>& Received() const { return received_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT message_;
    HWND window_;
    std::vector<WPARAM> received_;
};
