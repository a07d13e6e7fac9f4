# Writes a C++ source that holds a file's bytes as an array, so the program carries the file
# inside itself. A missing file gives an empty array.
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<symbol> -P embed_file.cmake
set(bytes "")
set(size 0)
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
endif()
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT} at build time.\n"
  "#include <cstddef>\n"
  "extern const unsigned char ${NAME}[] = {\n${bytes}0};\n"
  "extern const std::size_t ${NAME}_size = ${size};\n")
# Rewritten only when it changes, so an unchanged icon rebuilds nothing.
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
