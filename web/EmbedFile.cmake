# Writes a C++ source that holds the bytes of INPUT as the string view NAME
# in namespace zirvelon::web:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kName -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${NAME}'s file by web/EmbedFile.cmake.
#include <string_view>

namespace zirvelon::web {
namespace {
constexpr char kBytes[] = {
    ${bytes}};
}  // namespace
extern const std::string_view ${NAME}(kBytes, ${size});
}  // namespace zirvelon::web
")
