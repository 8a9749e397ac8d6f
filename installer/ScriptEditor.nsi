; ScriptEditorSetup.exe: installs the 64-bit editor with its help file, the
; API database packer and the default API database, and, when chosen, the
; project's development script engine; registers the editor as the handler of
; .lua and .lux files; and makes an uninstaller that takes away what it put
; there and nothing else.
;
; Built by the "installer" target (installer/CMakeLists.txt), which defines:
;   VERSION     the version as the About box shows it, "1.07.125"
;   VI_VERSION  the same as four numbers, "1.7.125.0"
;   BIN_DIR     the folder of ScriptEditor.exe, apidata.exe, APIData.dat, scr_00044.chm
;   ENGINE_DIR  the folder of script_engine.dll
;   ICON        the program's icon
;   OUTFILE     the installer to write
;
; Command line: /S installs silently; /D=<folder> (last, unquoted) chooses the
; folder; /Engine=1 or /Engine=0 chooses the development engine (otherwise it
; is as the installation already there has it, and off on a first install).
; The uninstaller takes /S.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; A file that cannot be written (the editor still running) stops the
; installation instead of being skipped, so that a silent run never reports
; success over an old or missing program.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define PRODUCT "Velmora Script Editor"
!define PROG_ID "Velmora.ScriptEditor.1"
!define MAIN_WINDOW_CLASS "VelmoraScriptMainWClass"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmoraScriptEditor"
!define VENDOR_KEY "SOFTWARE\Velmora"
!define PROGRAM_KEY "SOFTWARE\Velmora\ScriptEditor"
!define CAPABILITIES_KEY "SOFTWARE\Velmora\ScriptEditor\Capabilities"
!define REGISTERED_APPLICATIONS_KEY "SOFTWARE\RegisteredApplications"
!define APP_REGISTRY_NAME "VelmoraScriptEditor"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

; What this installer put in the folder, kept in its own Add/Remove Programs
; key so that a reinstall and the uninstaller can tell its files from the
; user's. A file that may have been there before (the screen reader installs
; its own APIData.dat; a script_engine.ini may name its engine) is recorded
; with its size and last write time: a file that is no longer as the installer
; left it is the user's from then on.
!define RECORD_API_DATA "Installed APIData.dat"
!define RECORD_ENGINE_INI "Installed script_engine.ini"
!define RECORD_ENGINE "Installed engine"
; The handlers .lua and .lux had before the registration made the editor
; theirs, so that uninstalling gives them back.
!define RECORD_EARLIER "Earlier handler of "
!define RECORD_EARLIER_PERCEIVED "Earlier PerceivedType of "

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; No InstallDir: .onInit chooses the folder, so that it can tell a folder
; given with /D from none.

VIProductVersion "${VI_VERSION}"
VIFileVersion "${VI_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "CompanyName" "Velmora"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2025 the ${PRODUCT} project."

; The InstallLocation of an installation already there ("" for none), and
; whether it is the folder chosen now.
Var previousLocation
Var sameInstallation

;--------------------------------------------------------------------------
; Pages: the standard ones, each worked by keyboard and read by screen
; readers as the system's own dialogs are.

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install ${PRODUCT} in the following folder. An API database (APIData.dat) already in that folder, such as the screen reader's own, is kept as it is. To install in a different folder, choose Browse and select another folder. Choose Next to continue."
!insertmacro MUI_PAGE_DIRECTORY
; The description under the list, so that the list is wide enough for the
; components' names.
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "Choose what to install. Space checks or clears the selected component."
!define MUI_COMPONENTSPAGE_TEXT_DESCRIPTION_INFO "Select a component, with the arrow keys or the mouse, to read what it is."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} has been installed and registered for .lua and .lux scripts. Start it from the Start menu.$\r$\n$\r$\nChoose Finish to close Setup."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

;--------------------------------------------------------------------------
; Helpers, each made for the installer and for the uninstaller ("un.").

; Sets $0 to the file (a name in $INSTDIR) when $0 is still empty and the
; file is there but cannot be opened for writing. Uses $1.
!macro FIRST_FILE_IN_USE name
  ${If} $0 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${name}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${name}" a
    ${If} ${Errors}
      StrCpy $0 "${name}"
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

