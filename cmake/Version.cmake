# The version both programs print with --version: the project's, and the source revision when the sources
# are a git checkout of their own (read when CMake configures, which a new commit or checkout makes the build
# do again; a build from an exported tree has none).
set(KOLIBRI_REVISION "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  # Sources unpacked inside some other checkout must not take that checkout's revision.
  if(status EQUAL 0 AND top)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" here)
  endif()
  if(status EQUAL 0 AND top STREQUAL here)
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty --abbrev=12
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE KOLIBRI_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      set(KOLIBRI_REVISION "")
    endif()
    # Every move of HEAD (a commit, a checkout) is logged there: the build configures again and the programs
    # name the revision they are built from, not the one of the first configure.
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path logs/HEAD
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(head_log AND EXISTS "${head_log}")
      set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
    endif()
  endif()
endif()
message(STATUS "Kolibri ${PROJECT_VERSION} ${KOLIBRI_REVISION}")

# A header of constants, rewritten only when they change, for any target that links kolibri_version.
configure_file("${CMAKE_CURRENT_LIST_DIR}/BuildVersion.h.in" "${PROJECT_BINARY_DIR}/generated/BuildVersion.h" @ONLY)
add_library(kolibri_version INTERFACE)
target_include_directories(kolibri_version INTERFACE "${PROJECT_BINARY_DIR}/generated")
