# Writes the uninstaller's part of the NSIS script: a Delete for every file
# of the program folder FOLDER and an RMDir for each of its folders, deepest
# first, into OUTPUT.
#
#   cmake -D FOLDER=package/Zirvelon -D OUTPUT=package/files.nsh -P cmake/NsisFileList.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
list(REMOVE_ITEM folders ${files})
list(SORT files)
list(SORT folders ORDER DESCENDING)  # a folder after the folders inside it
set(text "; The program folder's files and folders, made by cmake/NsisFileList.cmake.\n!macro ZirvelonRemoveFiles\n")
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