!macro HELPERS un
; Pushes "<size>/<high>/<low>" for the file whose path is on the stack: its
; size and last write time; "" when it cannot be read.
Function ${un}Fingerprint
  Exch $0
  Push $1
  Push $2
  Push $3
  ClearErrors
  GetFileTime "$0" $1 $2
  ${If} ${Errors}
    StrCpy $0 ""
  ${Else}
    FileOpen $3 "$0" r
    ${If} ${Errors}
      StrCpy $0 ""
    ${Else}
      FileSeek $3 0 END $0
      FileClose $3
      StrCpy $0 "$0/$1/$2"
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Pushes "1" when the file (a name in $INSTDIR, on the stack below the name
; of its record) is this installer's own as it left it, or is not there;
; otherwise "0": the file is someone else's.
Function ${un}IsOwnOrAbsent
  Exch $0 ; record
  Exch
  Exch $1 ; file name
  Push $2
  Push $3
  ${If} ${FileExists} "$INSTDIR\$1"
    StrCpy $2 ""
    ${If} $sameInstallation == 1
      ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "$0"
    ${EndIf}
    StrCpy $3 "0"
    ${If} $2 != ""
      Push "$INSTDIR\$1"
      Call ${un}Fingerprint
      Pop $1
      ${If} $1 == $2
        StrCpy $3 "1"
      ${EndIf}
    ${EndIf}
  ${Else}
    StrCpy $3 "1"
  ${EndIf}
  StrCpy $0 $3
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Stops (error level 2) while a file of the installation is in use, after
; asking the user to close it: a running editor keeps its program, a running
; test client its engine, the help viewer the help file.
Function ${un}RequireFilesNotInUse
  Push $0
  Push $1
  retry:
  StrCpy $0 ""
  !insertmacro FIRST_FILE_IN_USE "ScriptEditor.exe"
  !insertmacro FIRST_FILE_IN_USE "apidata.exe"
  !insertmacro FIRST_FILE_IN_USE "scr_00044.chm"
  !insertmacro FIRST_FILE_IN_USE "Engine\script_engine.dll"
  ${If} $0 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$INSTDIR\$0 is in use. Close ${PRODUCT} and its help, then choose Retry." /SD IDCANCEL IDRETRY retry
    DetailPrint "$INSTDIR\$0 is in use: nothing was changed."
    SetErrorLevel 2
    Abort
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Takes away the development engine and its script_engine.ini, when this
; installer put them in this folder.
Function ${un}RemoveEngine
  Push $0
  ${If} $sameInstallation == 1
    ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE}"
    ${If} $0 == 1
      Delete "$INSTDIR\Engine\script_engine.dll"
      RMDir "$INSTDIR\Engine"
    ${EndIf}
    Push "script_engine.ini"
    Push "${RECORD_ENGINE_INI}"
    Call ${un}IsOwnOrAbsent
    Pop $0
    ${If} $0 == 1
      Delete "$INSTDIR\script_engine.ini"
    ${EndIf}
  ${EndIf}
  Pop $0
FunctionEnd

; Both run with administrator rights, see the 64-bit registry (the program
; is 64-bit, and so are the keys it writes) and use the all-users Start menu.
Function ${un}CommonInit
  Push $0
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} needs a 64-bit version of Windows." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "Installing and removing ${PRODUCT} needs administrator rights." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  ReadRegStr $previousLocation HKLM "${UNINSTALL_KEY}" "InstallLocation"
  Pop $0
FunctionEnd
!macroend
!insertmacro HELPERS ""
!insertmacro HELPERS "un."

; The handler an extension had before the registration, when it is not this
; editor already (a reinstall keeps what the first installation found).
!macro RememberEarlierHandler extension
  ReadRegStr $0 HKCR "${extension}" ""
  ${If} $0 != "${PROG_ID}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${RECORD_EARLIER}${extension}" "$0"
    ClearErrors
    ReadRegStr $0 HKCR "${extension}" "PerceivedType"
    ${If} ${Errors}
      DeleteRegValue HKLM "${UNINSTALL_KEY}" "${RECORD_EARLIER_PERCEIVED}${extension}"
    ${Else}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "${RECORD_EARLIER_PERCEIVED}${extension}" "$0"
    ${EndIf}
  ${EndIf}
!macroend

