# Builds one resource collection from the folders the interface reads: every QML document,
# icon, image, feature table and translation is found by globbing, so adding a file needs no
# list edit. The fonts the interface names have no free package; a free DejaVu face is embedded
# under their resource names and the families fall back.
set(_root "${PROJECT_SOURCE_DIR}")
file(GLOB_RECURSE _res CONFIGURE_DEPENDS RELATIVE "${_root}"
  "${_root}/SourceCode/QML/*.qml" "${_root}/SourceCode/QML/*.js" "${_root}/SourceCode/QML/qmldir"
  "${_root}/Resources/*.svg" "${_root}/Resources/*.png" "${_root}/Resources/*.jpg"
  "${_root}/Resources/*.xml" "${_root}/Resources/*.jrxml" "${_root}/Resources/*.json"
  "${_root}/Management/*.json" "${_root}/Translations/*.qm")

set(JOL_FALLBACK_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "Free font embedded in place of the interface's families")
if(NOT EXISTS "${JOL_FALLBACK_FONT}")
  message(FATAL_ERROR "Missing ${JOL_FALLBACK_FONT}: run scripts/install-deps.sh")
endif()

set(_qrc "${CMAKE_CURRENT_BINARY_DIR}/jol_resources.qrc")
set(_body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
foreach(_f ${_res})
  string(APPEND _body "  <file alias=\"${_f}\">${_root}/${_f}</file>\n")
endforeach()
foreach(_alias "Resources/Fonts/Jost-Medium.ttf" "Resources/Fonts/Futura/Futura Book font.ttf")
  string(APPEND _body "  <file alias=\"${_alias}\">${JOL_FALLBACK_FONT}</file>\n")
endforeach()
string(APPEND _body "</qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT "${_qrc}" CONTENT "${_body}")

add_library(jol_resources OBJECT "${_qrc}")
target_link_libraries(jol_resources PRIVATE Qt5::Core)
