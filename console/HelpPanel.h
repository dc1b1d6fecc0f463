#pragma once
#include <CIconButton.h>
#include <CLinkLabel.h>
#include <ProfileFile.h>
#include <string>

class CDataExchange;
class CWnd;

// The paged help beside the plug-ins' pages, on the right of the main window:
// a bold title, a text, a page counter between "<<" and ">>", and "More help",
// which opens the section's topic of the compiled help file. The texts come
// from help.ini of the program folder; a plug-in chooses the section (signal
// 31). Also opens the compiled help file as a whole for the frame's help
// button and F1.
class HelpPanel {
public:
    // Reads help.ini of the program folder; settings is the console's
    // tolvane.ini (texts, help file), either may be missing.
    HelpPanel(CWnd& mainWindow, const char* programFolder, const ProfileFile* settings);
    HelpPanel(const HelpPanel&) = delete;
    HelpPanel& operator=(const HelpPanel&) = delete;

    // Binds the panel's controls of the main window's template.
    void Exchange(CDataExchange* dx);
    // Looks of the controls, once the main window initialises.
    void SetUpControls();

    // Makes the section current and shows its first page.
    void ShowSection(int section);
    void NextPage();
    void PreviousPage();
    // Starts the help viewer at the shown section's topic. Like OpenHelpFile,
    // only for a help file inside the program folder (others are traced).
    void MoreHelp() const;
    // Opens the compiled help file with the program the system associates with it.
    void OpenHelpFile() const;

    // The section last chosen, -1 before the first.
    int Section() const { return section_; }

private:
    // The section whose pages are on screen.
    struct Shown {
        char name[256] = "";
        int number = -1;
        int pageCount = 0;
        int page = 0;
    };

    void ShowPage();
    void UpdatePageButtons();
    void ClearTextArea();
    CString PageText(int key) const;
    // A text setting of tolvane.ini; false when it is not there.
    bool ReadSetting(const char* key, char* value, size_t size) const;
    // Whether the help file path lies inside the program folder; checked gets
    // its canonical form, the one to open.
    bool HelpFileInside(const std::string& path, std::string* checked) const;

    CWnd& main_;
    std::string programFolder_;
    const ProfileFile* settings_;
    ProfilePtr help_;
    int section_;
    Shown shown_;

    CIconButton header_;
    CIconButton more_;
    CIconButton next_;
    CIconButton previous_;
    CLinkLabel title_;
    CLinkLabel text_;
    CLinkLabel counter_;
};
