; The Haldrex installer and the uninstaller it writes. The build passes:
;   TARGET            NSIS stub: x86-ansi (the product) or amd64-unicode (test build)
;   PRODUCT, COMPANY  names of the version resources and the registry
;   VERSION           the build's version number, four parts
;   FILES             files.nsh made by the build: what goes into the program folder
;   LANGUAGES         languages.nsh made by the build: the language packs
;   ICON, OUTFILE     the program icon and the setup program to write
;   UNINSTALLER_COPY  a command that copies the uninstaller (%1) for the import checks
; Silent use: "haldrex-setup.exe /S [/LANG=de] [/D=folder]", "uninstall.exe /S [/REMOVESETTINGS]".
; /LANG names the language pack (lang\<language> of the program folder); without it
; an upgrade keeps the language installed before, a first installation asks (or,
; silent, takes English).
; No plug-ins of NSIS are used: every module that runs on a user's machine is
; checked against what Windows 98 and NT 4.0 export.

Target ${TARGET}
SetCompressor /SOLID lzma
Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
!uninstfinalize '${UNINSTALLER_COPY}'

!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUNSERVICES_KEY "Software\Microsoft\Windows\CurrentVersion\RunServices"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The console's window placement (the per-user application profile).
!define PROFILE_KEY "Software\${COMPANY}\${PRODUCT}"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define CONSOLE_LINK "${MENU_FOLDER}\${PRODUCT}.lnk"
!define REPORTING_LINK "${MENU_FOLDER}\Virus reporting settings.lnk"
!define UNINSTALL_LINK "${MENU_FOLDER}\Uninstall ${PRODUCT}.lnk"
; The news popup's window title when pellow.ini names none.
!define NEWS_TITLE "Haldrex News"
; How long the news popup may take to end after the end of the session, in 100 ms steps.
!define NEWS_END_STEPS 50

; Well-known groups by their SIDs, which are the same in every language of Windows.
!define SID_ADMINISTRATORS "*S-1-5-32-544"
!define SID_SYSTEM "*S-1-5-18"
!define SID_USERS "*S-1-5-32-545"
; Windows before Vista has cacls alone, which knows accounts only by name: the
; English ones (a localised system names them otherwise, and cacls then fails).
!define NAMES_FULL "Administrators:F SYSTEM:F"
!define NAMES_USERS "Users"

!if "${TARGET}" == "amd64-unicode"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${COMPANY}"

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"
!include "WordFunc.nsh"
!include "WinVer.nsh"
!include "${FILES}"
!include "${LANGUAGES}"

; The language pack the installation applies: one of ${HALDREX_LANGUAGES}.
Var Pack

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Ends the running console and news popup of the program folder, so that their
; files can be replaced or removed. Installer and uninstaller each get a copy.
!macro STOP_RUNNING_SUITE un
Function ${un}StopRunningSuite
  ; A second start of the console with /stop closes the running one and waits for its end.
  ${If} ${FileExists} "$INSTDIR\tolvane.exe"
    DetailPrint "Closing the console"
    ExecWait '"$INSTDIR\tolvane.exe" /stop'
  ${EndIf}
  ; The news popup does not hear /stop, and closing it only hides it; the end of
  ; the user's session ends it.
  ClearErrors
  ReadINIStr $0 "$INSTDIR\pellow.ini" "LangSupport" "IDS_TITLE"
  ${If} ${Errors}
  ${OrIf} $0 == ""
    StrCpy $0 "${NEWS_TITLE}"
  ${EndIf}
  StrCpy $2 0
  ${Do}
    FindWindow $1 "#32770" "$0"
    ${If} $1 == 0
      ${Break}
    ${EndIf}
    ${If} $2 == 0
      DetailPrint "Ending the news popup"
    ${EndIf}
    SendMessage $1 ${WM_ENDSESSION} 1 0 /TIMEOUT=2000
    Sleep 100
    IntOp $2 $2 + 1
  ${LoopUntil} $2 >= ${NEWS_END_STEPS}
