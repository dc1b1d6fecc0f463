#include "HelpPanel.h"
#include <SuiteLook.h>
#include <windows.h>
#include <shellapi.h>
#include <initializer_list>
#include <cstdio>
#include <CDataExchange.h>
#include <CBrush.h>
#include <CClientDC.h>
#include <CWnd.h>
#include <ExpandEscapes.h>
#include <LangStrings.h>
#include <PathJoin.h>
#include <ProgramLauncher.h>
#include <SystemPathCheck.h>
#include <TraceLog.h>
#include "resource.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kPanelGrey = RGB(247, 247, 247);
const COLORREF kArrowHot = RGB(0, 0, 255);
const COLORREF kArrowPressed = RGB(255, 0, 0);
// The title sits above the text, within this many pixels of it.
const int kTitleHeight = 25;
const size_t kNameSize = 256;   // section names, topics and help file settings
const size_t kTextSize = 1024;  // titles and texts
const size_t kCommandLineSize = 1024;

const char kDefaultHelpDir[] = "_enHTML";
const char kDefaultHelpFile[] = "\\haldrexhelp.chm";

// The text of a key of help.ini that is a number.
bool ReadNumbered(const ProfileFile* profile, const char* section, int key, void* value, size_t size,
                  const char* format)
{
    char name[16];
    snprintf(name, sizeof(name), "%d", key);
    return ProfileFile::GetValue(profile, section, name, value, size, format) == 1;
}

}  // namespace

HelpPanel::HelpPanel(CWnd& mainWindow, const char* programFolder, const ProfileFile* settings)
    : main_(mainWindow), programFolder_(programFolder), settings_(settings), section_(-1)
{
    help_.reset(ProfileFile::Load((programFolder_ + "help.ini").c_str()));
}

void HelpPanel::Exchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_HELP_TEXT, text_);
    DDX_Control(dx, IDC_HELP_TITLE, title_);
    DDX_Control(dx, IDC_HELP_NEXT, next_);
    DDX_Control(dx, IDC_HELP_PREVIOUS, previous_);
    DDX_Control(dx, IDC_HELP_MORE, more_);
    DDX_Control(dx, IDC_HELP_PAGE, counter_);
    DDX_Control(dx, IDC_HELP_HEADER, header_);
}

void HelpPanel::SetUpControls()
{
    // The header is a picture with a caption; it has no command.
    header_.MoveWindow(503, 43, 71, 18, TRUE);
    header_.SetDrawBorder(FALSE);
    header_.SetIcon(IDI_HELP_HEADER);
    header_.SetColors(kBlack, kBlack, kBlack, kBlack, kBlack);
    header_.SetWindowText(LangStrings::LoadText(settings_, "IDS_BTN_HELPTAB", IDS_BTN_HELPTAB));
    header_.SetHandCursor(FALSE);

    SuiteLook::SetUpTextButton(more_, IDI_BUTTON, LangStrings::LoadText(settings_, "IDS_BTN_MOREHELP", IDS_BTN_MOREHELP));

    for (CIconButton* arrow : {&next_, &previous_}) {
        arrow->SetDrawBorder(FALSE);
        arrow->SetColors(kBlack, kArrowHot, kArrowPressed, kPanelGrey, kPanelGrey);
        arrow->SetTransparent(FALSE);
    }

    title_.SetFont(nullptr, 0, TRUE, FALSE, FALSE);
}

void HelpPanel::ShowSection(int section)
{
    section_ = section;
    if (section == -1 || !help_) return;
    // A section that cannot be shown leaves the one on screen as it is, pages and all.
    Shown chosen;
    chosen.number = section;
    chosen.page = 1;
    if (!ReadNumbered(help_.get(), "Pages", section, &chosen.pageCount, sizeof(chosen.pageCount), "%d")) return;
    if (chosen.pageCount < 1) return;
    if (!ReadNumbered(help_.get(), "Section_Name", section, chosen.name, sizeof(chosen.name), "%s")) return;
    shown_ = chosen;
    ShowPage();
}

void HelpPanel::NextPage()
{
    if (shown_.pageCount < 1) return;
    if (shown_.page + 1 > shown_.pageCount) {
        shown_.page = shown_.pageCount;
    } else {
        ++shown_.page;
        ShowPage();
    }
    UpdatePageButtons();
}

void HelpPanel::PreviousPage()
{
    if (shown_.pageCount < 1) return;
    if (shown_.page - 1 < 1) {
        shown_.page = 1;
    } else {
        --shown_.page;
        ShowPage();
    }
    UpdatePageButtons();
}

CString HelpPanel::PageText(int key) const
{
    char text[kTextSize] = "";
    if (!ReadNumbered(help_.get(), shown_.name, key, text, sizeof(text), "%s")) text[0] = '\0';
    CString expanded(text);
    ExpandEscapes(expanded);
    return expanded;
}

