# Runs the proverb bank's checker on data files with known faults and expects it to fail,
# naming exactly the lines and rules of <fixture>.expected ("<line>: <rule>", in file order).
#
#   cmake -DSCRIPT=<proverb_table_script.cmake> -DBANK_HEADER=<proverb_bank.h>
#         -DFIXTURES=<this folder> -DBASE_ROWS=<good base rows> -P checker_test.cmake
cmake_minimum_required(VERSION 3.22)

set(failures 0)

function(expect_rejected base_rows more_rows checked expected_file)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DBANK_HEADER=${BANK_HEADER}" "-DBASE_ROWS=${base_rows}"
            "-DMORE_ROWS=${more_rows}" -P "${SCRIPT}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(result EQUAL 0)
    message(NOTICE "the checker accepted ${checked}")
    math(EXPR failures "${failures} + 1")
  endif()
  # The reported lines of the checked file, as "<line>: <rule>".
  string(REPLACE "\n" ";" error_lines "${errors}")
  set(reported)
  foreach(line IN LISTS error_lines)
    string(FIND "${line}" "${checked}:" at)
    if(at EQUAL 0)
      string(LENGTH "${checked}:" prefix)
      string(SUBSTRING "${line}" ${prefix} -1 rest)
      list(APPEND reported "${rest}")
    endif()
  endforeach()
  file(STRINGS "${expected_file}" expected)
  if(NOT reported STREQUAL expected)
    string(REPLACE ";" "\n  " shown_reported "${reported}")
    string(REPLACE ";" "\n  " shown_expected "${expected}")
    message(NOTICE "for ${checked} the checker reported\n  ${shown_reported}\n"
                   "but should have reported\n  ${shown_expected}")
    math(EXPR failures "${failures} + 1")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Every rule of a row of the further proverbs, with the real table of the built-in ones.
expect_rejected("${BASE_ROWS}" "${FIXTURES}/bad_more.tsv" "${FIXTURES}/bad_more.tsv"
                "${FIXTURES}/bad_more.expected")
# The table of the built-in proverbs: its header, their order, a tier and a missing row.
expect_rejected("${FIXTURES}/bad_base.tsv" "${FIXTURES}/good_more.tsv" "${FIXTURES}/bad_base.tsv"
                "${FIXTURES}/bad_base.expected")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} checks of the proverb bank's checker failed")
endif()
