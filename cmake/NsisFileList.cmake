# Writes the NSIS macros of the program folder FOLDER into OUTPUT: the
# installer's (ZirvelonInstallFiles: each folder, then a File for each of its
# files, all sorted by name, so that the installer holds them in the same
# order from any build; the output path is the program's folder afterwards)
# and the uninstaller's (ZirvelonRemoveFiles: a Delete for every file and an
# RMDir for each folder, deepest first).
#
#   cmake -D FOLDER=package/Zirvelon -D OUTPUT=package/files.nsh -P cmake/NsisFileList.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
list(REMOVE_ITEM folders ${files})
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

string(APPEND text "!macro ZirvelonRemoveFiles\n")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND text "  Delete \"$INSTDIR\\${file}\"\n")
endforeach()
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" folder "${folder}")
  string(APPEND text "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
string(APPEND text "!macroend\n")
file(WRITE "${OUTPUT}" "${text}")