; Undoes what the registration wrote for an extension while the extension
; still names this editor: its default goes back to the earlier handler (or
; away), and its PerceivedType to what it was. An extension another program
; has taken since is left to that program.
!macro ForgetExtension extension
  ReadRegStr $0 HKCR "${extension}" ""
  ${If} $0 == "${PROG_ID}"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${RECORD_EARLIER}${extension}"
    ${If} $0 == ""
      DeleteRegValue HKCR "${extension}" ""
    ${Else}
      WriteRegStr HKCR "${extension}" "" "$0"
    ${EndIf}
    ClearErrors
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${RECORD_EARLIER_PERCEIVED}${extension}"
    ${If} ${Errors}
      ReadRegStr $0 HKCR "${extension}" "PerceivedType"
      ${If} $0 == "text"
        DeleteRegValue HKCR "${extension}" "PerceivedType"
      ${EndIf}
    ${Else}
      WriteRegStr HKCR "${extension}" "PerceivedType" "$0"
    ${EndIf}
    DeleteRegKey /ifempty HKCR "${extension}"
  ${EndIf}
!macroend

;--------------------------------------------------------------------------
; Installing


Section "${PRODUCT}" SecEditor
  SectionIn RO
  ${If} $previousLocation == $INSTDIR
    StrCpy $sameInstallation 1
  ${Else}
    StrCpy $sameInstallation 0
  ${EndIf}
  Call RequireFilesNotInUse

  SetOutPath "$INSTDIR"
  File "${BIN_DIR}/ScriptEditor.exe"
  File "${BIN_DIR}/apidata.exe"
  File "${BIN_DIR}/scr_00044.chm"

  ; The default API database only where the folder has none of someone
  ; else's: the screen reader's own must stay as it is.
  Push "APIData.dat"
  Push "${RECORD_API_DATA}"
  Call IsOwnOrAbsent
  Pop $0
  ${If} $0 == 1
    File "${BIN_DIR}/APIData.dat"
    Push "$INSTDIR\APIData.dat"
    Call Fingerprint
    Pop $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${RECORD_API_DATA}" "$0"
  ${Else}
    DetailPrint "Kept the API database already in the folder: $INSTDIR\APIData.dat"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${RECORD_API_DATA}"
  ${EndIf}
SectionEnd

Section /o "Development script engine" SecEngine
  SetOutPath "$INSTDIR\Engine"
  File "${ENGINE_DIR}/script_engine.dll"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE}" 1

  ; The editor's test client loads the engine that script_engine.ini beside
  ; the program names. One that is not this installer's names an engine the
  ; user chose, and stays.
  Push "script_engine.ini"
  Push "${RECORD_ENGINE_INI}"
  Call IsOwnOrAbsent
  Pop $0
  ${If} $0 == 1
    ClearErrors
    FileOpen $0 "$INSTDIR\script_engine.ini" w
    ${If} ${Errors}
      DetailPrint "Could not write $INSTDIR\script_engine.ini"
      SetErrorLevel 2
      Abort
    ${EndIf}
    FileWriteUTF16LE /BOM $0 "; Written by ${PRODUCT} Setup: the development script engine.$\r$\n"
    FileWriteUTF16LE $0 "[Engine]$\r$\n"
    FileWriteUTF16LE $0 "Dll Path=$INSTDIR\Engine\script_engine.dll$\r$\n"
    FileClose $0
    Push "$INSTDIR\script_engine.ini"
    Call Fingerprint
    Pop $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE_INI}" "$0"
  ${Else}
    DetailPrint "Kept the script_engine.ini already in the folder: $INSTDIR\script_engine.ini"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE_INI}"
  ${EndIf}
SectionEnd

; A reinstall without the engine takes away the one installed before.
Section "-Engine left out"
  ${IfNot} ${SectionIsSelected} ${SecEngine}
    Call RemoveEngine
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE}"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE_INI}"
  ${EndIf}
SectionEnd