FunctionEnd
!macroend
!insertmacro STOP_RUNNING_SUITE ""
!insertmacro STOP_RUNNING_SUITE "un."

Function .onInit
  StrCpy $Pack ""
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LANG=" $R1
  ${IfNot} ${Errors}
    StrCpy $Pack $R1
  ${Else}
    ReadRegStr $Pack HKLM "${UNINSTALL_KEY}" "Language"
    ${If} $Pack == ""
    ${AndIfNot} ${Silent}
      MessageBox MB_YESNO|MB_ICONQUESTION "Install ${PRODUCT} in English?$\r$\n${PRODUCT} auf Deutsch installieren? Dann: Nein." /SD IDYES IDYES +2
        StrCpy $Pack "de"
    ${EndIf}
  ${EndIf}
  Call CheckLanguage
FunctionEnd

; Anything but a language the installer carries means English.
Function CheckLanguage
  ClearErrors
  ${WordFind} " ${HALDREX_LANGUAGES} " " $Pack " "E+1{" $R2
  ${If} ${Errors}
  ${OrIf} $Pack == ""
    StrCpy $Pack "en"
  ${EndIf}
FunctionEnd

; Writes one text of the chosen pack into a settings file of the program folder,
; quoted again, since the settings file drops blanks outside quotes.
; Stack: the file name, then the key.
Function CopyLanguageText
  Exch $R0
  Exch
  Exch $R1
  Push $R2
  ClearErrors
  ReadINIStr $R2 "$INSTDIR\lang\$Pack\$R0" "LangSupport" "$R1"
  ${IfNot} ${Errors}
    WriteINIStr "$INSTDIR\$R0" "LangSupport" "$R1" '"$R2"'
  ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

; live.ini names the product folders in which the replacer looks for pending
; files; the program folder must be one of them, so that an upgrade can replace
; the programs themselves.
Function RegisterProductFolder
  ReadINIStr $0 "$INSTDIR\live.ini" "Settings" "Products"
  IntOp $0 $0 + 0
  ${If} $0 < 0
    StrCpy $0 0
  ${EndIf}
  StrCpy $1 0
  ${DoWhile} $1 < $0
    ReadINIStr $2 "$INSTDIR\live.ini" "Settings" "PathToProd$1"
    ${If} $2 == "$INSTDIR"
      Return
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  ; Quoted: the settings file reads a bare text only up to its first blank.
  WriteINIStr "$INSTDIR\live.ini" "Settings" "PathToProd$0" '"$INSTDIR"'
  IntOp $0 $0 + 1
  WriteINIStr "$INSTDIR\live.ini" "Settings" "Products" "$0"
FunctionEnd

; The text on the stack, in double quotes when it holds a blank.
Function QuoteIfBlank
  Exch $0
  Push $1
  Push $2
  StrCpy $1 0
  ${Do}
    StrCpy $2 $0 1 $1
    ${If} $2 == ""
      ${Break}
    ${ElseIf} $2 == " "
      StrCpy $0 '"$0"'
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The program folder gets the rights of the platform's program folder, wherever
; it was installed: administrators and the system change it, users read and run
; what is in it. The programs of the suite run with administrator rights
; (fernix starts the console and services again), so a folder that users may
; write to would let any user put code in their place. Only tolvane.ini stays
; writable by users: the news popup's "no more news" box writes it. Windows 9x
; keeps no rights on files.
Function ProtectProgramFolder
  ${IfNot} ${IsNT}
    Return
  ${EndIf}
  DetailPrint "Giving the program folder the rights of the system's program folder"
  StrCpy $3 0
  ${If} ${FileExists} "$SYSDIR\icacls.exe"
    ; Only the rights given here on the folder, inherited by everything below it.
    ExecWait '"$SYSDIR\icacls.exe" "$INSTDIR" /inheritance:r /grant:r ${SID_ADMINISTRATORS}:(OI)(CI)F ${SID_SYSTEM}:(OI)(CI)F ${SID_USERS}:(OI)(CI)RX /Q' $0
    IntOp $3 $3 | $0
    ExecWait '"$SYSDIR\icacls.exe" "$INSTDIR\*" /reset /T /C /Q' $0
    IntOp $3 $3 | $0
    ExecWait '"$SYSDIR\icacls.exe" "$INSTDIR\tolvane.ini" /grant ${SID_USERS}:M /Q' $0
    IntOp $3 $3 | $0
  ${Else}
    ; cacls asks before it replaces rights; the answer comes through the command interpreter.
    ExecWait '"$SYSDIR\cmd.exe" /c echo y| "$SYSDIR\cacls.exe" "$INSTDIR" /T /G ${NAMES_FULL} ${NAMES_USERS}:R' $0
    IntOp $3 $3 | $0
    ExecWait '"$SYSDIR\cacls.exe" "$INSTDIR\tolvane.ini" /E /G ${NAMES_USERS}:C' $0
    IntOp $3 $3 | $0
  ${EndIf}
  ${If} ${Errors}
  ${OrIf} $3 != 0
    DetailPrint "The rights of the program folder could not be set: users may be able to change it"
  ${EndIf}
