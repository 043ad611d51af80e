# The Debian build must run the same tests wherever it runs: it leaves out
# the tests that start a display server of their own, and only those. This
# asks debian/rules for the ctest command it runs (make -n), lists what that
# command selects in this build, and compares what it leaves out with the
# tests that start a display server, found by what their commands run: a
# script that starts Xvfb, xvfb-run or a Wayland compositor, or sources the
# one that does (xvfb.sh). Those tests must also carry the label "display".
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P check_display_tests.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR BUILD_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(starts_display "Xvfb|xvfb\\.sh|xvfb-run|weston|Xwayland")

# The test step of debian/rules as make would run it in a native build with
# the tests on, whatever options the build that runs this was given.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DEB_BUILD_OPTIONS --unset=DEB_BUILD_PROFILES
          --unset=MAKEFLAGS --unset=MAKELEVEL --unset=MFLAGS
          make --no-print-directory -s -n -f debian/rules override_dh_auto_test
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE rules_commands ERROR_VARIABLE rules_error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make -n -f debian/rules override_dh_auto_test: status ${rc}: ${rules_error}")
endif()
string(REPLACE "\\\n" " " rules_commands "${rules_commands}")
if(NOT rules_commands MATCHES "(^|[ \t;&])ctest([ \t][^\n]*)")
  message(FATAL_ERROR "debian/rules runs no ctest in its test step:\n${rules_commands}")
endif()
set(rules_ctest "${CMAKE_MATCH_2}")
separate_arguments(rules_arguments UNIX_COMMAND "${rules_ctest}")

# tests_of OUT ARG...: the names of the tests ctest selects with ARG...; the
# words of each one's command in OUT_COMMAND_<name>, its labels in
# OUT_LABELS_<name>. Read from ctest -N -V, where each test is a block of
# "N: Test command: ...", "Labels: ..." and "Test #N: NAME".
function(tests_of out)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N -V ${ARGN}
                  OUTPUT_VARIABLE listing ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ctest -N -V ${ARGN}: status ${rc}: ${error}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(names "")
  set(command "")
  set(labels "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9]+: Test command: (.*)$")
      separate_arguments(command UNIX_COMMAND "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Labels: (.*)$")
      string(REPLACE " " ";" labels "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ *Test +#[0-9]+: (.+)$")
      set(name "${CMAKE_MATCH_1}")
      list(APPEND names "${name}")
      set(${out}_COMMAND_${name} "${command}" PARENT_SCOPE)
      set(${out}_LABELS_${name} "${labels}" PARENT_SCOPE)
      set(command "")
      set(labels "")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

tests_of(all)
tests_of(run_by_rules ${rules_arguments})

# A word of a command that is a script (not a compiled program) which starts
# a display server.
function(starts_a_display out)
  set(found FALSE)
  foreach(word IN LISTS ARGN)
    if(word STREQUAL CMAKE_SCRIPT_MODE_FILE)
      # This check names what it looks for.
    elseif(IS_ABSOLUTE "${word}" AND EXISTS "${word}" AND NOT IS_DIRECTORY "${word}")
      file(READ "${word}" head LIMIT 4 HEX)
      if(NOT head STREQUAL "7f454c46")
        file(READ "${word}" text)
        if(text MATCHES "${starts_display}")
          set(found TRUE)
        endif()
      endif()
    elseif(word MATCHES "^(Xvfb|xvfb-run|weston)$")
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(failures "")
set(display_count 0)
foreach(name IN LISTS all)
  starts_a_display(display ${all_COMMAND_${name}})
  list(FIND run_by_rules "${name}" run)
  if(display)
    math(EXPR display_count "${display_count} + 1")
    if(NOT run EQUAL -1)
      list(APPEND failures "${name} starts a display server, and the Debian build runs it")
    endif()
    if(NOT "display" IN_LIST all_LABELS_${name})
      list(JOIN all_LABELS_${name} " " labels)
      list(APPEND failures "${name} starts a display server and has no label \"display\" (labels: ${labels})")
    endif()
  elseif(run EQUAL -1)
    list(APPEND failures "${name} needs no display server, and the Debian build leaves it out")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The Debian build runs ctest${rules_ctest}\n  ${text}")
endif()
list(LENGTH all all_count)
list(LENGTH run_by_rules run_count)
message(STATUS "The Debian build runs ${run_count} of ${all_count} tests: all but the ${display_count} that start a display server")
