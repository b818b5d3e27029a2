# The suite's labels as ctest reads them: every test carries some, each one
# of the suite's own, and the quick lane holds no test that builds the
# package. ctest reads a copy of the build's test files, so that it writes its
# log beside the copy rather than over the log of the run it is part of.
#   cmake -DCTEST=<ctest> -DBAU=<build folder> -DKOPIE=<folder> "-DLABELS=<labels>" -P Etiketten.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${KOPIE}")
file(GLOB_RECURSE dateien RELATIVE "${BAU}" "${BAU}/CTestTestfile.cmake")
foreach(datei IN LISTS dateien)
  get_filename_component(ordner "${KOPIE}/${datei}" DIRECTORY)
  file(COPY "${BAU}/${datei}" DESTINATION "${ordner}")
endforeach()

function(ctest_lesen variable)
  execute_process(COMMAND "${CTEST}" ${ARGN} WORKING_DIRECTORY "${KOPIE}"
                  OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler RESULT_VARIABLE status)
  if(NOT status STREQUAL "0" OR fehler)
    message(FATAL_ERROR "ctest ${ARGN} ended with ${status}:\n${fehler}")
  endif()
  set(${variable} "${ausgabe}" PARENT_SCOPE)
endfunction()

# "-LE ." leaves out every test with a label: what remains has none.
ctest_lesen(ohne -N -LE .)
if(NOT ohne MATCHES "Total Tests: 0\n")
  message(FATAL_ERROR "tests without a label (rdx_add_test's LABELS, or set_tests_properties):\n${ohne}")
endif()

ctest_lesen(liste --print-labels)
string(REGEX MATCHALL "\n  [^\n]+" gefunden "${liste}")
if(NOT gefunden)
  message(FATAL_ERROR "ctest lists no label:\n${liste}")
endif()
foreach(label IN LISTS gefunden)
  string(STRIP "${label}" label)
  if(NOT label IN_LIST LABELS)
    message(FATAL_ERROR "\"${label}\" is no label of the suite (${LABELS}): ARCHITECTURE.md names them")
  endif()
endforeach()

# ctest adds the tests that a chosen one requires, whatever their labels: the
# package's build would come in labelled "package".
ctest_lesen(schnell --show-only=json-v1 -LE "slow|package|bench")
if(schnell MATCHES "\"package\"")
  message(FATAL_ERROR "the quick lane builds the package: a test that requires it lacks the label \"package\"")
endif()
