# Files made at build time from the built programs themselves, so that they always describe
# exactly the commands and options the programs have.
#
#   -DWHAT=man        -DPROGRAM=exe -DHELP2MAN=help2man -DINCLUDE=extra.h2m -DOUTPUT=name.1
#                     [-DCOMMANDS=ON]  the page, with a COMMANDS section made of every command's
#                                      own --help (the commands come from PROGRAM --list);
#                                      OUTPUT.gz beside it
#   -DWHAT=completion -DPROGRAM=exe -DOUTPUT=file   the bash completion script

function(run_program out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${rc}): ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text shown as it stands in a man page: no escape, request or control line of its own, and
# real minus signs so that options can be copied from the page.
function(roff_literal out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "\n${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(WHAT STREQUAL "completion")
  run_program(script "${PROGRAM}" --completion bash)
  file(WRITE "${OUTPUT}.tmp" "${script}")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
elseif(WHAT STREQUAL "man")
  file(READ "${INCLUDE}" include)
  if(COMMANDS)
    run_program(listing "${PROGRAM}" --list)
    string(REGEX REPLACE "\t[^\n]*" "" names "${listing}")
    string(STRIP "${names}" names)
    string(REPLACE "\n" ";" names "${names}")
    # First, so that the commands come right after the program's options.
    set(commands "[COMMANDS]\n")
    string(APPEND commands
           "Every command takes the options shown with it, and\n.B \\-\\-help\n"
           "for its own help.\n")
    foreach(name IN LISTS names)
      run_program(help "${PROGRAM}" "${name}" --help)
      roff_literal(help "${help}")
      roff_literal(title "${name}")
      string(APPEND commands ".SS ${title}\n.nf\n${help}.fi\n")
    endforeach()
    set(include "${commands}\n${include}")
  endif()
  get_filename_component(folder "${OUTPUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${OUTPUT}.h2m" "${include}")
  run_program(ignored "${HELP2MAN}" --no-info --no-discard-stderr --section=1
              "--include=${OUTPUT}.h2m" "--output=${OUTPUT}" "${PROGRAM}")
  file(REMOVE "${OUTPUT}.h2m")
  # Debian installs man pages compressed; -n keeps the name and time out, so a rebuild gives
  # the same bytes.
  execute_process(COMMAND gzip -9 -n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${OUTPUT} failed")
  endif()
else()
  message(FATAL_ERROR "Generate.cmake: WHAT=man or WHAT=completion")
endif()
