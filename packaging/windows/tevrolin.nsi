; The Windows installer: the game for the current user alone, in
; %LOCALAPPDATA%\Programs\Tevrolin, with no administrator rights, so that the game's folder,
; where it writes its report, is the player's to write. scripts/package-windows passes
; STAGE (the packed folder), OUTPUT, VERSION, NUMERIC_VERSION and SIZE_KB, and writes the
; lists of files it installs and removes (files.nsh, delete.nsh) beside this script's copy.
Unicode true
; The game is a 64-bit program, and so is its installer: it runs where the game runs.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define NAME "Tevrolin"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tevrolin"

Name "${NAME}"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Tevrolin"
Icon "${STAGE}/pravlen.ico"
UninstallIcon "${STAGE}/pravlen.ico"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${NUMERIC_VERSION}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} setup"
VIAddVersionKey "CompanyName" "The Tevrolin developers"
VIAddVersionKey "LegalCopyright" "The Tevrolin developers; fonts derived from GNU Unifont (GPL 2 or later)"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tevrolin"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    !include "files.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The shortcut starts the game in its folder: CreateShortcut takes the output path as
    ; the working directory.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Tevrolin.lnk" "$INSTDIR\tevrolin.exe" "" "$INSTDIR\pravlen.ico" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tevrolin developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pravlen.ico"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and the report the game writes, then the folder if
; nothing else is left in it: a file the player put there stays, and the folder with it.
Section "Uninstall"
    SetShellVarContext current
    !include "delete.nsh"
    Delete "$INSTDIR\보고서.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The folder of per-user programs, when this was the only one in it.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\Tevrolin.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
