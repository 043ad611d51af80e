# cmake -DPLAYER=calc-keys -DWORK_DIR=dir -P malformed.cmake
# Each case is a script with one malformed line: calc-keys must stop there
# with exit status 2 and one stderr line that names the line number, after
# printing the transcript of what came before the fault: the lines before
# it, and on a `keys` line the keys before the unknown one. Then the form of
# the message, and a transcript that cannot be written.
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")

function(expect_malformed name script line expected_stdout)
  set(path ${WORK_DIR}/${name}.keys)
  file(WRITE ${path} "${script}")
  execute_process(COMMAND ${PLAYER} INPUT_FILE ${path}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(problems "")
  if(NOT status STREQUAL "2")
    string(APPEND problems " exit status ${status}, not 2;")
  endif()
  if(NOT err MATCHES "^[^\n]*line ${line}[^0-9][^\n]*\n$")
    string(APPEND problems " stderr '${err}' is not one line naming line ${line};")
  endif()
  if(NOT out STREQUAL expected_stdout)
    string(APPEND problems " stdout '${out}', expected '${expected_stdout}';")
  endif()
  if(problems)
    set(failures "${failures}\n  ${name}:${problems}" PARENT_SCOPE)
  endif()
endfunction()

expect_malformed(unknown_command "keys 1\nfoo\nkeys 2\n" 2 "\"1\"\n")
expect_malformed(command_is_case_sensitive "Keys 1\n" 1 "")
expect_malformed(small_letter_key "src 3\nkeys A\n\n# comment\nkeys 1 a\n" 5 "\"\"\n\"A\"\n\"A1\"\n")
expect_malformed(unknown_key_word "keys 1 AC\n" 1 "\"1\"\n")
expect_malformed(unknown_key_first "keys AC 1\n" 1 "")
expect_malformed(cr_is_not_a_line_end "keys 1\r\n" 1 "")
expect_malformed(src_above_int32 "src 2147483648\n" 1 "")
expect_malformed(src_below_int32 "dst 1\nsrc -2147483649\n" 2 "\"\"\n")
expect_malformed(src_without_number "src\n" 1 "")
expect_malformed(src_not_a_number "src x\n" 1 "")
expect_malformed(dst_two_numbers "dst 1 2\n" 1 "")
expect_malformed(dst_hex_number "dst 0x1\n" 1 "")
expect_malformed(sep_two_chars "sep ,,\n" 1 "")
expect_malformed(sep_without_char "sep\n" 1 "")
expect_malformed(state_with_argument "keys 0\nstate x\n" 2 "\"0\"\n")
expect_malformed(state_with_trailing_space "state \n" 1 "")
expect_malformed(last_line_without_newline "set 1\n  bad" 2 "\"1\"\n")

# The message names the offending word escaped and cut, so that it stays one
# readable line: control bytes and bytes above 127 escaped, a word over 80
# characters cut with its length. printf writes the bytes CMake cannot hold.
function(expect_message name printf_format expected_stderr)
  execute_process(COMMAND printf "${printf_format}" COMMAND ${PLAYER}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status STREQUAL "2" OR NOT err STREQUAL "${expected_stderr}\n")
    set(failures "${failures}\n  ${name}: exit status ${status}, stderr '${err}', expected '${expected_stderr}'"
      PARENT_SCOPE)
  endif()
endfunction()

expect_message(carriage_return "keys 1 =\\r\\n" "calc-keys: line 1: unknown key '=\\r'")
expect_message(nul_byte "\\n# c\\nkeys \\0\\n" "calc-keys: line 3: unknown key '\\0'")
expect_message(high_and_control_bytes "keys \\351\\001\\033\\n" "calc-keys: line 1: unknown key '\\xE9\\x01\\x1B'")
expect_message(quote_and_backslash "c'\\\\d\\n" "calc-keys: line 1: unknown command 'c\\'\\\\d'")
string(REPEAT "A" 81 long_word)
string(REPEAT "A" 80 shown_word)
expect_message(word_of_81 "keys ${long_word}\\n"
  "calc-keys: line 1: unknown key '${shown_word}'... (81 characters)")
string(REPEAT "B" 80 word_of_80)
expect_message(word_of_80 "${word_of_80} 1\\n" "calc-keys: line 1: unknown command '${word_of_80}'")
expect_message(last_line_without_newline "keys 1\\nkeys 1 x" "calc-keys: line 2: unknown key 'x'")

# A transcript that cannot be written is a failure, not a success.
file(WRITE ${WORK_DIR}/full.keys "keys 1 2 3\n")
execute_process(COMMAND ${PLAYER} INPUT_FILE ${WORK_DIR}/full.keys OUTPUT_FILE /dev/full
  ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status STREQUAL "1" OR NOT err MATCHES "cannot write")
  set(failures "${failures}\n  output_to_dev_full: exit status ${status}, stderr '${err}'")
endif()

if(failures)
  message(FATAL_ERROR "malformed scripts not refused as expected:${failures}")
endif()
