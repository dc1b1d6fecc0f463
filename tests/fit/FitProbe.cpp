// The fit probe: a hook library that the fit test hooks into the thread of a
// program's window. Sent the probe message, it measures the window's texts in
// that process, with each control's own font, and appends what does not fit
// to fit-report.txt in the program's folder:
//   "<window id> <control id> text \"...\": needs W x H, has w x h"
//   "<window id> <control id> text \"...\": written over its icon"
//   "<window id> overlap <control id> <control id>"
// then "<window id> units <x> x <y>", the pixels of 4 by 8 dialog units (one
// average character), and last "<window id> checked <n> texts".
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every icon button with a text carries an icon of this size (the programs' .ico files)...
const int kIconSize = 16;
// ...except these, whose icon resource of the program says how large it is:
// the help panel's header.
const struct {
    int button;
    int icon;
} kButtonsWithOwnIconSize[] = {{2187, 2076}};
// Icon buttons the programs draw without an icon: the help panel's arrows.
const int kButtonsWithoutIcon[] = {2183, 2184};
// Room a check box takes before its text.
const int kCheckBoxRoom = 16;
// Room a push button's frame takes on each side.
const int kPushButtonFrame = 3;

std::string ReportPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    char* slash = strrchr(path, '\\');
    if (slash) slash[1] = '\0';
    return std::string(path) + "fit-report.txt";
}

std::string TextOf(HWND control)
{
    char text[2048] = "";
    GetWindowTextA(control, text, sizeof text);
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The width of the icon the button draws, as the button takes it: twice the
// icon's x hotspot.
int IconWidth(int id)
{
    for (const auto& own : kButtonsWithOwnIconSize) {
        if (own.button != id) continue;
        HICON icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(own.icon), IMAGE_ICON, 0, 0, 0));
        ICONINFO info = {};
        int width = kIconSize;
        if (icon && GetIconInfo(icon, &info)) {
            width = static_cast<int>(info.xHotspot * 2);
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
        if (icon) DestroyIcon(icon);
        return width;
    }
    return kIconSize;
}

bool IsButtonWithoutIcon(int id)
{
    for (int without : kButtonsWithoutIcon) {
        if (id == without) return true;
    }
    return false;
}

class Probe {
public:
    Probe(HWND window, const char* name, FILE* report) : window_(window), name_(name), report_(report) {}

    void Measure(HWND parent)
    {
        std::vector<HWND> visible;
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
            visible.push_back(child);
            MeasureText(child);
            Measure(child);  // a plug-in's page holds controls of its own
        }
        for (size_t a = 0; a < visible.size(); ++a) {
            for (size_t b = a + 1; b < visible.size(); ++b) {
                RECT ra, rb, both;
                GetWindowRect(visible[a], &ra);
                GetWindowRect(visible[b], &rb);
                if (IntersectRect(&both, &ra, &rb)) {
                    fprintf(report_, "%s overlap %d %d\n", name_, GetDlgCtrlID(visible[a]), GetDlgCtrlID(visible[b]));
                }
            }
        }
    }

    int Checked() const { return checked_; }

private:
    // The size the text takes in the control's font, in a box of the given width.
    SIZE TextSize(HWND control, const std::string& text, UINT flags, int width)
    {
        HDC dc = GetDC(control);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
        RECT box = {0, 0, width, 0};
        DrawTextA(dc, text.c_str(), -1, &box, flags | DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return SIZE{box.right, box.bottom};
    }

    void Fits(HWND control, const std::string& text, SIZE needs, int width, int height)
    {
        ++checked_;
        if (needs.cx <= width && needs.cy <= height) return;
        fprintf(report_, "%s %d text %s: needs %ld x %ld, has %d x %d\n", name_, GetDlgCtrlID(control),
                Quoted(text).c_str(), needs.cx, needs.cy, width, height);
    }

    void MeasureText(HWND control)
    {
        char className[64] = "";
        GetClassNameA(control, className, sizeof className);
        const DWORD style = GetWindowLongA(control, GWL_STYLE);
        const std::string text = TextOf(control);
        if (text.empty()) return;
        RECT client;
        GetClientRect(control, &client);
        const int width = client.right;
        const int height = client.bottom;
        const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;

        if (lstrcmpiA(className, "Static") == 0) {
            const DWORD type = style & SS_TYPEMASK;
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
                type != SS_SIMPLE) {
                return;
            }
            if ((style & SS_CENTERIMAGE) || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
                Fits(control, text, TextSize(control, text, DT_SINGLELINE | prefix, width), width, height);
            } else {
                Fits(control, text, TextSize(control, text, DT_WORDBREAK | DT_EXPANDTABS | prefix, width), width,
                     height);
            }
            return;
        }
        if (lstrcmpiA(className, "Button") != 0) return;
        const DWORD type = style & BS_TYPEMASK;
        const UINT lines = text.find('\n') == std::string::npos ? DT_SINGLELINE : 0;
        const SIZE needs = TextSize(control, text, lines, 0);
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
            type == BS_3STATE || type == BS_AUTO3STATE) {
            Fits(control, text, needs, width - kCheckBoxRoom, height);
        } else if (type == BS_OWNERDRAW) {
            // The icon button: text beside the icon when aligned to a side,
            // over it when centred both ways.
            const int id = GetDlgCtrlID(control);
            const bool hasIcon = !IsButtonWithoutIcon(id);
            const DWORD horizontal = style & BS_CENTER;
            const DWORD vertical = style & BS_VCENTER;
            const bool centredAcross = horizontal == BS_CENTER || horizontal == 0;
            const bool centredDown = vertical == BS_VCENTER || vertical == 0;
            if (hasIcon && centredAcross && centredDown) {
                ++checked_;
                fprintf(report_, "%s %d text %s: written over its icon\n", name_, id, Quoted(text).c_str());
                return;
            }
            int room = width;
            if (hasIcon && !centredAcross) room -= 2 + (centredDown ? IconWidth(id) : 0);
            int roomDown = height;
            if (hasIcon && !centredDown) roomDown -= 2 + kIconSize;
            Fits(control, text, needs, room, roomDown);
        } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            Fits(control, text, needs, width - 2 * kPushButtonFrame, height);
        }
    }

    HWND window_;
    const char* name_;
    FILE* report_;
    int checked_ = 0;
};

UINT ProbeMessage() { return RegisterWindowMessageA("HALDREX_FIT_PROBE"); }

}  // namespace

// The hook procedure: the probe message's wParam is a number naming the window in the report.
extern "C" __declspec(dllexport) LRESULT CALLBACK FitProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message && message->message == ProbeMessage()) {
        FILE* report = fopen(ReportPath().c_str(), "a");
        if (report) {
            char name[32];
            snprintf(name, sizeof name, "w%u", static_cast<unsigned>(message->wParam));
            Probe probe(message->hwnd, name, report);
            probe.Measure(message->hwnd);
            RECT character = {0, 0, 4, 8};
            MapDialogRect(message->hwnd, &character);
            fprintf(report, "%s units %ld x %ld\n", name, character.right, character.bottom);
            fprintf(report, "%s checked %d texts\n", name, probe.Checked());
            fclose(report);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
