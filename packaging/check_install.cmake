# Installs the build tree into a fresh prefix and checks that every file a
# desktop needs lands where menus, icon themes and software centres look.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DDESKTOP_FILE_VALIDATE=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR PREFIX APP_ID DESKTOP_FILE_VALIDATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(failures "")
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

set(expected
    bin/basecalc
    libexec/basecalc/basecalc
    share/applications/basecalc.desktop
    share/bash-completion/completions/basecalc
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/16x16/apps/basecalc.png
    share/icons/hicolor/32x32/apps/basecalc.png
    share/icons/hicolor/48x48/apps/basecalc.png
    share/icons/hicolor/64x64/apps/basecalc.png
    share/icons/hicolor/128x128/apps/basecalc.png
    share/icons/hicolor/256x256/apps/basecalc.png
    share/icons/hicolor/scalable/apps/basecalc.svg
    share/man/man1/basecalc.1.gz)
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    fail("missing ${path}")
  endif()
endforeach()

# Nothing beyond the expected files (a stray test program or library would
# end up in the Debian package too), and none of the files that only a Debian
# package holds (copyright, change log, lintian overrides).
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
foreach(path IN LISTS installed)
  if(NOT path IN_LIST expected)
    fail("unexpected ${path}")
  endif()
endforeach()

foreach(program IN ITEMS bin/basecalc libexec/basecalc/basecalc)
  if(EXISTS ${PREFIX}/${program})
    # Every library it needs is the system's: no search path of its own.
    file(READ_ELF ${PREFIX}/${program} RPATH rpath RUNPATH runpath)
    if(rpath OR runpath)
      fail("${program} carries a search path for libraries: ${rpath}${runpath}")
    endif()
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PREFIX}/${program}
         RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
      fail("${program} needs libraries that are not found: ${unresolved}")
    endif()
    foreach(lib IN LISTS resolved)
      # An installed program must not reach back into the build tree.
      string(FIND "${lib}" "${BUILD_DIR}" at)
      if(NOT at EQUAL -1)
        fail("${program} loads ${lib} from the build tree")
      endif()
      # The command line starts without the toolkit.
      if(program STREQUAL "bin/basecalc" AND lib MATCHES "libQt")
        fail("bin/basecalc loads ${lib}")
      endif()
    endforeach()
  endif()
endforeach()

# The installed program hands the window to the installed window's program,
# which keeps running (it would fail at once if it were not found).
if(EXISTS ${PREFIX}/bin/basecalc)
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen ${PREFIX}/bin/basecalc
                  TIMEOUT 3 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc MATCHES "timeout")
    fail("bin/basecalc did not start the window: ${rc} ${err}")
  endif()
endif()

# Each PNG's header must give the size of the folder it sits in: the width and
# height are the big-endian words at bytes 16 and 20.
foreach(size IN ITEMS 16 32 48 64 128 256)
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/basecalc.png)
  if(EXISTS ${png})
    file(READ ${png} header LIMIT 26 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    string(SUBSTRING "${header}" 50 2 colour_type)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      fail("${size}x${size}/apps/basecalc.png is not a PNG")
    elseif(NOT width EQUAL size OR NOT height EQUAL size)
      fail("${size}x${size}/apps/basecalc.png is ${width}x${height}")
    elseif(NOT colour_type STREQUAL "06")
      fail("${size}x${size}/apps/basecalc.png has no alpha channel (colour type ${colour_type})")
    endif()
  endif()
endforeach()

# The menu entry must name the installed program and icon.
set(desktop ${PREFIX}/share/applications/basecalc.desktop)
if(EXISTS ${desktop})
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("installed .desktop file does not validate: ${out}")
  endif()
  file(STRINGS ${desktop} exec REGEX "^Exec=")
  file(STRINGS ${desktop} icon REGEX "^Icon=")
  if(NOT exec STREQUAL "Exec=basecalc")
    fail("unexpected ${exec}")
  endif()
  if(NOT icon STREQUAL "Icon=basecalc")
    fail("unexpected ${icon}")
  endif()
endif()

set(metainfo ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
if(EXISTS ${metainfo})
  file(READ ${metainfo} xml)
  if(NOT xml MATCHES "<launchable type=\"desktop-id\">basecalc.desktop</launchable>")
    fail("the metainfo does not launch basecalc.desktop")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "install layout under ${PREFIX}:\n  ${text}")
endif()
message(STATUS "install layout under ${PREFIX} is complete")
