@echo off
rem The Start-menu report entry: karubin-report.exe writes the report into the Documents folder and
rem opens it in the default browser. It finds the player's log as the game does (an installed
rem copy's in %LOCALAPPDATA%\Karubin, a portable copy's beside the programs). On any failure the
rem window stays until a key is pressed, so that its message can be read.
setlocal
rem The program writes UTF-8; the console shows it as such.
chcp 65001 >nul
"%~dp0karubin-report.exe" --open
set "REPORT_EXIT=%ERRORLEVEL%"
if not "%REPORT_EXIT%"=="0" (
  pause
  exit /b %REPORT_EXIT%
)
