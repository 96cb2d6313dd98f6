# zirvelon_library(<folder> [SOURCES files…] [PUBLIC targets…] [PRIVATE targets…])
#
# The static library of one folder, Zirvelon::<folder> (target
# zirvelon_<folder>), whose headers are included as "<folder>/Name.h".
#
# A library sees only its own headers and those of the libraries it links:
# its include folder is a folder of its own in the build that holds a single
# link, <folder>, to the source folder. So an include of a folder that the
# library does not link does not compile ("No such file or directory"),
# which keeps the layers as they are linked: engine/ and files/ use nothing
# of the program; texts/ uses files/; output/ uses engine/ and texts/; the
# Qt boundary, the windows, zirvelon-cli and the page use what they link.
# tests/layers checks that a forbidden include fails.
#
# zirvelon_include_folder(<folder> <variable>) sets the variable to the
# include folder that shows the source folder <folder> alone, for the tests
# and the benchmarks' own headers ("tests/TestText.h").
function(zirvelon_include_folder folder variable)
  set(view ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  set(${variable} ${view} PARENT_SCOPE)
endfunction()

# PUBLIC names what the library's headers include, so that its users see
# it too; PRIVATE what only its sources use.
function(zirvelon_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "" "SOURCES;PUBLIC;PRIVATE")
  zirvelon_include_folder(${folder} view)
  add_library(zirvelon_${folder} STATIC ${library_SOURCES})
  add_library(Zirvelon::${folder} ALIAS zirvelon_${folder})
  target_include_directories(zirvelon_${folder} PUBLIC ${view})
  target_link_libraries(zirvelon_${folder} PUBLIC zirvelon_build_options ${library_PUBLIC} PRIVATE ${library_PRIVATE})
endfunction()
