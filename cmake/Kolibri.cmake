# Build helpers shared by every folder's CMakeLists.

# One precompiled header for every target: the heavy headers nearly every file includes. The first target
# that asks compiles it; the others reuse that file, which needs the same compiler options everywhere.
function(kolibri_precompiled_headers target)
  if(NOT TARGET kolibri_pch)
    add_library(kolibri_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp")
    target_link_libraries(kolibri_pch PRIVATE nlohmann_json::nlohmann_json kolibri_warnings)
    target_compile_definitions(kolibri_pch PRIVATE GLM_ENABLE_EXPERIMENTAL)
    target_precompile_headers(kolibri_pch PRIVATE <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
                              <string> <vector> <map> <memory> <functional> <optional>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kolibri_pch)
endfunction()

# Compiles the target's sources a folder at a time (at most KOLIBRI_UNITY_FILES files per compiler run):
# the test files of one folder share most of what they instantiate (GoogleTest, JSON, the engine), which a
# separate run per file compiled again each time. Files of one folder therefore need distinct names for
# their file-local helpers. -DKOLIBRI_UNITY_BUILD=OFF compiles every file on its own.
set(KOLIBRI_UNITY_FILES 6)
option(KOLIBRI_UNITY_BUILD "Compile test sources a folder at a time" ON)
function(kolibri_unity_by_folder target)
  if(NOT KOLIBRI_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folders)
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    list(APPEND folders "${folder}")
    list(APPEND "files_${folder}" "${source}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${name}" name)
    list(LENGTH "files_${folder}" count)
    # Even chunks: a folder of 7 files compiles as 4 + 3, not 6 + 1.
    math(EXPR chunks "(${count} + ${KOLIBRI_UNITY_FILES} - 1) / ${KOLIBRI_UNITY_FILES}")
    set(index 0)
    foreach(source IN LISTS "files_${folder}")
      math(EXPR chunk "${index} * ${chunks} / ${count}")
      set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "${name}_${chunk}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # Types from a file's anonymous namespace used by its fixtures are fine when that file is compiled inside
  # the folder's unity file; GCC only sees that they are no longer in the main file.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
