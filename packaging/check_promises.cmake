# The README tells users what the package depends on, recommends or
# suggests; this checks that each package it names there stands in that field
# of the basecalc stanza of debian/control, and in cpack's field of the same
# name where cpack writes one. The promise is read from the README's own
# sentences ("The package recommends `a`, ..., and `b`, ..."), so that the
# README and the package cannot drift apart.
#   cmake -DREADME=... -DCONTROL=... -DCPACK_CONFIG=... -P check_promises.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var README CONTROL CPACK_CONFIG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# The README as one line, so that a sentence broken across lines reads whole.
file(READ ${README} readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")

# The binary package's stanza of the control file, continuation lines joined.
file(READ ${CONTROL} control)
string(REGEX REPLACE "\n[ \t]+" " " control "${control}")
if(NOT control MATCHES "(^|\n)(Package: basecalc\n[^\n]+(\n[^\n]+)*)")
  message(FATAL_ERROR "${CONTROL} has no stanza for the package basecalc")
endif()
set(stanza "\n${CMAKE_MATCH_2}\n")

include(${CPACK_CONFIG})

# field_packages(VAR TEXT): the package names of a relationship field, their
# versions and architectures dropped and alternatives ("a | b") split.
function(field_packages var text)
  string(REGEX REPLACE "\\([^)]*\\)|\\[[^]]*\\]|<[^>]*>" "" text "${text}")
  string(REGEX REPLACE "[,|]" ";" text "${text}")
  set(names "")
  foreach(name IN LISTS text)
    string(STRIP "${name}" name)
    if(NOT name STREQUAL "")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

set(failures "")
set(promised 0)
foreach(verb IN ITEMS "depends on" recommends suggests)
  if(verb STREQUAL "depends on")
    set(field Depends)
  elseif(verb STREQUAL "recommends")
    set(field Recommends)
  else()
    set(field Suggests)
  endif()
  # Each sentence "The package VERB ...", up to its full stop.
  string(REGEX MATCHALL "[Tt]he package ${verb} [^.]*(\\.[^ ][^.]*)*\\." sentences "${readme}")
  set(names "")
  foreach(sentence IN LISTS sentences)
    string(REGEX MATCHALL "`[a-z0-9][a-z0-9+.-]+`" quoted "${sentence}")
    foreach(name IN LISTS quoted)
      string(REPLACE "`" "" name "${name}")
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  if(NOT names)
    continue()
  endif()
  math(EXPR promised "${promised} + 1")

  set(controlNames "")
  if(stanza MATCHES "\n${field}: ([^\n]*)\n")
    field_packages(controlNames "${CMAKE_MATCH_1}")
  endif()
  string(TOUPPER "${field}" upper)
  set(cpackNames "")
  field_packages(cpackNames "${CPACK_DEBIAN_PACKAGE_${upper}}")
  foreach(name IN LISTS names)
    if(NOT name IN_LIST controlNames)
      list(APPEND failures "the README says the package ${verb} ${name}; debian/control's ${field}: ${controlNames}")
    endif()
    # cpack writes Depends and Recommends; Suggests only when it has some.
    if((NOT field STREQUAL "Suggests" OR DEFINED CPACK_DEBIAN_PACKAGE_SUGGESTS) AND NOT name IN_LIST cpackNames)
      list(APPEND failures "the README says the package ${verb} ${name}; cpack's ${field}: ${cpackNames}")
    endif()
  endforeach()
  message(STATUS "${field}: ${names}, as the README says")
endforeach()

if(promised EQUAL 0)
  list(APPEND failures "the README names no package that the package depends on, recommends or suggests \
(a sentence \"The package recommends `name`\"): the check would check nothing")
endif()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${text}")
endif()