void HelpPanel::ShowPage()
{
    const CString title = PageText(shown_.number + shown_.page);
    const CString text = PageText(shown_.number + shown_.page + 10);
    ClearTextArea();
    title_.SetWindowText(title);
    text_.SetWindowText(text);
    counter_.SetWindowText(
        LangStrings::FormatText(settings_, "IDS_STC_HELP_PAGE", IDS_STC_HELP_PAGE, shown_.page, shown_.pageCount));
    UpdatePageButtons();
}

void HelpPanel::ClearTextArea()
{
    // The labels draw on what is beneath them, so the old page is wiped first:
    // the text's rectangle and the title's room above it, in the panel's grey,
    // which the background picture also has there.
    RECT area;
    text_.GetWindowRect(&area);
    main_.ScreenToClient(&area);
    area.top -= kTitleHeight;
    CClientDC dc(&main_);
    CBrush grey;
    grey.CreateSolidBrush(kPanelGrey);
    FillRect(dc, &area, grey);
}

void HelpPanel::UpdatePageButtons()
{
    for (CIconButton* arrow : {&next_, &previous_}) {
        arrow->EnableWindow(TRUE);
        arrow->SetFont(nullptr, 0, TRUE, FALSE, FALSE);
    }
    if (shown_.pageCount == 1) {
        for (CIconButton* arrow : {&next_, &previous_}) {
            arrow->SetFont(nullptr, 0, FALSE, FALSE, FALSE);
            arrow->EnableWindow(FALSE);
        }
        return;
    }
    if (shown_.page <= 1) {
        previous_.SetFont(nullptr, 0, FALSE, FALSE, FALSE);
        previous_.EnableWindow(FALSE);
    }
    if (shown_.page >= shown_.pageCount) {
        next_.SetFont(nullptr, 0, FALSE, FALSE, FALSE);
        next_.EnableWindow(FALSE);
    }
}

bool HelpPanel::ReadSetting(const char* key, char* value, size_t size) const
{
    return ProfileFile::GetValue(settings_, "Settings", key, value, size, "%s") == 1;
}

bool HelpPanel::HelpFileInside(const std::string& path, std::string* checked) const
{
    // The settings may lead anywhere ("..", a full path, a device): only a file
    // of the program folder is opened, by the form that was checked.
    if (SystemPathCheck::Inside(path, {programFolder_}, checked)) return true;
    TraceLog::Write("TOLVANE: help file %s is outside the program folder, not opened", path.c_str());
    return false;
}

void HelpPanel::MoreHelp() const
{
    if (!settings_ || !help_ || shown_.pageCount < 1) return;
    char helpDir[kNameSize] = "";
    char helpFile[kNameSize] = "";
    char topic[kNameSize] = "";
    if (!ReadSetting("HelpDir", helpDir, sizeof(helpDir)) || !ReadSetting("HelpFile", helpFile, sizeof(helpFile))) {
        return;
    }
    if (ProfileFile::GetValue(help_.get(), "Help_Links", shown_.name, topic, sizeof(topic), "%s") != 1) return;

    std::string helpPath;
    if (!HelpFileInside(programFolder_ + helpDir + "\\" + helpFile, &helpPath)) return;
    // A cut address would open another document: too long, nothing starts.
    char commandLine[kCommandLineSize];
    const int length = snprintf(commandLine, sizeof(commandLine), "hh.exe its:%s::/%s", helpPath.c_str(), topic);
    if (length < 0 || length >= static_cast<int>(sizeof(commandLine))) return;
    // The viewer of the Windows folder, by its full path: an "hh.exe" in the
    // current folder or on the search path is never started instead.
    char windowsFolder[MAX_PATH];
    const UINT folderLength = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    if (folderLength == 0 || folderLength >= MAX_PATH) return;
    const char* name = windowsFolder[folderLength - 1] == '\\' ? "hh.exe" : "\\hh.exe";
    char viewerPath[MAX_PATH];
    if (!PathJoin::Join(windowsFolder, name, viewerPath)) return;
    ProgramLauncher::Start(viewerPath, commandLine);
}

void HelpPanel::OpenHelpFile() const
{
    char helpDir[kNameSize] = "";
    char helpFile[kNameSize] = "";
    if (!ReadSetting("HelpDir", helpDir, sizeof(helpDir))) lstrcpynA(helpDir, kDefaultHelpDir, sizeof(helpDir));
    if (!ReadSetting("HelpFile", helpFile, sizeof(helpFile))) lstrcpynA(helpFile, kDefaultHelpFile, sizeof(helpFile));
    std::string path;
    if (!HelpFileInside(programFolder_ + helpDir + "\\" + helpFile, &path)) return;
    const std::string folder = path.substr(0, path.find_last_of('\\'));
    const HINSTANCE result = ShellExecuteA(main_.m_hWnd, "open", path.c_str(), nullptr, folder.c_str(), SW_SHOW);
    if (reinterpret_cast<INT_PTR>(result) <= 32) TraceLog::Write("TOLVANE: Help not found");
}
