; Setup of Fyx: the programs, libraries, language folder and help files of one
; release folder, Start Menu entries and an uninstaller that removes exactly
; those files. Made by install/package.sh, which defines:
;   VERSION      product version text, e.g. 1.2
;   VERSION4     the same as four numbers, e.g. 1.2.0.0
;   OUTFILE      the setup program to write
;   FILES_NSH    the generated install list (File commands)
;   REMOVE_NSH   the generated removal list (Delete and RMDir commands)
;   AMD64        defined for the x86_64 release

Unicode true
!ifdef AMD64
Target amd64-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh

!define PRODUCT "Fyx"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fyx"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
!ifdef AMD64
InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Fyx setup"
VIAddVersionKey /LANG=1033 "CompanyName" "Fyx project"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Free software"
VIAddVersionKey /LANG=1033 "OriginalFilename" "${OUTFILE_NAME}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ; Start Menu entries for every user of the machine.
  SetShellVarContext all
FunctionEnd

Section "Fyx" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  !include "${FILES_NSH}"
  ; The shipped shortcut names the manual relative to the program folder;
  ; here the folder is known, so it gets the installed manual's full URL.
  ${WordReplace} "$INSTDIR\manual.txt" "\" "/" "+" $0
  ${WordReplace} "$0" " " "%20" "+" $0
  WriteINIStr "$INSTDIR\Web.url" "InternetShortcut" "URL" "file:///$0"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Fyx.lnk" "$INSTDIR\Fyx.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Manual.lnk" "$INSTDIR\manual.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Fyx project"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Runs before the program files go, so the folder can be removed after it.
Section /o "un.Remove my settings (Fyx.ini, fav.ini, font.ini, color.ini)" SecSettings
  Delete "$INSTDIR\Fyx.ini"
  Delete "$INSTDIR\fav.ini"
  Delete "$INSTDIR\font.ini"
  Delete "$INSTDIR\color.ini"
SectionEnd

Section "-un.Fyx"
  !include "${REMOVE_NSH}"
  Delete "$INSTDIR\uninstall.exe"
  ; The uninstaller that started this copy of itself may still be ending: its
  ; file goes only after it has, and the folder only after that. Only an
  ; empty folder goes: whatever the user added stays (then this waits 3 s).
  StrCpy $R2 0
  ${Do}
    ClearErrors
    RMDir "$INSTDIR"
    ${IfNot} ${Errors}
    ${OrIf} $R2 >= 30
      ${Break}
    ${EndIf}
    IntOp $R2 $R2 + 1
    Sleep 100
    Delete "$INSTDIR\uninstall.exe"
  ${Loop}
  Delete "$SMPROGRAMS\${PRODUCT}\Fyx.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Manual.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

LangString DESC_SecSettings ${LANG_ENGLISH} "Also remove the settings, favourites, font and colours you made."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecSettings} $(DESC_SecSettings)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

; "/REMOVESETTINGS" chooses the settings too, for silent uninstalls.
Function un.onInit
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