FunctionEnd

Section "Install"
  Call StopRunningSuite
  !insertmacro HALDREX_INSTALL_FILES
  DetailPrint "Language: $Pack"
  !insertmacro HALDREX_APPLY_LANGUAGE
  SetOutPath "$INSTDIR"

  ; The console's first start after installation leaves the news popup out.
  WriteINIStr "$INSTDIR\tolvane.ini" "Settings" "FirstTime" "1"
  Call RegisterProductFolder

  ; The console starts at log-on from its short path, as it writes the value itself:
  ; in double quotes when the path still holds a blank (a volume without short
  ; names), which Windows would otherwise first try as "C:\Program.exe".
  GetFullPathName /SHORT $0 "$INSTDIR\tolvane.exe"
  Push $0
  Call QuoteIfBlank
  Pop $0
  WriteRegStr HKLM "${RUN_KEY}" "Tolvane" "$0"

  SetShellVarContext all
  CreateDirectory "${MENU_FOLDER}"
  CreateShortCut "${CONSOLE_LINK}" "$INSTDIR\tolvane.exe"
  CreateShortCut "${REPORTING_LINK}" "$INSTDIR\ombrix.exe"
  CreateShortCut "${UNINSTALL_LINK}" "$INSTDIR\uninstall.exe"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tolvane.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Language" "$Pack"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; Last, when every file is in place, the uninstaller too.
  ClearErrors
  Call ProtectProgramFolder
SectionEnd

Section "Uninstall"
  Call un.StopRunningSuite

  ; A file still in use is removed at the next start of Windows.
  !insertmacro HALDREX_REMOVE_FILES

  ; The user's settings stay unless asked for: /REMOVESETTINGS, or Yes to the question.
  StrCpy $R1 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R2
  ${IfNot} ${Errors}
    StrCpy $R1 1
  ${ElseIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Remove your ${PRODUCT} settings as well?" /SD IDNO IDYES`
    StrCpy $R1 1
  ${EndIf}
  ${If} $R1 == 1
    !insertmacro HALDREX_REMOVE_SETTINGS
    ; The news popup's record of the news already shown.
    Delete /REBOOTOK "$INSTDIR\pellow.dat"
    DeleteRegKey HKCU "${PROFILE_KEY}"
  ${EndIf}

  DeleteRegValue HKLM "${RUN_KEY}" "Tolvane"
  DeleteRegValue HKLM "${RUNSERVICES_KEY}" "Tolvane"

  SetShellVarContext all
  Delete "${CONSOLE_LINK}"
  Delete "${REPORTING_LINK}"
  Delete "${UNINSTALL_LINK}"
  RMDir "${MENU_FOLDER}"

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; Last: the uninstall entry goes when everything else is done.
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ${If} ${RebootFlag}
    MessageBox MB_YESNO|MB_ICONQUESTION "Some files are still in use and will be removed when Windows starts again. Restart now?" /SD IDNO IDNO +2
      Reboot
  ${EndIf}
SectionEnd
