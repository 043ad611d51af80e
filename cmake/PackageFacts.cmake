# The package's facts, each written once in debian/: the version and the date
# of the release (the newest change log entry), the maintainer, the section,
# the description and the dependencies (the control file). The program's
# version, the AppStream release, the manual page and the cpack package all
# take them from here, as the Debian build does from the same files.
# Usable before project(): it reads files and matches text, nothing more.

set(BASECALC_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/../debian)
cmake_path(NORMAL_PATH BASECALC_DEBIAN_DIR)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${BASECALC_DEBIAN_DIR}/changelog ${BASECALC_DEBIAN_DIR}/control)

# The newest entry: its first line gives the version, its trailer the
# maintainer and the date (RFC 5322, "Tue, 22 Dec 2026 12:00:00 +0000").
file(READ ${BASECALC_DEBIAN_DIR}/changelog basecalc_changelog)
if(NOT basecalc_changelog MATCHES "^basecalc \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog: the first line names no version of basecalc")
endif()
set(BASECALC_VERSION ${CMAKE_MATCH_1})
if(NOT basecalc_changelog MATCHES "\n -- [^\n]+  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: the first entry has no trailer with a date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month EQUAL -1)
  message(FATAL_ERROR "debian/changelog: no month called ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
string(LENGTH "${day}" length)
if(length EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
# The release's date as ISO 8601: the AppStream release and the manual page.
set(BASECALC_RELEASE_DATE ${year}-${month}-${day})
unset(day)
unset(months)
unset(month)
unset(year)
unset(length)

# basecalc_control_field(VAR FIELD): the field of debian/control, its
# continuation lines joined by newlines (each without its leading space).
# The fields read here are each in one stanza only.
file(READ ${BASECALC_DEBIAN_DIR}/control basecalc_control)
function(basecalc_control_field var field)
  if(NOT basecalc_control MATCHES "\n${field}: ([^\n]*(\n [^\n]*)*)")
    message(FATAL_ERROR "debian/control has no ${field} field")
  endif()
  string(REPLACE "\n " "\n" value "${CMAKE_MATCH_1}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

basecalc_control_field(BASECALC_MAINTAINER Maintainer)
basecalc_control_field(BASECALC_SECTION Section)
basecalc_control_field(BASECALC_PRIORITY Priority)
# The description's first line is its summary; in the rest a line of one dot
# is an empty line.
basecalc_control_field(description Description)
string(FIND "${description}" "\n" newline)
string(SUBSTRING "${description}" 0 ${newline} BASECALC_SUMMARY)
math(EXPR newline "${newline} + 1")
string(SUBSTRING "${description}" ${newline} -1 description)
string(REGEX REPLACE "(^|\n)\\.(\n|$)" "\\1\\2" BASECALC_DESCRIPTION "${description}")
unset(description)
unset(newline)
# The dependencies written by hand; the substitutions (${shlibs:Depends},
# ${misc:Depends}) are the Debian build's to fill in.
foreach(field IN ITEMS Depends Recommends)
  basecalc_control_field(value ${field})
  string(REGEX REPLACE "\\$\\{[^}]*\\}(, *|\n|$)" "" value "${value}")
  string(REPLACE "\n" " " value "${value}")
  string(TOUPPER ${field} name)
  set(BASECALC_${name} "${value}")
endforeach()
unset(value)
unset(name)

# The newest entry's items as AppStream paragraphs, one per "*" item, for the
# release notes that software centres show.
string(REGEX MATCH "^[^\n]*\n\n(.*)\n\n -- " entry "${basecalc_changelog}")
string(FIND "${CMAKE_MATCH_1}" "\n\n -- " end)
string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} entry)
string(REPLACE "&" "&amp;" entry "${entry}")
string(REPLACE "<" "&lt;" entry "${entry}")
string(REPLACE ">" "&gt;" entry "${entry}")
string(REGEX REPLACE "\n +([^* ])" " \\1" entry "${entry}")
string(REGEX REPLACE " *\\* ([^\n]*)" "<p>\\1</p>" entry "${entry}")
string(REPLACE "\n" "\n        " BASECALC_RELEASE_NOTES "${entry}")
unset(entry)
unset(end)
