@echo off
rem Makes the progress report from the player's session log and opens it in the default browser.
rem An installed copy (installed.txt beside the programs) keeps its files in %LOCALAPPDATA%\Karubin,
rem a portable copy beside the programs, as the game does.
setlocal
chcp 65001 >nul
if exist "%~dp0installed.txt" (set "KARUBIN_DATA=%LOCALAPPDATA%\Karubin") else (set "KARUBIN_DATA=%~dp0.")
if not exist "%KARUBIN_DATA%" mkdir "%KARUBIN_DATA%"
"%~dp0karubin-report.exe" -o "%KARUBIN_DATA%\karubin_report.html"
if errorlevel 1 (
  pause
  exit /b 1
)
start "" "%KARUBIN_DATA%\karubin_report.html"
