; The Windows installer: a per-user install (no administrator prompt) into
; %LOCALAPPDATA%\Programs\Karubin, Start-menu entries for the game and its progress report, and an
; uninstaller that removes the program but never the player's record, which the game keeps in
; %LOCALAPPDATA%\Karubin\session_logs (installed.txt beside the program tells it it is installed).
; makensis -INPUTCHARSET UTF8 -DSTAGE=<folder of the files> -DOUTFILE=<setup.exe> karubin.nsi
Unicode true
Target amd64-unicode            ; a 64-bit stub: it also runs where only 64-bit Windows code runs
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "카루빈"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Karubin"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Karubin"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!include "MUI2.nsh"
!define MUI_FINISHPAGE_RUN "$INSTDIR\karubin.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one used where the system's language is neither.
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "English"

LangString REPORT_ENTRY ${LANG_KOREAN} "카루빈 진행 보고서"
LangString REPORT_ENTRY ${LANG_ENGLISH} "카루빈 진행 보고서 (progress report)"

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Installed by karubin-setup.exe: the session log is kept in %LOCALAPPDATA%\Karubin\session_logs.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\karubin.exe"
  ; The report entry writes the report into Documents and opens it in the browser. Its window
  ; shows normally, not minimised: when the report cannot be made or opened, it stays and says why.
  CreateShortcut "$SMPROGRAMS\$(REPORT_ENTRY).lnk" "$INSTDIR\karubin-report.cmd" "" \
    "$INSTDIR\karubin-report.exe" 0 SW_SHOWNORMAL
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\karubin.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the files the installer put there are removed, one by one: the folder goes only when
; nothing else is left in it, and %LOCALAPPDATA%\Karubin (the record) is never touched.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$SMPROGRAMS\카루빈 진행 보고서.lnk"
  Delete "$SMPROGRAMS\카루빈 진행 보고서 (progress report).lnk"
  !include "${STAGE}\..\uninstall-files.nsh"  ; Delete and RMDir lines for the staged files
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
