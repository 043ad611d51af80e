# Run by cpack once it has made the package (CPACK_POST_BUILD_SCRIPTS): adds
# the Built-Using field, which CPack's DEB generator cannot write, naming the
# source package of the GMP linked into the command line
# (CPACK_BASECALC_BUILT_USING), as the Debian build's package does. The
# package is unpacked and built again with dpkg-deb, its files untouched.
if(NOT CPACK_BASECALC_BUILT_USING)
  return()
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "(\nDepends: [^\n]*)" "\\1\nBuilt-Using: ${CPACK_BASECALC_BUILT_USING}" control "${control}")
  if(NOT control MATCHES "\nBuilt-Using: ")
    message(FATAL_ERROR "${deb}: no Depends field to put Built-Using after")
  endif()
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${deb} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
