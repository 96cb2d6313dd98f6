# Writes the NSIS macros of the program folder FOLDER into OUTPUT, leaving out
# the files named in KEPT (a list of paths relative to FOLDER: files that the
# user may change, which the installer's script handles itself):
#
#   ZirvelonInstallFiles        each folder, then a File for each of its files,
#                               all sorted by name, so that the installer holds
#                               them in the same order from any build; the
#                               output path is the program's folder afterwards
#   ZirvelonRecordFiles KEY     a value named after each file (its path in the
#                               folder) in the registry key KEY under HKLM or
#                               HKCU, as the installation is for all users or
#                               for one (SHCTX), so that a later installer
#                               knows what this one installed
#   ZirvelonRemoveFiles DIR     a Delete for every file in the folder DIR
#   ZirvelonRemoveFolders DIR   ZirvelonRemoveFolder DIR\sub for each folder,
#                               deepest first (the script defines that macro)
#
#   cmake -D FOLDER=package/Zirvelon -D OUTPUT=package/files.nsh -D KEPT=shifr.dat -P cmake/NsisFileList.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
list(REMOVE_ITEM folders ${files})
if(KEPT)
  list(REMOVE_ITEM files ${KEPT})
endif()
list(SORT files)
list(SORT folders ORDER DESCENDING)  # a folder after the folders inside it

set(text "; The program folder's files and folders, made by cmake/NsisFileList.cmake.\n")
string(APPEND text "!macro ZirvelonInstallFiles\n")
set(out_path "-")
foreach(file IN LISTS files)
  cmake_path(GET file PARENT_PATH folder)
  if(NOT folder STREQUAL out_path)
    set(out_path "${folder}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(folder STREQUAL "")
      string(APPEND text "  SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND text "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    endif()
  endif()
  string(APPEND text "  File \"${FOLDER}/${file}\"\n")
endforeach()
string(APPEND text "  SetOutPath \"$INSTDIR\"\n!macroend\n")

set(record "")
set(remove "")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND record "  WriteRegStr SHCTX \"\${KEY}\" \"${file}\" \"\"\n")
  string(APPEND remove "  Delete \"\${DIR}\\${file}\"\n")
endforeach()
string(APPEND text "!macro ZirvelonRecordFiles KEY\n${record}!macroend\n")
string(APPEND text "!macro ZirvelonRemoveFiles DIR\n${remove}!macroend\n")

string(APPEND text "!macro ZirvelonRemoveFolders DIR\n")
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" folder "${folder}")
  string(APPEND text "  !insertmacro ZirvelonRemoveFolder \"\${DIR}\\${folder}\"\n")
endforeach()
string(APPEND text "!macroend\n")
file(WRITE "${OUTPUT}" "${text}")
