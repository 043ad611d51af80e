# cmake -DCOMPILER=c++ -DSOURCE_DIR=src -DWORK_DIR=dir -DHEADERS=h1;h2 -DPARTS=-fa;-fb -P refuse_fast_math.cmake
# Each header compiles cleanly without options, and is refused with
# -ffast-math; the first header is refused with each option of PARTS alone.
# A refusal must name the option: a compile that fails for another reason
# does not count.
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")

# compile(HEADER OPTION): sets `status` and `output` in the caller.
function(compile header option)
  string(MAKE_C_IDENTIFIER ${header} stem)
  set(probe ${WORK_DIR}/${stem}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\nint main() { return 0; }\n")
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${option} ${probe}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  set(status ${result} PARENT_SCOPE)
  set(output ${out} PARENT_SCOPE)
endfunction()

# expect_refusal(HEADER OPTION)
function(expect_refusal header option)
  compile(${header} ${option})
  string(FIND "${output}" "build without it" has_error)
  string(FIND "${output}" "${option}" names_option)
  if(status EQUAL 0)
    list(APPEND failures "${header} compiles with ${option}")
  elseif(has_error EQUAL -1 OR names_option EQUAL -1)
    list(APPEND failures "${header} with ${option} fails without the refusal naming ${option}:\n${output}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

foreach(header ${HEADERS})
  compile(${header} "")
  if(NOT status EQUAL 0)
    list(APPEND failures "${header} does not compile even without options:\n${output}")
    continue()
  endif()
  expect_refusal(${header} -ffast-math)
endforeach()

list(GET HEADERS 0 first)
foreach(option ${PARTS})
  expect_refusal(${first} ${option})
endforeach()

if(failures)
  string(JOIN "\n" text ${failures})
  message(FATAL_ERROR "${text}")
endif()
