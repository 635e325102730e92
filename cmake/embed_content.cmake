# Writes the library's resource text (framework/content.xml) as data of the
# library, for systems without Windows resources:
#   cmake -DINPUT=<content.xml> -DOUTPUT=<content_data.cpp> -P embed_content.cmake
# The bytes are exported as QZ_ContentXml, their count as QZ_ContentXmlSize.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from framework/content.xml; do not edit.
#include <cstddef>

#include \"framework/export.h\"

extern \"C\" {
QZ_EXPORT extern const unsigned char QZ_ContentXml[${size}];
QZ_EXPORT extern const std::size_t QZ_ContentXmlSize;
const unsigned char QZ_ContentXml[${size}] = {
    ${bytes}};
const std::size_t QZ_ContentXmlSize = ${size};
}
")
configure_file("${OUTPUT}.tmp" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.tmp")