Section "-Registration, shortcut and uninstaller"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  !insertmacro RememberEarlierHandler ".lua"
  !insertmacro RememberEarlierHandler ".lux"
  ; The editor registers itself: the program key, the .lua and .lux
  ; associations and, for Default Programs, its capabilities.
  DetailPrint "Registering ${PRODUCT} for .lua and .lux files"
  ClearErrors
  ExecWait '"$INSTDIR\ScriptEditor.exe" -register' $0
  ReadRegStr $1 HKCR "${PROG_ID}\shell\open\command" ""
  ${If} ${Errors}
  ${OrIf} $0 != 0
  ${OrIf} $1 != '"$INSTDIR\ScriptEditor.exe" "%1"'
    DetailPrint "The registration failed (exit code $0)."
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} could not register itself for .lua and .lux files." /SD IDOK
    SetErrorLevel 2
  ${EndIf}

  CreateShortcut "${SHORTCUT}" "$INSTDIR\ScriptEditor.exe" "" "$INSTDIR\ScriptEditor.exe" 0 SW_SHOWNORMAL "" \
    "Edit the Lua scripts of the Velmora screen reader"

  ; The Add/Remove Programs entry.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ScriptEditor.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB: the components installed, and the uninstaller.
  SectionGetSize ${SecEditor} $0
  ${If} ${SectionIsSelected} ${SecEngine}
    SectionGetSize ${SecEngine} $1
    IntOp $0 $0 + $1
  ${EndIf}
  FileOpen $1 "$INSTDIR\Uninstall.exe" r
  FileSeek $1 0 END $2
  FileClose $1
  IntOp $2 $2 + 1023
  IntOp $2 $2 / 1024
  IntOp $0 $0 + $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; After the sections, whose numbers it uses.
Function .onInit
  Call CommonInit
  ; A folder given with /D is taken as it is; otherwise the installation
  ; already there, or the default folder.
  ${If} $INSTDIR == ""
    ${If} $previousLocation != ""
      StrCpy $INSTDIR $previousLocation
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${EndIf}
  ${EndIf}
  ; The engine as the installation already there has it, unless the command
  ; line says otherwise.
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "${RECORD_ENGINE}"
  ${If} $0 == 1
    !insertmacro SelectSection ${SecEngine}
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/Engine=" $2
  ${IfNot} ${Errors}
    ${If} $2 == 1
      !insertmacro SelectSection ${SecEngine}
    ${ElseIf} $2 == 0
      !insertmacro UnselectSection ${SecEngine}
    ${EndIf}
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  ; Two lines each: the box under the list shows no more.
  !insertmacro MUI_DESCRIPTION_TEXT ${SecEditor} "The editor, its help and the API database packer; the default API database where the folder has none."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecEngine} "A script engine of the editor's own, for trying scripts in the test client without the screen reader."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

;--------------------------------------------------------------------------
; Uninstalling: the installer's files, shortcut, registration and entry.
; The user's settings file, prompts file, scripts and any file not the
; installer's own stay, and so does the folder while it holds them.

Function un.onInit
  Call un.CommonInit
  ${If} $previousLocation == $INSTDIR
    StrCpy $sameInstallation 1
  ${Else}
    ; An uninstaller left from a copy that was installed elsewhere since:
    ; the registration and the entry are that copy's.
    StrCpy $sameInstallation 0
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.RequireFilesNotInUse

  Push "APIData.dat"
  Push "${RECORD_API_DATA}"
  Call un.IsOwnOrAbsent
  Pop $0
  ${If} $0 == 1
  ${AndIf} $sameInstallation == 1
    Delete "$INSTDIR\APIData.dat"
  ${EndIf}
  Call un.RemoveEngine
  Delete "$INSTDIR\ScriptEditor.exe"
  Delete "$INSTDIR\apidata.exe"
  Delete "$INSTDIR\scr_00044.chm"
  Delete "${SHORTCUT}"

  ${If} $sameInstallation == 1
    ; The registration, while it is still this copy's: another copy of the
    ; editor that registered itself since keeps its own.
    ReadRegStr $0 HKCR "${PROG_ID}\shell\open\command" ""
    ${If} $0 == '"$INSTDIR\ScriptEditor.exe" "%1"'
      !insertmacro ForgetExtension ".lua"
      !insertmacro ForgetExtension ".lux"
      DeleteRegKey HKCR "${PROG_ID}"
    ${EndIf}
    ReadRegStr $0 HKLM "${CAPABILITIES_KEY}" "ApplicationIcon"
    ${If} $0 == "$INSTDIR\ScriptEditor.exe,-107"
      DeleteRegKey HKLM "${CAPABILITIES_KEY}"
      DeleteRegKey /ifempty HKLM "${PROGRAM_KEY}"
      DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
      ReadRegStr $0 HKLM "${REGISTERED_APPLICATIONS_KEY}" "${APP_REGISTRY_NAME}"
      ${If} $0 == "${CAPABILITIES_KEY}"
        DeleteRegValue HKLM "${REGISTERED_APPLICATIONS_KEY}" "${APP_REGISTRY_NAME}"
      ${EndIf}
    ${EndIf}
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  ${EndIf}

  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $sameInstallation == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
