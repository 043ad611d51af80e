# The version is written once, in debian/changelog; this checks that every
# place that shows it shows that one: the program's --version, the AppStream
# release, the manual page's header and the cpack package.
#   cmake -DCHANGELOG=... -DPROGRAM=... -DMETAINFO=... -DMANPAGE=... -DCPACK_CONFIG=... -P check_version.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var CHANGELOG PROGRAM METAINFO MANPAGE CPACK_CONFIG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# The change log read by dpkg's own parser, not by the build's.
execute_process(COMMAND dpkg-parsechangelog -l ${CHANGELOG} -S Version
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(version STREQUAL "")
  message(FATAL_ERROR "dpkg-parsechangelog gives no version for ${CHANGELOG}")
endif()

set(failures "")
macro(expect what actual)
  if(NOT "${actual}" STREQUAL "${version}")
    list(APPEND failures "${what}: \"${actual}\"")
  endif()
endmacro()

execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE out RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^basecalc (.*)$")
  list(APPEND failures "basecalc --version: status ${rc}, \"${out}\"")
else()
  expect("basecalc --version" "${CMAKE_MATCH_1}")
endif()

# The newest release is the first one listed.
file(READ ${METAINFO} xml)
if(xml MATCHES "<release version=\"([^\"]*)\"")
  expect("the AppStream release" "${CMAKE_MATCH_1}")
else()
  list(APPEND failures "the AppStream file lists no release")
endif()

file(STRINGS ${MANPAGE} th REGEX "^\\.TH ")
if(th MATCHES "\"basecalc ([^\"]*)\"")
  expect("the manual page's .TH" "${CMAKE_MATCH_1}")
else()
  list(APPEND failures "the manual page's .TH names no version: ${th}")
endif()

include(${CPACK_CONFIG})
expect("the cpack package" "${CPACK_PACKAGE_VERSION}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "debian/changelog says ${version}, but:\n  ${text}")
endif()
message(STATUS "version ${version} everywhere")
